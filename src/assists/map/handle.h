// The state of one sensor's map assist.
#pragma once

#include <array>
#include <cstdint>

#include "assists/map/map_assist.h"
#include "assists/support.h"
#include "runtime/mean.h"
#include "runtime/relaxed.h"

namespace awb {

/// Why the assist does not act.
enum class ma_support_code : int32_t {
    kActive = 0,
    kDisabledByHost = 1,
    kDisabledByTuning = 2,
    kNoTuning = 3,
    kNoInput = 4,
    kNotEvaluated = 5,
};

/// A map as the host has posted it.
struct PostedMap {
    int32_t lv = 0;
    std::array<std::array<awb_ma_block_t, AWB_MA_MAP_WIDTH>, AWB_MA_MAP_HEIGHT> cells{};
    moonast_nn_info_t nn_info_target; ///< of the whole map; a run adds the confidence to its own copy
};

/// What the host's thread writes, always under AWB_MUTEX_AIMA. The two that every query tests are read without it.
struct MapInput {
    Relaxed<bool> ma_enable = false;
    Relaxed<ma_support_code> support_code = ma_support_code::kNotEvaluated;
    bool valid_input = false;
    bool converted = false; ///< a map that came while the assist was off is valid, but was not taken
    PostedMap posted;
};

/// One entry per block, in rows of AWB_MA_GRID_WIDTH whatever the grid's width is.
template <typename T>
using MapGrid = std::array<T, AWB_MA_GRID_WIDTH * AWB_MA_GRID_HEIGHT>;

constexpr int32_t block_index(int32_t column, int32_t row)
{
    return row * AWB_MA_GRID_WIDTH + column;
}

/// The terms of the last run's confidences, for the debug record.
struct ConfidenceTally {
    ScalarMean c1_gluma, green, c2_var, variance, c3_dist, distance;
    int32_t nn_light_weight = 0;
    int32_t eqv_light_weight = 0;
};

/// The terms of the blocks that were moved into one light, for the debug record.
struct LightTally {
    ScalarMean confidence, light, window, exposure, combined, final;
};

/// What a pass over the parent blocks leaves.
struct MapPass {
    MapGrid<awb_xy_t> target_points{};
    PerLight<LightTally> lights{};
    int32_t moved_blocks = 0;
};

struct ExposureMask {
    int32_t count = 0;
    int32_t lv_weight = 0;
    int32_t confidence = 0;
};

struct moonast_handle_t {
    uint32_t sensor_index = 0;
    moonast_config_t config;
    awb_aimanvram_Param nvram{}; ///< unscrambled
    moonast_calib_t calib;
    MapAssistType ma_type = MapAssistType::kBlocks;
    int32_t columns = AWB_MA_GRID_WIDTH;
    int32_t rows = AWB_MA_GRID_HEIGHT;
    MapInput input;

    bool has_run = false;
    PostedMap map; ///< the run's copy
    MapSummary summary;
    moonast_nn_info_t nn_info; ///< smoothed
    MapGrid<awb_ma_block_t> blocks{};
    MapGrid<awb_xy_t> block_points{};
    MapGrid<uint32_t> block_lights{};
    MapGrid<int32_t> block_confidence{}; ///< for the block gains
    MapGrid<int32_t> light_confidence{}; ///< for the equivalent light weights
    PerLight<int32_t> block_light_weights{};
    ConfidenceTally tally;

    ExposureMask exposure;
    MapPass pass;
    std::array<int32_t, AWB_MA_FEATURE_BOXES> feature_counts{};
    PerLight<int32_t> eqv_w{};
    awb_ma_debug_t debug{};

    const awb_ma_tuning_t& tuning() const { return nvram.data; }
    const Logger& log() const { return config.logger; }
    bool active() const { return input.support_code == ma_support_code::kActive; }
    int32_t block_count() const { return columns * rows; }

    /// Calls `visit` with the index of each block of the grid.
    template <typename Visit>
    void for_each_block(Visit visit) const
    {
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column)
                visit(block_index(column, row));
        }
    }
};

/// The tuning versions from which a feature exists.
inline constexpr int32_t kVersionEqvWeights = 21;
inline constexpr int32_t kVersionSmoothing = 30;

constexpr int32_t city_distance(awb_xy_t a, awb_xy_t b)
{
    return gap(a.x, b.x) + gap(a.y, b.y);
}

constexpr void operator+=(awb_ma_block_t& sum, const awb_ma_block_t& block)
{
    sum = {sum.r + block.r, sum.g + block.g, sum.b + block.b, sum.variance + block.variance};
}

/// The handle while the assist acts; otherwise null.
moonast_handle_t* active_map_assist(uint32_t sensor_index);

/// Fills in the point and the light of `info` from its gain.
void locate_gain(const moonast_calib_t& calib, moonast_nn_info_t& info);

/// Copies the posted map for a run. False when the assist does not act.
bool take_posted_map(moonast_handle_t& handle);

/// Spreads the run's map over the block grid, and rates it as a whole.
void ma_get_resized_mapinfo(moonast_handle_t& handle);

/// How far brightness, variance and distance from the map's colour speak for a block or for the whole map.
MapSummary rate_map(const awb_ma_tuning_t& tuning, int32_t green, int32_t variance, int32_t distance);

} // namespace awb
