// What each control request consists of. The recorder takes a call apart by its plan, and the replay puts it together.
//
// The parameters of a recorded request are, in this order: the input record, the buffers that it points to, the output
// record, and the buffers that this points to.
#pragma once

#include <cstdint>
#include <span>

#include "instance/state/window.h"
#include "runtime/control.h"

namespace awb {

/// The buffers that the library goes on using after the call. A replay has to keep them alive.
enum class Kept : uint8_t { kHlsAao, kHlsAaho, kColorMap, kSunMap, kFaceMap, kFaceAao, kNone };

/// A member of a record.
struct Member {
    uint32_t offset = 0;
    uint32_t size = 0; ///< 0: there is none
};

/// A buffer that a record points to.
struct Pointee {
    Member pointer;
    uint32_t unit = 1;     ///< its bytes, or those of an element if there is a count
    Member count;          ///< of its elements
    bool per_line = false; ///< it has that many for each line of the statistics
    bool nested = false;   ///< both members are those of the buffer before it, not of the record
    bool may_be_longer = false;
    uint32_t room = 0; ///< the bytes that the library may touch, whatever size the record states
    Kept kept = Kept::kNone;

    /// Null when `holder` is missing or ends before the pointer does.
    void* address(ControlInput holder) const;

    /// Makes `holder`, which is long enough, point to `data`.
    void aim(void* holder, const void* data) const;

    /// Its size as `holder` states it. A count that `holder` lacks is 0.
    uint64_t extent(ControlInput holder, const StatWindow& window) const;
};

/// The input or the output of a request.
struct RecordPlan {
    enum Form : uint8_t {
        kAbsent,
        kValue,     ///< its first 32 bits
        kBuffer,    ///< as many bytes as the host passes
        kLeading,   ///< the bytes of `sound`, whatever the host passes beyond them
        kBlockGrid, ///< a record for each statistics block, whatever size the host states
    };

    Form form = kAbsent;
    SizeRule sound;  ///< the recorded sizes that can be replayed
    SizeRule served; ///< the sizes that the library accepts; with any other, the pointers in it may be anything
    std::span<const Pointee> pointees;
};

struct ControlPlan {
    enum Support : uint8_t {
        kUnknown, ///< recorded without its records, so that a replay cannot pass
        kRecorded,
        kSkipped, ///< recorded likewise, and not even replayed
    };

    Support support = kUnknown;
    RecordPlan in;
    RecordPlan out;
};

ControlPlan control_plan(uint32_t id);

/// The bytes of a kBlockGrid record.
uint32_t block_grid_size(const StatWindow& window);

/// The bytes of raw statistics.
uint64_t statistics_size(uint32_t line_size, const StatWindow& window);

} // namespace awb
