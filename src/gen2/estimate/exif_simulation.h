// A simulation from an image's debug data alone: recorded results stand in for the statistics and the assists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "chroma_eq/debug/hdr.h"
#include "chroma_eq/face_debug.h"
#include "chroma_eq/statistics.h"
#include "preference/processor.h"

namespace awb {

/// The tool's record of the parent blocks and the frame's sums.
struct ExifStatistics {
    uint32_t columns;
    uint32_t rows;
    const awb_pb_stat_t* blocks; ///< the tool's own, `columns` to the row
    Rgb frame_sums;
    int32_t min_count;
};
AWB_ASSERT_SIZE(ExifStatistics, 32);

/// The tool's record of the sun assist's results.
struct ExifSunAssist {
    uint16_t strength;
    uint16_t scene_probability;
    const uint8_t* classes; ///< the tool's own, `columns` to the row
    int32_t columns;
    int32_t rows;
};
AWB_ASSERT_SIZE(ExifSunAssist, 24);

/// What the tool has handed over; `armed` once every item of the last request came with its data.
struct ExifSimulation {
    bool armed = false;
    ExifStatistics statistics{};
    ExifSunAssist sun{};
    awb_face_exif_t face{};
    std::array<float, kPropGroupSizes[AWB2_PROP_GRP_MA]> map_assist{}; ///< its properties
    awb_hdr_exif_t hdr{};
    PrefPxRecording hdr_preference{};
};

} // namespace awb
