// The life cycle of the first generation's six sub-modules: face white balance, the sun assist, the map assist, panel
// damping, presets and the colour sensor. Each step visits them in that order, and then the statistics adaptor.
#pragma once

#include <cstdint>

namespace awb {

struct awb_inst_t;

/// Each is raised before the step of the estimate that it names.
enum awb_subm_event_t : uint32_t {
    AWB_SUBM_EVT_SET_INPUT = 1,
    AWB_SUBM_EVT_SET_INFO = 2,
    AWB_SUBM_EVT_PB_STAT = 3,
    AWB_SUBM_EVT_LIGHT_STAT = 4,
    AWB_SUBM_EVT_ESTIMATE = 5,
    AWB_SUBM_EVT_PREDICT = 6,
};

/// Until this has run, and again after awb_subm_destroy, the other steps visit no module.
void awb_subm_constr(awb_inst_t& inst);
void awb_subm_init(awb_inst_t& inst);
/// Nothing in the life cycle asks for this one.
void awb_subm_uninit(awb_inst_t& inst);
/// Hands each module its tuning.
void awb_subm_param(awb_inst_t& inst);
/// A module that takes no events has that logged.
void awb_subm_notify(awb_inst_t& inst, awb_subm_event_t event);
void awb_subm_destroy(awb_inst_t& inst);

/// Tells the modules the statistics window and the parent-block grid in force.
void awb1_subm_set_config(awb_inst_t& inst);

} // namespace awb
