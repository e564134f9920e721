// The steps of an initialisation that both generations take.
#pragma once

#include "instance/instance.h"
#include "instance/slot.h"

namespace awb {

/// The whole of an initialisation from an init input, by the generation's steps. Without `out` the slot stays
/// uninitialised.
awb_result_t initialize_instance(awb_algo_handle_t& slot, const awb_init_input_t& in, awb_init_output_t* out);

/// Reads the debug properties, opens the database, and takes the AWB mode and the ISP platform.
void start_initialisation(awb_inst_t& inst, const awb_init_param_t& param);

/// Tells the statistics adaptor its ISP platform and printers.
void describe_to_adaptor(awb_inst_t& inst);

/// Seeds the gains, from `host_gains` if they are valid, writes them to `out` and marks the slot initialised.
void awb_initialize_done(awb_inst_t& inst, const awb_init_gain_t* host_gains, const awb_init_output_t& out);

} // namespace awb
