// What a parse found out about a buffer of block statistics. It travels with the buffer, because the next frame may be
// parsed on another thread while this one is converted.
#pragma once

#include <cstdint>
#include <optional>

namespace awb {

enum class HlsResult : uint32_t { kNone = 0, kSingleExposure = 1, kMultiExposure = 2 };

/// The HDR modes that are treated apart. In any other the ISP merges two exposures.
enum HdrMode : uint32_t {
    kHdrModeOff = 0,
    kHdrModeUnmerged = 8,
    kHdrModeAiShifted = 100,  ///< a network merged the picture, and the nodes are rescaled to its levels
    kHdrModeAiRemapped = 101, ///< a single exposure whose registers the host has remapped
};

struct ExposureBits {
    uint32_t average = 0;
    uint32_t sum = 0;
};

struct ParseResult {
    HlsResult hls_result = HlsResult::kNone; ///< kNone after a failed parse, which makes the conversion write no block
    uint32_t platform = 0;                   ///< the ISP platform id, which fixes the layout
    ExposureBits le_bits;
    ExposureBits se_bits;
    uint32_t extra_bits = 0;
    bool multi_exposure = false; ///< as requested
    uint32_t hdr_ratio = 0;      ///< percent
    uint32_t hdr_mode = 0;

    // What this ISP generation dictates over the calibration record.
    bool rebuild_every_block = false;
    std::optional<bool> sum_pregain;
    std::optional<bool> hw_3ill;
};

} // namespace awb
