// The memory that statistics pass through: posted, then converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/statistics.h"
#include "hwstat/parse_result.h"
#include "runtime/gain.h"

namespace awb {

enum class BufferState : uint32_t {
    kUnallocated = 0,
    kFree = 1,
    kBusy = 2, ///< held by the writer or the reader, who may then use it without the lock
    kReady = 3,
};

/// One frame's block statistics, as an `hls_stat_t`.
struct bufmgr_buf_t {
    uint8_t id = 0;
    BufferState state = BufferState::kUnallocated;
    std::unique_ptr<std::byte[]> data;
    uint32_t tag = 0;  ///< the statistics' magic number
    uint32_t size = 0; ///< bytes
    ParseResult parse;
};

/// Between the thread that posts statistics and the one that runs frames. Guarded by AWB_MUTEX_MAIN.
struct BufferManager {
    static constexpr uint8_t kNone = 0xFF;

    /// One for the reader, one that waits for it, one for the writer.
    std::array<bufmgr_buf_t, 3> buffers;
    uint8_t latest = kNone;
    uint8_t next = kNone; ///< published while the reader held the latest
};

/// Block statistics that the host keeps alive. They outrank posted ones. Guarded by AWB_MUTEX_MAIN.
struct HostBlockStatistics {
    void* data = nullptr;
    uint32_t size = 0;
    uint32_t prescaled = 0;     ///< not 0: full-bit statistics that need no scaling
    uint32_t ae_hist_valid = 0; ///< 1: the exposure histogram that came with them is filled
    Rgb frame_sum{};            ///< second generation: the colour of their whole frame
};

/// Room for the largest grid of windows. Rows are as long as the grid is wide.
using BlockArray = std::array<awb_blk_stat_t, AWB_MAX_STAT_WINDOWS * AWB_MAX_STAT_WINDOWS>;
AWB_ASSERT_SIZE(BlockArray, AWB_WORKING_BUF_SIZE);

/// The converted statistics of the frame. The control working buffer and the "opt buffer" of the log are this.
struct WorkingBuffer {
    std::unique_ptr<BlockArray> blocks; ///< null until the host has the working buffers allocated
    uint32_t size = 0;                  ///< bytes that the host is told are in use
};

} // namespace awb
