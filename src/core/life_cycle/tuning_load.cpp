/*
 * Brings tuning into an instance from the host's NVRAM blocks or from a parameter set of the
 * database, and tracks which set is in force. The NVRAM blocks count only while no complete set is
 * loaded. For a database set, load_parameter_set fills `tuning_source.groups`, is_due tells
 * whether to apply it, and copy_module_groups copies records into `tuning` and raises
 * `refresh_pending`. refresh_common_variables acts on that flag and lowers it.
 */
#include "core/life_cycle/tuning_load.h"

#include <array>
#include <bit>

#include "core/stat_config.h"
#include "core/tuning/common_variables.h"
#include "core/tuning/nvram_intake.h"
#include "core/tuning/pregain.h"
#include "hdrwb/hdrwb.h"
#include "runtime/locks.h"

namespace awb {
namespace {

void take_context(awb_inst_t& inst, const awb_init_input_t& in)
{
    awb_set_mode(inst, in.awb_mode);
    HostContext& host = inst.host;
    host.sensor.non_bayer = in.non_bayer != 0;
    host.sensor.rc_cnv = in.rc_cnv;
    host.sensor.algo_rate = in.algo_rate;
    // The cast compiles only while the OTP block is exactly as large as six gains. A changed order
    // of its fields would pass unnoticed.
    const auto& [high_unit, high_golden, mid_unit, mid_golden, low_unit, low_golden] =
        std::bit_cast<std::array<awb_gain_t, 6>>(in.nvram.otpgain);
    host.otp = {in.calib_light_num, high_unit, high_golden, mid_unit, mid_golden, low_unit, low_golden};
}

awb_result_t take_nvram_blocks(awb_inst_t& inst, const awb_init_input_t& in)
{
    inst.tuning_source.awb_ParamID = static_cast<int32_t>(in.awb_ParamID);
    const awb_tune_param_t blocks{&in.nvram, &in.color_sensor_nvram, nullptr, &in.map_assist_nvram,
                                  &in.sun_assist_nvram};
    if (awb_set_tune_param(inst, blocks, in.non_bayer != 0) != AWB_OK)
        return E_LIBAWB_INVALID_PARAM;
    // copy_shared_records may have left a weight control record from a database set. It must not
    // stay in force beside NVRAM tuning, so both records are dropped once the blocks are accepted.
    inst.tuning.weightcontrol.reset();
    inst.tuning.extracolorv30.reset();
    return AWB_OK;
}

awb_result_t ask_database(TuningSource& source, const awb_db_paramMap& selection)
{
    if (!source.database)
        return E_LIBAWB_NULL_POINTER;
    // A sensor key of 0 or more selects by keys, a negative one by ID. With sensor key -1, ID 5 is
    // loaded by ID, while ID 0 is refused before the database is asked.
    if (selection.keys[kKeySensor] >= 0)
        return awb_db_loadData(source.database.get(), &selection, &source.groups);
    if (selection.ids[kParamId] < 1)
        return E_LIBAWB_INVALID_PARAM;
    return awb_db_loadDataFromParamID(source.database.get(), &selection, &source.groups);
}

} // namespace

const awb_db_paramMap* loaded_selection(const awb_inst_t& inst)
{
    const awb_db_DBHandle* database = inst.tuning_source.database.get();
    const awb_db_paramMap* map = database ? awb_db_getParamMapOrgPtr(database) : nullptr;
    return map && map->ids[kParamId] >= 1 ? map : nullptr;
}

bool database_is_ready(const awb_inst_t& inst)
{
    // The HDR group is not asked for, because copy_module_groups copes without it. The second
    // normal group matters to the second generation alone.
    const awb_db_allParamPtr& groups = inst.tuning_source.groups;
    return loaded_selection(inst) && groups.normal && groups.hwstat && groups.aisa && groups.aima &&
           (groups.normal2 || !inst.is_gen2());
}

awb_result_t take_init_input(awb_inst_t& inst, const awb_init_input_t& in)
{
    take_context(inst, in);
    if (!database_is_ready(inst)) {
        if (const awb_result_t result = take_nvram_blocks(inst, in); result != AWB_OK)
            return result;
    }
    set_awb_stat_config(inst, in.stat_config, in.sensor_width, in.sensor_height);
    if (awb_get_is_sim())
        inst.host.sim_target_gain = in.sim_target_gain;
    return AWB_OK;
}

void copy_module_groups(awb_inst_t& inst)
{
    TuningSource& source = inst.tuning_source;
    const awb_db_allParamPtr& groups = source.groups;
    Tuning& tuning = inst.tuning;
    tuning.mwb2 = groups.normal->mwb2;
    tuning.hwconfig = groups.hwstat->hwconfig;
    tuning.hwparam = groups.hwstat->hwparam;
    tuning.hwparamtbl = groups.hwstat->hwparamtbl;
    tuning.aisanvram = groups.aisa->aisanvram;
    tuning.aimanvram = groups.aima->aimanvram;
    if (groups.hdrwb) {
        // The thread that posts statistics asks under this lock whether HDR white balance runs.
        const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
        tuning.hdr = *groups.hdrwb;
    }

    const awb_db_paramMap::Ids& ids = loaded_selection(inst)->ids;
    source.awb_ParamID = ids[kParamId];
    source.awb_groupnormal2_ParamID = ids[kNormal2ParamId];
    // Nothing is derived here, so two copies before the next refresh_common_variables cost one
    // derivation.
    source.refresh_pending = true;
}

bool refresh_common_variables(awb_inst_t& inst)
{
    if (!inst.tuning_source.refresh_pending)
        return false;
    inst.tuning_source.refresh_pending = false;
    awb_refresh_sensor_info(inst);
    awb_refresh_calib_light_num(inst);
    calc_raw_pregain(inst);
    update_common_var(inst);
    return true;
}

void refresh_hdrwb(awb_inst_t& inst)
{
    hdrwb_algo_set_nvram(inst);
    hdrwb_algo_update_method(inst);
    hdrwb_algo_set_pb_config(inst);
    hdrwb_algo_set_info(inst);
}

void renew_hdrwb(awb_inst_t& inst)
{
    // The thread that posts statistics looks at the handle under this lock.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    // Both calls share one lock scope, so that thread cannot meet the handle between its release
    // and its renewal.
    hdrwb_module_destroy(inst);
    hdrwb_module_construct(inst);
}

awb_result_t load_parameter_set(awb_inst_t& inst, const TuningRequest& request, awb_param_load_result_t& result,
                                const char* caller)
{
    // The old ID has to be read before ask_database, since afterwards the map may describe the new
    // set. With no set loaded, `current_id` keeps what the caller put there.
    if (const awb_db_paramMap* loaded = loaded_selection(inst))
        result.current_id = loaded->ids[kParamId];
    const awb_result_t status = ask_database(inst.tuning_source, request.selection);
    if (status != AWB_OK)
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] Load DB data fail(0x%X)\n", inst.sensor_index, caller, status);
    return status;
}

bool is_due(const awb_inst_t& inst, const TuningRequest& request)
{
    // Needs a database, which a successful load_parameter_set implies. `force` or
    // `load_broken_off` settles the matter alone; otherwise a set with an unchanged map is not
    // applied again.
    const TuningSource& source = inst.tuning_source;
    return request.force || source.load_broken_off || awb_db_isParamMapChanged(source.database.get());
}

void report_applied_set(const awb_inst_t& inst, awb_param_load_result_t& result)
{
    const auto& [keys, ids] = *awb_db_getParamMapOrgPtr(inst.tuning_source.database.get());
    AWB_LOG(inst.log,
            "[%d][AWB][DB] db_CustomIDAWB %d db_ProjectIDAWB %d db_SensorIDAWB %d db_ActionIDAWB %d "
            "db_SensorModeIDAWB %d db_AppIDAWB %d db_CameraModuleIDAWB %d db_SensorFeatureIDAWB %d "
            "db_CustomFeatureIDAWB %d db_FeatureIDAWB %d db_CustomFeature2IDAWB %d db_FlashIDAWB %d "
            "db_StandardIDAWB %d awb_ParamID %d awb_grouplite_ParamID %d awb_groupnormal2_ParamID %d "
            "awb_groupalgoselector_ParamID %d\n",
            inst.sensor_index, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5], keys[6], keys[7], keys[8], keys[9],
            keys[10], keys[11], keys[12], ids[0], ids[1], ids[2], ids[3]);
    // The right side is built in full before the assignment, so going from set 3 to set 7 gives
    // previous 3 and current 7.
    result = {.changed = 1, .previous_id = result.current_id, .current_id = ids[kParamId]};
}

} // namespace awb
