// Spreads the four stages of an estimate over the frames of a processing cycle.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "instance/slot.h"

namespace awb {

/// Whether a result ends a frame. The small codes of the modules do not.
constexpr bool is_failure(awb_result_t result)
{
    return static_cast<int32_t>(result) < 0;
}

/// Runs the stages that are due in this frame, those of HDR white balance too, and moves the slot's state on.
/// E_LIBAWB_DISABLE in AWB mode 0, E_LIBAWB_NULL_POINTER without the working buffer, or the failure of a stage.
///
/// It polls the tools' channel, and a tool may reload the tuning from there: hold no lock and no pointer to a module
/// across this call.
awb_result_t algo_core_process(awb_algo_handle_t& slot, const awb_main_input_t& in);

/// Makes the next stage the first one, for HDR white balance too.
void restart_estimate(awb_inst_t& inst);

/// Gives the detectors that are on the sums of the newest frame. Any thread may; it takes AWB_MUTEX_MAIN.
void post_frame_sums(awb_inst_t& inst, const awb_frame_sums_t& sums);

/// Restarts the estimate and has the detectors forget the scene, for a stream that has stopped.
void reset_scheduler(awb_inst_t& inst);

} // namespace awb
