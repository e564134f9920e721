// What the first generation keeps of its sub-modules.
#pragma once

#include "assists/sun/records.h"
#include "face/records.h"
#include "gen1/modules/panel_damping.h"
#include "preference/class_shift.h"

namespace awb {

struct FaceEstimate {
    face_result_t result;
    ClassShift shift;             ///< the preference of the predicted light
    awb_gain_t gain = kUnityGain; ///< the predicted gain with that preference: what goes into the mix
};

inline constexpr PanelOutput kNoPanelDamping{.sat_ratio = 100};

struct ModuleState {
    bool constructed = false;
    FaceEstimate face;
    SceneProbabilities scene_probability{}; ///< by the sun assist
    PanelDamping panel;
    PanelOutput panel_output = kNoPanelDamping;
    SunLogSwitches sun_switches = kUnsetSunLogSwitches; ///< as the debug properties last set them
};

} // namespace awb
