// Hands a frame's results to the host, and to the multi-camera sync.
#pragma once

#include "core/frame/hdr_steps.h"
#include "instance/instance.h"

namespace awb {

/// What the information shows of panel damping that is not at work: no distance, and the saturation unchanged.
inline constexpr uint32_t kPanelIdleDistance = 0;
inline constexpr uint32_t kPanelIdleSaturation = 100; ///< percent

/// The estimate's colour temperature, light value, mode and stability, as the output's information shows them.
void write_estimate_state(const awb_inst_t& inst, awb_info_t& info);

/// Writes the gains of the frame's kind and all that describes them. A developer's override changes `gains` too.
void fill_output_record(awb_inst_t& inst, const awb_main_input_t& in, ReformattedGains& gains,
                        const ShortExposure& short_exposure, awb_output_t& out);

} // namespace awb
