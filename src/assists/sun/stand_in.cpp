// The sun and sky assist as it answers while switched off.
#include "assists/sun/sun_assist.h"

namespace awb {

// clang-format off
AssistResult sa_construct(uint32_t, const sa_config_t&) { return AssistResult::kOk; }
// These definitions share their names and signatures with those in sun_assist.cpp and its
// neighbours, so a program can link one set or the other, but not both.
void sa_destroy(uint32_t) {}
void sa_init(uint32_t) {}
AssistResult sa_uninit(uint32_t) { return AssistResult::kOk; }
AssistResult sa_set_nvram(uint32_t, const awb_aisanvram_Param*) { return AssistResult::kOk; }
// Reports success even for a request to switch on, so a caller learns the real state from
// sa_is_enabled alone.
AssistResult sa_set_enable(uint32_t, bool) { return AssistResult::kOk; }
AssistResult sa_notify(uint32_t, uint32_t) { return AssistResult::kOk; }
// Leaves the output unwritten although it answers kOk; a caller has to set its own defaults first.
AssistResult sa_ctrl(uint32_t, sa_ctrl_id_t, ControlInput, ControlOutput) { return AssistResult::kOk; }
bool sa_is_enabled(uint32_t) { return false; }
SunAssistState sa_get_state(uint32_t) { return {}; }
sa_map_input_t sa_make_map_input(const awb_sa_info_t&, const SunFovState&) { return {}; }
int32_t sa_get_block_type(uint32_t, int32_t, int32_t, BlockTypeQuery) { return SA_CLASS_NONE; }
void sa_acc_block_color(uint32_t, int32_t, int32_t, awb_xy_t, int32_t) {}
void sa_cal_ref_w_color_weight(uint32_t, int32_t) {}
void sa_cal_ref_w_color_gain(uint32_t, const awb_gain_t&) {}
void sa_gp_predict(uint32_t) {}
void sa_cal_extra_color_weight(uint32_t, int32_t) {}
void sa_cal_sky_weight(uint32_t, int32_t) {}
// The corrections from here on hand back the value to be corrected, so a chain of them has no
// effect on the estimate.
int32_t sa_adjust_p2(uint32_t, int32_t, int32_t p2) { return p2; }
int32_t sa_adjust_day_prob_scene(uint32_t, int32_t, int32_t day_prob) { return day_prob; }
int32_t sa_adjust_day_prob_extra(uint32_t, int32_t, int32_t day_prob) { return day_prob; }
awb_gain_t sa_apply_ref_w_color_gain(uint32_t, int32_t, const awb_gain_t& gain) { return gain; }
awb_gain_t sa_apply_gain_target(uint32_t, const awb_gain_t& gain, const awb_gain_t&) { return gain; }
// clang-format on

} // namespace awb
