// The map assist as it answers while switched off.
#include "assists/map/map_assist.h"

namespace awb {

// clang-format off
void moonast_construct(uint32_t, const moonast_config_t&) {}
void moonast_destroy(uint32_t) {}
// No sensor has a handle here, so a caller must check for null before using one.
moonast_handle_t* moonast_get_handle(uint32_t) { return nullptr; }
void moonast_init(uint32_t) {}
void moonast_set_nvram(uint32_t, const moonast_calib_t&, const awb_aimanvram_Param*) {}
void moonast_set_pb_config(uint32_t, int32_t, int32_t) {}
void moonast_set_enable(uint32_t, bool) {}
// The map is dropped without being read, so nothing is kept of the caller's data.
void moonast_set_input(uint32_t, const awb_ma_info_t*) {}
void moonast_run(uint32_t, uint32_t) {}
bool moonast_is_enabled(uint32_t) { return false; }
bool moonast_is_supported(uint32_t) { return false; }
MapAssistType moonast_get_type(uint32_t) { return MapAssistType::kNone; }
awb_ma_config_t moonast_get_config(uint32_t) { return {}; }
moonast_nn_info_t moonast_get_nn_info(uint32_t) { return {}; }
MapSummary moonast_get_summary(uint32_t) { return {}; }
// Null here as well, so there is no record to read from.
const awb_ma_debug_t* moonast_get_debug(uint32_t) { return nullptr; }
void moonast_cal_expo_mask(uint32_t, const awb_blk_stat_t*, int32_t, int32_t, int32_t) {}
void moonast_reset_conf_map(uint32_t) {}
// Reports a gain of 0 and leaves the block statistics as the caller filled them.
int32_t moonast_get_block_gain(uint32_t, int32_t, int32_t, awb_pb_stat_t&, int32_t) { return 0; }
// Full weights rather than zeros, so that scaling by them takes nothing away from any light.
LightValues moonast_get_light_eqv_weight(uint32_t) { return kFullLightWeights; }
// The gain comes back unchanged, so callers can use the answer without asking whether the assist
// is on.
awb_gain_t moonast_predict_gain(uint32_t, const awb_gain_t& gain) { return gain; }
awb_gain_t moonast_get_feature_gain(uint32_t, const awb_gain_t& gain) { return gain; }
void ma_cal_dbginfo(uint32_t, awb1_dbg_map_assist_t&, const LightValues&) {}
// clang-format on

} // namespace awb
