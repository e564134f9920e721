// Reads the debug properties that both generations have.
#pragma once

#include "assists/sun/records.h"
#include "instance/instance.h"

namespace awb {

/// Fills `inst.switches` and the log level, switches the API recorder, and puts the chosen printer to use.
void read_debug_switches(awb_inst_t& inst);

/// Each switch changes only when its property is set.
void take_sun_log_switches(const awb_inst_t& inst, SunLogSwitches& switches);

/// Reads the two switches of the three-illuminant compensation into `inst.calibration`.
void cal_illum_get_property(awb_inst_t& inst);

/// All of the three above, and hands the sun assist its log switches: `sun_switches` as the properties that are set
/// leave them.
void read_debug_properties(awb_inst_t& inst, SunLogSwitches& sun_switches);

/// The same for the common handler, whose switches for the sun assist are 0 unless their property is set.
void read_debug_properties(awb_inst_t& inst);

/// Installs the host's functions and takes the printer choice and the log level from its properties. A level that is
/// on already stays.
void set_external_functions(awb_inst_t& inst, const awb_algo_ext_func_t& functions);

/// Gives the API recorder the printers in use and switches it as its property says now.
void restart_recorder(const awb_inst_t& inst);

} // namespace awb
