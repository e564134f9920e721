// How an instance of the second generation is made, initialised, tuned and released.
#pragma once

#include "core/life_cycle/steps.h"
#include "instance/slot.h"

namespace awb {

extern const LifeCycleSteps kSecondLifeCycle;

/// E_LIBAWB_NULL_POINTER, and no instance, when there is no memory for the working block.
awb_result_t awb2_only_allocate(awb_algo_handle_t& slot);

/// Destroys the assists, the processors and the working block.
void awb2_only_destroy(awb_inst_t& inst);

} // namespace awb
