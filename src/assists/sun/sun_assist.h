// The sun and sky assist: lays the host's scene segmentation over the statistics, rates how likely the frame is an
// outdoor scene, and keeps objects of known colour from being taken for the colour of the light.
//
// Order of use: construct, init, tuning; then per estimate the field of view, the map, a pass over the parent blocks,
// the weights and the corrections. Calls for one sensor must not overlap.
#pragma once

#include <cstdint>
#include <optional>

#include "assists/assist.h"
#include "assists/sun/records.h"
#include "runtime/control.h"

namespace awb {

/// A handle that exists already only takes the new configuration.
AssistResult sa_construct(uint32_t sensor_index, const sa_config_t& config);
void sa_destroy(uint32_t sensor_index);
void sa_init(uint32_t sensor_index);
AssistResult sa_uninit(uint32_t sensor_index);

/// A record that is taken switches the assist on, and one that is refused switches it off.
AssistResult sa_set_nvram(uint32_t sensor_index, const awb_aisanvram_Param* nvram);
AssistResult sa_set_enable(uint32_t sensor_index, bool enable);
AssistResult sa_notify(uint32_t sensor_index, uint32_t event);

/// sa_set_enable for a host's request. A map that waits in `kept` is dropped when that ends the assist's effect.
void switch_sun_assist(uint32_t sensor_index, bool enable, awb_sa_info_t& kept, const Logger& log);

/// Called at the head of every estimate. The assist has nothing to do there.
inline void sa_input_hook(uint32_t /*sensor_index*/) {}

AssistResult sa_ctrl(uint32_t sensor_index, sa_ctrl_id_t id, ControlInput in = {}, ControlOutput out = {});

/// Whether the assist acts: it is on and its last map was good.
bool sa_is_enabled(uint32_t sensor_index);

struct SunAssistState {
    bool current_enable = false;  ///< as asked for
    bool previous_enable = false; ///< as it was at the last map
    bool fading = false;          ///< switched off, but not yet without effect: it needs an empty map per estimate
    int32_t scene_probability = 0;
};

SunAssistState sa_get_state(uint32_t sensor_index);

/// The input of SA_CTRL_SET_MAP for what the host has posted.
sa_map_input_t sa_make_map_input(const awb_sa_info_t& info, const SunFovState& fov);

/// One cell of the map as it lies on the statistics grid; 0 and SA_CLASS_NONE outside it.
int32_t sa_get_map_conf(uint32_t sensor_index, int32_t column, int32_t row);
int32_t sa_get_map_class(uint32_t sensor_index, int32_t column, int32_t row);

// ---- The pass over the parent blocks ----

enum class BlockTypeQuery { kStored, kRecompute };

/// The class of a parent block; SA_CLASS_NONE without a handle.
int32_t sa_get_block_type(uint32_t sensor_index, int32_t column, int32_t row, BlockTypeQuery query);

/// Counts a parent block toward the sky and the extra colours.
void sa_acc_block_color(uint32_t sensor_index, int32_t column, int32_t row, awb_xy_t point, int32_t luma);

/// A parent block as SA_CTRL_SET_BLOCK_STAT has left it; nothing outside the grid or without a handle.
std::optional<SunBlockStat> sa_get_block_stat(uint32_t sensor_index, int32_t column, int32_t row);

// ---- The weights, after the pass ----

void sa_cal_ref_w_color_weight(uint32_t sensor_index, int32_t block_count);
void sa_cal_ref_w_color_gain(uint32_t sensor_index, const awb_gain_t& stat_cal);
void sa_gp_predict(uint32_t sensor_index);
void sa_cal_extra_color_weight(uint32_t sensor_index, int32_t light_value);
void sa_cal_sky_weight(uint32_t sensor_index, int32_t light_value);

/// The weight of the reference white with that id which takes blocks of `light`; 0 when there is none.
int32_t sa_get_ref_w_light_weight(uint32_t sensor_index, int32_t id, int32_t algo_light_value, int32_t light);

// ---- The corrections. Probabilities are percent. ----

[[nodiscard]] int32_t sa_adjust_p2(uint32_t sensor_index, int32_t light, int32_t p2);
[[nodiscard]] int32_t sa_adjust_day_prob_scene(uint32_t sensor_index, int32_t light, int32_t day_prob);
[[nodiscard]] int32_t sa_adjust_day_prob_extra(uint32_t sensor_index, int32_t light, int32_t day_prob);

/// Moves `gain` toward the gains that make the reference whites white.
[[nodiscard]] awb_gain_t sa_apply_ref_w_color_gain(uint32_t sensor_index, int32_t algo_light_value,
                                                   const awb_gain_t& gain);

/// Moves `gain` toward the targets of the extra colours and of the sky, each divided by `stat_cal`.
[[nodiscard]] awb_gain_t sa_apply_gain_target(uint32_t sensor_index, const awb_gain_t& gain,
                                              const awb_gain_t& stat_cal);

} // namespace awb
