// The colour-sensor assist: turns the readings of one or two ambient colour sensors into a neutral point and a gain,
// and weighs the first generation's blocks by how well they agree with it.
//
// Order of use: construct, init, tuning; then per estimate the readings, their mapping and, in the first generation,
// a pass over the parent blocks and the queries. Calls for one sensor must not overlap.
#pragma once

#include <cstdint>

#include "assists/assist.h"
#include "assists/color_sensor/records.h"
#include "runtime/control.h"

namespace awb {

struct csast_handle_t;

/// A handle that exists already starts afresh.
AssistResult csast_construct(uint32_t sensor_index, const csast_config_t& config);
void csast_destroy(uint32_t sensor_index);
csast_handle_t* csast_get_handle(uint32_t sensor_index);

/// Forgets the readings and the first generation's tuning.
AssistResult csast_init(uint32_t sensor_index);
AssistResult csast_uninit(uint32_t sensor_index);

/// The first generation's tuning, from the database or from NVRAM.
AssistResult csast_set_nvram(uint32_t sensor_index, const awb_colorsensor_Param& tuning, const csast_calib_t& calib);
AssistResult csast_set_nvram(uint32_t sensor_index, const awb_nvram_color_sensor_t& block, const csast_calib_t& calib);

/// Takes the enable from the tuning and the force mode again. The host's own flag has no say.
AssistResult csast_set_enable(uint32_t sensor_index);
AssistResult csast_notify(uint32_t sensor_index, uint32_t event);
AssistResult csast_ctrl(uint32_t sensor_index, csast_ctrl_id_t id, ControlInput in = {}, ControlOutput out = {});

/// Whether the assist acts: it is on and the front sensor's last reading was good.
bool csast_is_supported(uint32_t sensor_index);
bool csast_is_double_supported(uint32_t sensor_index);

/// Good until the next call; that of a new assist without a handle.
const ColorSensorState& csast_get_state(uint32_t sensor_index);

// ---- The pass over the parent blocks ----

/// Collects the X of the neutral blocks, from which csast_cal_block_value_ref takes the scene's own reference.
void csast_push_block_value(uint32_t sensor_index, int32_t x);
void csast_cal_block_value_ref(uint32_t sensor_index);

/// Weighs the block at `x` for the calls of csast_acc_light_stat that follow.
void csast_cal_block_weight(uint32_t sensor_index, int32_t x);

/// `count` is 1, or the block's share with 1024 = all of it where csast_norm_light_stat follows.
void csast_acc_light_stat(uint32_t sensor_index, int32_t light, const Rgb& sum, int32_t count);
void csast_norm_light_stat(uint32_t sensor_index, int32_t light);
void csast_cal_r_value(uint32_t sensor_index);
void csast_print_light_sum(uint32_t sensor_index);
void csast_cal_double_conf(uint32_t sensor_index);

// ---- Estimation and prediction. Ratios and probabilities are percent. ----

/// How much of its probability each light keeps.
PerLight<int32_t> csast_cal_p5_prob(uint32_t sensor_index);

/// How well the front reading fits one of the 16 light windows; 0 without a handle.
int32_t csast_get_light_cct_prob(uint32_t sensor_index, int32_t window);

/// What the light's gain would be with its blocks weighed by the sensor.
awb_gain_t calc_sta_gain(uint32_t sensor_index, int32_t light, const awb_gain_t& camera_gain);

/// How much of that gain to blend in.
int32_t get_sta_gain_bldratio(uint32_t sensor_index, int32_t light);

/// The light's daylight probability.
int32_t get_dl_bldratio(uint32_t sensor_index, int32_t light);

/// Works out the part of the light's probability that goes to the sensor's gain, for csast_get_postlight_prob.
void csast_cal_postlight_prob(uint32_t sensor_index, int32_t light, int32_t probability);
int32_t csast_get_postlight_prob(uint32_t sensor_index, int32_t light);

/// Remembers the two readings when they agree.
void csast_enqueue_double_temp(uint32_t sensor_index);

} // namespace awb
