// The gain for one light: between what its blocks say and what its light value suggests.
#pragma once

#include <cstdint>

#include "runtime/gain.h"

namespace awb {

struct awb_inst_t;

/// A colour of light, and the gain that neutralises it relative to StatCal.
struct LightColor {
    awb_xy_t xy{};
    awb_gain_t gain{};
};

/// A light's gains from its calibrated sums alone, for the debug information.
struct PlainLightGains {
    awb_gain_t current{};
    awb_gain_t spatial{};
    awb_gain_t equivalent{};
};

/// All zero for a light that the frame does not have.
struct LightPrediction {
    int32_t limit = 0;    ///< how far in Y its colour was pulled toward the locus
    int32_t day_prob = 0; ///< percent of trust in `current`, as tuned
    int32_t eqv_prob = 0; ///< and as used

    LightColor current; ///< of its blocks, with the class shift
    LightColor current_no_pref;
    LightColor spatial;    ///< by the light value
    LightColor equivalent; ///< `eqv_prob` of the way from `spatial` to `current`
    awb_gain_t equivalent_no_pref{};
    awb_gain_t awb_gain{}; ///< `equivalent` times the light's prefer gain: what goes into the mix

    PlainLightGains set2;
};

/// The calibrated sum of a light, compensated for the module where that is on.
const Rgb& light_sum(const awb_inst_t& inst, int32_t light);

/// Fills the light's prediction.
void predict_light_gain(awb_inst_t& inst, int32_t light);

/// The point of a prediction that an awb_face_p3_point names.
awb_xy_t awb1_get_light_rec_value(const LightPrediction& prediction, int32_t kind);

} // namespace awb
