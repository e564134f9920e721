// Installs the host's printers and property hooks in an instance.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// Takes the entries that are not null. The printer in use changes only with the next `awb_cmn_set_log_type`.
void awb_cmn_set_ext_func(awb_inst_t& inst, const awb_algo_ext_func_t& functions);

/// Puts printer B to use for log type 1, else printer A.
void awb_cmn_set_log_type(awb_inst_t& inst, int32_t log_type);

/// Hands the printers in use to the sensor's log buffer and makes them the process-wide ones.
void publish_printers(const awb_inst_t& inst);

/// For an instance that goes: where its printers serve the process, the defaults take their place.
void withdraw_printers(const awb_inst_t& inst);

} // namespace awb
