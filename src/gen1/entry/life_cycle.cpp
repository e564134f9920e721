/*
 * Supplies the first generation's steps to the shared life cycle, and creates and destroys the
 * part of an instance that only this generation has. Tuning arrives either with an init input or
 * from the loaded parameter set, and both ways end in a new pregain. Values derived from the
 * tuning are refreshed by a separate step, which has to follow a change before the submodules see
 * it. The gen1 part must exist before the steps that read it run.
 */
#include "gen1/entry/life_cycle.h"

#include "core/allocation.h"
#include "core/debug_switches.h"
#include "core/life_cycle/initialisation.h"
#include "core/life_cycle/tuning_load.h"
#include "core/output/debug_steps.h"
#include "core/tuning/nvram_intake.h"
#include "core/tuning/pregain.h"
#include "gen1/generation.h"
#include "gen1/modules/framework.h"
#include "gen1/state.h"

namespace awb {
namespace {

void awb1_read_debug_properties(awb_inst_t& inst)
{
    // The sun switches live in the gen1 part, so this needs an instance whose part is already
    // allocated.
    read_debug_properties(inst, inst.modules.gen1->modules.sun_switches);
}

void awb_initialize_db(awb_inst_t& inst, const awb_init_param_t& param)
{
    start_initialisation(inst, param);
    // The submodules are constructed before they are initialised, and both come after the common
    // start. The history is then emptied, so nothing from an earlier run carries over.
    awb_subm_constr(inst);
    awb_subm_init(inst);
    inst.modules.gen1->history = {};
}

// Records are copied one by one, so a record added to the parameter group reaches this generation
// only once some step copies it by name.
void copy_own_records(Tuning& tuning, const config::awb_groupnormal_Param& group)
{
    tuning.spatgain = group.spatgain;
    tuning.prefergain = group.prefergain;
    tuning.spatpredictor = group.spatpredictor;
    tuning.temporalpredictor = group.temporalpredictor;
    tuning.noisereduce = group.noisereduce;
    tuning.sunset = group.sunset;
    tuning.subwinf = group.subwinf;
    tuning.subwincwf = group.subwincwf;
    tuning.extracolor = group.extracolor;
    tuning.excludecolor = group.excludecolor;
    tuning.sky = group.sky;
    tuning.nonneutral = group.nonneutral;
    tuning.dayprob = group.dayprob;
    tuning.p1 = group.p1;
    tuning.prefercolor = group.prefercolor;
    tuning.refinement = group.refinement;
    tuning.statlimit = group.statlimit;
    tuning.facecmn = group.facecmn;
    tuning.facepref = group.facepref;
    tuning.faceast = group.faceast;
    tuning.statsmooth = group.statsmooth;
    tuning.paneldamping = group.paneldamping;
    tuning.pbweight = group.pbweight;
    tuning.oneshot = group.oneshot;
    tuning.prefercolorv20 = group.prefercolorv20;
    tuning.colorsensor = group.colorsensor;
    tuning.extracolorv30 = group.extracolorv30;
}

void take_parameter_set(awb_inst_t& inst)
{
    // The pointer is followed without a check, so the database has to be ready before this is
    // called. The two switches at the end are zeroed after the copies, since a later copy could
    // bring their tuned values back.
    const config::awb_groupnormal_Param& group = *inst.tuning_source.groups.normal;
    copy_shared_records(inst.tuning, group);
    copy_own_records(inst.tuning, group);
    copy_module_groups(inst);
    // Only the second generation can work with full-bit statistics and the HDR colour matrices.
    inst.tuning.misc.fullbit_en = 0;
    inst.tuning.hdr.hdrconfig.ccm_enable = 0;
    awb_cat_nvram_check(inst);
}

awb_result_t awb1_apply_tuning(awb_inst_t& inst, const awb_init_input_t* in)
{
    // An init input takes precedence over the database. If taking it fails, the function returns
    // before the pregain is touched. With neither an input nor a ready database, the tuning stays
    // as it is and only the pregain is calculated again.
    if (in) {
        if (const awb_result_t result = take_init_input(inst, *in); result != AWB_OK)
            return result;
    } else if (database_is_ready(inst)) {
        take_parameter_set(inst);
    }
    calc_raw_pregain(inst);
    return AWB_OK;
}

void awb1_update_common_param(awb_inst_t& inst)
{
    // A refusal by the common refresh ends the update here, so the submodules and the HDR white
    // balance keep their earlier settings.
    if (!refresh_common_variables(inst))
        return;
    awb1_subm_set_config(inst);
    awb_subm_param(inst);
    refresh_hdrwb(inst);
}

awb_result_t awb_load_db_data(awb_inst_t& inst, const TuningRequest& request, awb_param_load_result_t& result)
{
    if (const awb_result_t status = load_parameter_set(inst, request, result, __func__); status != AWB_OK)
        return status;
    // A set that need not be applied counts as success: the caller gets AWB_OK, and neither tuning
    // nor derived values change.
    if (!is_due(inst, request)) {
        AWB_LOG(inst.log, "[%d][%s] NoChange - awb_ParamID = %d\n", inst.sensor_index, __func__, result.current_id);
        return AWB_OK;
    }
    // The null input selects the loaded parameter set. On that path the function can only return
    // AWB_OK, so its result is not looked at.
    awb1_apply_tuning(inst, nullptr);
    renew_hdrwb(inst);
    report_applied_set(inst, result);
    // Without the refresh flag the tuning is new but the common values still follow the old one,
    // until the update step is called separately.
    if (request.refresh)
        awb1_update_common_param(inst);
    return AWB_OK;
}

awb_scene_detect_info_t awb_get_scene_detection_output(const awb_inst_t& inst)
{
    const ExtraColors& colors = inst.modules.gen1->extra_colors;
    awb_scene_detect_info_t info{};
    for (size_t slot = 0; slot < AWB_SCENE_DETECT_SLOTS; ++slot) {
        // The tuning counts conditions from 1 and uses 0 for an unused slot. A 3 selects entry 2,
        // while a 0 becomes -1 and is skipped. The range tests must stay ahead of the table
        // lookup, which relies on them for a valid index.
        const int32_t condition = inst.tuning.misc.scene_detect[slot] - 1;
        if (condition < 0 || condition >= kExtraColorCount ||
            colors.table.entries[condition].mode == AWB_EXTRA_COLOR_OFF)
            continue;
        // The flag says that the slot's condition is switched on, not that the scene was found: a
        // confidence of 0 still sets it. Skipped slots keep the zeros from the initialisation
        // above.
        info.detected[slot] = 1;
        info.confidence[slot] = colors.results[condition].filtered_confidence;
        AWB_LOG(inst.log, "[%d][%s] Get scene detection output: Extra condition:%d, wei:%d\n", inst.sensor_index,
                __func__, condition, info.confidence[slot]);
    }
    return info;
}

} // namespace

// Being constant-initialised, the table is complete before any dynamic initialisation runs, so
// static objects elsewhere may use it.
constinit const LifeCycleSteps kFirstLifeCycle{.read_properties = awb1_read_debug_properties,
                                               .initialize_db = awb_initialize_db,
                                               .apply_tuning = awb1_apply_tuning,
                                               .update_common_param = awb1_update_common_param,
                                               .initialize_done = awb_initialize_done,
                                               .load_db_data = awb_load_db_data,
                                               .scene_detection = awb_get_scene_detection_output};

awb_result_t awb1_only_allocate(awb_algo_handle_t& slot)
{
    // The common part comes first because it provides the instance that everything below works on.
    // If it fails, there is no gen1 part to undo.
    if (const awb_result_t result = awb_cmn_allocate(slot); result != AWB_OK)
        return result;
    awb_inst_t& inst = *slot.instance;
    awb_cmn_reset(inst, kGeneration1);

    constexpr int kSize = sizeof(awb1_only_part_t);
    inst.modules.gen1 = make_owned<awb1_only_part_t>();
    if (!inst.modules.gen1) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] gen1 only part (0x%x) size(%d) incorrect\n", inst.sensor_index, __func__, 0,
                       kSize);
        // The common part already exists at this point, so the slot is handed to the shared
        // clean-up and not just left with an error.
        return abandon_instance(slot);
    }
    AWB_LOG(inst.log, "[%d][%s] gen1 only part (0x%x) size(%d) created!\n", inst.sensor_index, __func__,
            low_bits(inst.modules.gen1.get()), kSize);
    awb_update_awb_info(inst);
    return AWB_OK;
}

void awb1_only_destroy(awb_inst_t& inst)
{
    // An instance whose part was never allocated, or has already been destroyed, is left alone, so
    // a repeated call does nothing.
    if (!inst.modules.gen1)
        return;
    // The submodules are torn down while the gen1 part still exists. Resetting the pointer first
    // would leave them without the state that they were set up with.
    awb_subm_destroy(inst);
    inst.modules.gen1.reset();
    AWB_LOG(inst.log, "[%d][%s] gen1 only part destroyed!\n", inst.sensor_index, __func__);
}

} // namespace awb
