// Mixes the gains of the lights that are present by their probabilities.
#pragma once

#include "chroma_eq/types.h"

namespace awb {

struct awb_inst_t;

/// All are relative to StatCal.
struct LightMix {
    awb_gain_t preferred{};
    awb_gain_t plain{}; ///< without the lights' preferences
    awb_gain_t full{};  ///< of the lights' sums alone
};

/// The faces and the colour sensor each take a part of a light's probability for their own gain.
LightMix mix_lights(awb_inst_t& inst);

} // namespace awb
