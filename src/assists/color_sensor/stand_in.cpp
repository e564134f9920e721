// The colour-sensor assist as it answers while switched off.
#include "assists/color_sensor/color_sensor.h"

namespace awb {

// clang-format off
AssistResult csast_construct(uint32_t, const csast_config_t&) { return AssistResult::kOk; }
void csast_destroy(uint32_t) {}
// Callers that use the handle directly have to expect null.
csast_handle_t* csast_get_handle(uint32_t) { return nullptr; }
AssistResult csast_init(uint32_t) { return AssistResult::kOk; }
AssistResult csast_uninit(uint32_t) { return AssistResult::kOk; }
// The tuning and calibration are dropped, yet the call reports success, so a caller's set-up
// sequence runs through.
AssistResult csast_set_nvram(uint32_t, const awb_colorsensor_Param&, const csast_calib_t&) { return AssistResult::kOk; }
AssistResult csast_set_nvram(uint32_t, const awb_nvram_color_sensor_t&, const csast_calib_t&) { return AssistResult::kOk; }
AssistResult csast_set_enable(uint32_t) { return AssistResult::kOk; }
AssistResult csast_notify(uint32_t, uint32_t) { return AssistResult::kOk; }
// Reports success without writing the output, so a caller that reads its record afterwards finds
// whatever it held before.
AssistResult csast_ctrl(uint32_t, csast_ctrl_id_t, ControlInput, ControlOutput) { return AssistResult::kOk; }
bool csast_is_supported(uint32_t) { return false; }
bool csast_is_double_supported(uint32_t) { return false; }
// One constant, default-built state is shared by all sensor indices. It is created on the first
// call and lives until the program ends, so the reference stays valid.
const CsastState& csast_get_state(uint32_t) { static const CsastState idle; return idle; }
void csast_push_block_value(uint32_t, int32_t) {}
void csast_cal_block_value_ref(uint32_t) {}
void csast_cal_block_weight(uint32_t, int32_t) {}
void csast_acc_light_stat(uint32_t, int32_t, const Rgb&, int32_t) {}
void csast_norm_light_stat(uint32_t, int32_t) {}
void csast_cal_r_value(uint32_t) {}
void csast_print_light_sum(uint32_t) {}
void csast_cal_double_conf(uint32_t) {}
// Full weights here and 100 percent in the next function are the neutral factors for a caller that
// multiplies by them.
LightValues csast_cal_p5_prob(uint32_t) { return kFullLightWeights; }
int32_t csast_get_light_cct_prob(uint32_t, int32_t) { return 100; }
// The camera's gain comes back unchanged, and the blend ratios below are 0.
awb_gain_t calc_sta_gain(uint32_t, int32_t, const awb_gain_t& camera_gain) { return camera_gain; }
int32_t get_sta_gain_bldratio(uint32_t, int32_t) { return 0; }
int32_t get_dl_bldratio(uint32_t, int32_t) { return 0; }
void csast_cal_postlight_prob(uint32_t, int32_t, int32_t) {}
int32_t csast_get_postlight_prob(uint32_t, int32_t) { return 0; }
void csast_enqueue_double_temp(uint32_t) {}
// clang-format on

} // namespace awb
