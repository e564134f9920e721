// Derives from the tuning and the host's context what every frame reads. A refresh runs the first three in order,
// with `calc_raw_pregain` before the third.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

void awb_refresh_sensor_info(awb_inst_t& inst);
void awb_refresh_calib_light_num(awb_inst_t& inst);

/// Derives the parent-block grid and the common variables, and has the generation rebuild its tables.
void update_common_var(awb_inst_t& inst);

/// Takes the gains for the host's scene detection from the tuning.
void awb_update_asd_gain(awb_inst_t& inst);

/// a x b / c, rounded; 0 when c is 0. A large product is avoided by dividing first.
int32_t awb_mul_div_round(int32_t a, int32_t b, int32_t c);

} // namespace awb
