// The AI colour-map assist: turns the colour of the light that the host's network sees into a gain, and pulls the
// block statistics toward it.
//
// Order of use: construct, init, grid and tuning; then per frame enable, input, run and the queries. The enable and the
// input may come from another thread than the rest.
#pragma once

#include <cstdint>
#include <optional>

#include "assists/assist.h"
#include "chroma_eq/assists.h"
#include "chroma_eq/block_statistics.h"
#include "chroma_eq/debug/assists.h"
#include "chroma_eq/statistics.h"
#include "chroma_eq/tuning.h"
#include "runtime/light_area.h"

namespace awb {

struct moonast_handle_t;

struct moonast_config_t {
    Logger logger; ///< its level is not used: the assist has a property of its own
    awb_property_get_fn property_get = nullptr;
};

/// The second generation gives the rotation only.
struct moonast_calib_t {
    awb_chip_Param chip{};
    awb_gain_t calibration_gain{}; ///< the first raw pregain; with `chip`, it only shapes the debug record's gains
    awb_rotation_t rotation{};
    awb_awbarea_Param areas{};
    LightWeightTable light_weights;
};

struct moonast_nn_info_t {
    awb_gain_t gain{};
    awb_xy_t point{};
    int32_t light = 0;
    int32_t confidence = 0; ///< percent
};

/// The whole map in a few numbers, as of the last run.
struct MapSummary {
    int32_t c1_gluma = 0; ///< confidence by brightness, in percent
    int32_t c2_var = 0;   ///< by the network's own variance
    int32_t c3_dist = 0;  ///< by how well the cells agree
    int32_t mean_green = 0;
    int32_t mean_variance = 0;
    int32_t mean_distance = 0;
};

/// How the first generation uses the assist.
enum class MapAssistType : int32_t {
    kNone = 0,    ///< there is no handle
    kBlocks = 1,  ///< block gains, equivalent light weights and feature gains
    kPredict = 2, ///< the predicted gain replaces the output
};

/// Does nothing when the sensor has a handle already. Both take the map's lock, under which a colour map that the host
/// posts meanwhile looks for the handle.
void moonast_construct(uint32_t sensor_index, const moonast_config_t& config);
void moonast_destroy(uint32_t sensor_index);
moonast_handle_t* moonast_get_handle(uint32_t sensor_index);

/// Switches the assist off and forgets all but the tuning.
void moonast_init(uint32_t sensor_index);
void moonast_set_nvram(uint32_t sensor_index, const moonast_calib_t& calib, const awb_aimanvram_Param* nvram);
void moonast_set_pb_config(uint32_t sensor_index, int32_t columns, int32_t rows);

void moonast_set_enable(uint32_t sensor_index, bool enable);
void moonast_set_input(uint32_t sensor_index, const awb_ma_info_t* info);

/// `kept` is the instance's copy of the host's record. The first hands the map over and marks that copy as new; the
/// second takes the mark back for a run and gives the map's request number, or nothing when no map has come since.
void post_map_info(uint32_t sensor_index, awb_ma_info_t& kept, const awb_ma_info_t& info);
std::optional<uint32_t> take_new_map(uint32_t sensor_index, awb_ma_info_t& kept);

/// Evaluates the latest map. The result is smoothed only at a speed mode of exactly 1.
void moonast_run(uint32_t sensor_index, uint32_t speed_mode);

/// Whether the host has switched the assist on.
bool moonast_is_enabled(uint32_t sensor_index);

/// Whether it also has a tuning and a map, so that it acts.
bool moonast_is_supported(uint32_t sensor_index);

MapAssistType moonast_get_type(uint32_t sensor_index);
awb_ma_config_t moonast_get_config(uint32_t sensor_index);
moonast_nn_info_t moonast_get_nn_info(uint32_t sensor_index);
MapSummary moonast_get_summary(uint32_t sensor_index);

/// Lives as long as the handle; null without one.
const awb_ma_debug_t* moonast_get_debug(uint32_t sensor_index);

/// Counts the badly exposed ones among `columns` x `rows` statistics blocks, whose rows start `stride` blocks apart.
void moonast_cal_expo_mask(uint32_t sensor_index, const awb_blk_stat_t* blocks, int32_t columns, int32_t rows,
                           int32_t stride);

/// Starts a pass of moonast_get_block_gain.
void moonast_reset_conf_map(uint32_t sensor_index);

/// Moves a parent block toward the network's colour, in place. `scene_class` is the sun assist's, SA_CLASS_NONE for
/// none. Returns how much less the block is to count in the statistics, 32 = not at all.
int32_t moonast_get_block_gain(uint32_t sensor_index, int32_t column, int32_t row, awb_pb_stat_t& block,
                               int32_t scene_class);

/// How much of its probability each light keeps, in percent.
PerLight<int32_t> moonast_get_light_eqv_weight(uint32_t sensor_index);

/// The network's unsmoothed gain, or `gain` while the assist does not act.
awb_gain_t moonast_predict_gain(uint32_t sensor_index, const awb_gain_t& gain);

/// Moves `gain` toward the network's when the last pass found a misleading colour.
awb_gain_t moonast_get_feature_gain(uint32_t sensor_index, const awb_gain_t& gain);

/// `light_probability` is the final probability row, in percent.
void ma_cal_dbginfo(uint32_t sensor_index, awb1_dbg_map_assist_t& record, const PerLight<int32_t>& light_probability);

} // namespace awb
