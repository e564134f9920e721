// How much each parent block counts by where it lies: the least of a tuned table, tuned regions and the digital zoom.
#pragma once

#include <cstdint>

#include "chroma_eq/frame.h"
#include "chroma_eq/results.h"
#include "chroma_eq/tuning/common.h"
#include "instance/parent_blocks.h"
#include "runtime/log.h"

namespace awb {

inline constexpr uint16_t kFullBlockWeight = 128;
inline constexpr int32_t kCornerRadius = 1000;

struct BlockWeight {
    uint16_t radius = 0; ///< from the centre of the grid, kCornerRadius at its corners
    uint16_t preset = kFullBlockWeight;
    uint16_t zoom = kFullBlockWeight;
    uint16_t roi = kFullBlockWeight;
    uint16_t combined = kFullBlockWeight;
};

struct WeightTables {
    PerParentBlock<BlockWeight> blocks{};
    int32_t zoom_ratio = 0; ///< that the zoom weights are for, 1000 = no zoom

    // Whether the combined weights lag behind.
    bool preset_changed = false;
    bool zoom_changed = false;
    bool roi_changed = false;
};

/// The grid that the tables are for, and where to report.
struct WeightGrid {
    awb_pb_config_t size;
    uint32_t sensor_index;
    Logger log;
};

/// How far each parent block lies from the centre of the grid, which the zoom weights go by.
void get_radial_dist_tbl(WeightTables& tables, awb_pb_config_t size);

/// Without a tuning record these two answer E_LIBAWB_UNSUPPORT and change nothing.
awb_result_t get_preset_weight_tbl(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param* tuning);
awb_result_t get_roi_weight_tbl(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param* tuning);

/// Brings the zoom weights and the combined weights up to date. `zoom_level` is that of awb_info_Param.
void pb_weight_prepare(WeightTables& tables, const WeightGrid& grid, const awb_zoom_t& zoom, int32_t zoom_level);

} // namespace awb
