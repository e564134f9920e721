// How tuning gets from an init input or a database into an instance.
#pragma once

#include "core/life_cycle/steps.h"
#include "instance/instance.h"

namespace awb {

/// The keys and IDs of the loaded parameter set; null while there is none.
const awb_db_paramMap* loaded_selection(const awb_inst_t& inst);

/// Whether a parameter set is loaded that has every group the generation needs. NVRAM tuning then has no say.
bool database_is_ready(const awb_inst_t& inst);

/// Takes the host's context and statistics window and, unless the database is ready, its NVRAM blocks.
/// E_LIBAWB_INVALID_PARAM, with the window left as it was, when those are refused.
awb_result_t take_init_input(awb_inst_t& inst, const awb_init_input_t& in);

/// Copies the records that the groups of both generations have.
template <typename Group>
void copy_shared_records(Tuning& tuning, const Group& group)
{
    tuning.otpgain = group.otpgain;
    tuning.tuningunitgain = group.tuningunitgain;
    tuning.d65gain = group.d65gain;
    tuning.otpvalue = group.otpvalue;
    tuning.calibrate = group.calibrate;
    tuning.awbarea = group.awbarea;
    tuning.pwb = group.pwb;
    tuning.cct = group.cct;
    tuning.nonbayer = group.nonbayer;
    tuning.linearaao = group.linearaao;
    tuning.convergency = group.convergency;
    tuning.chip = group.chip;
    tuning.mwb = group.mwb;
    tuning.misc = group.misc;
    tuning.info = group.info;
    tuning.weightcontrol = group.weightcontrol;
}

/// Copies the rest of the loaded set that both need, notes its IDs and asks for a refresh. The database is ready.
void copy_module_groups(awb_inst_t& inst);

/// Derives the pregains and the common variables if a refresh is due, and says whether it was.
bool refresh_common_variables(awb_inst_t& inst);

void refresh_hdrwb(awb_inst_t& inst);

/// Builds or frees the HDR handle as the tuning now says.
void renew_hdrwb(awb_inst_t& inst);

/// Has the database load the requested set. `result` gets the ID in force before; a failure is logged as `caller`.
awb_result_t load_parameter_set(awb_inst_t& inst, const TuningRequest& request, awb_param_load_result_t& result,
                                const char* caller);

/// Whether the set that has just been loaded is to be applied.
bool is_due(const awb_inst_t& inst, const TuningRequest& request);

/// Logs the set that has just been applied and enters it in `result`.
void report_applied_set(const awb_inst_t& inst, awb_param_load_result_t& result);

} // namespace awb
