// How far a light's measured colour is trusted over the one that its light value suggests.
#pragma once

#include <cstdint>

namespace awb {

struct awb_inst_t;

/// In percent, as the tuning or the colour sensor has it.
int32_t day_probability(const awb_inst_t& inst, int32_t light);

/// Lowers `day_prob` for a light with few parent blocks, or whose colour may be an object's.
int32_t calc_light_eqv_prob(const awb_inst_t& inst, int32_t light, int32_t day_prob);

} // namespace awb
