/*
 * Takes an instance of the second generation from allocation to release, mostly through a table of
 * steps for the shared life cycle. Allocation makes the common instance, then the working block
 * with its processors, which get their parameters later. A load copies the tuning set into the
 * block as gen2.normal2 and then renews what is derived from it: tables, submodules, HDR white
 * balance and, on a refresh, the processors. While no set is held, normal2 is empty and the steps
 * that read it return early. Release destroys the submodules and processors before the block that
 * holds them.
 */
#include "gen2/entry/life_cycle.h"

#include "core/allocation.h"
#include "core/debug_switches.h"
#include "core/life_cycle/initialisation.h"
#include "core/life_cycle/tuning_load.h"
#include "core/output/debug_steps.h"
#include "core/preset/preset.h"
#include "core/tuning/pregain.h"
#include "gen2/estimate/stages.h"
#include "gen2/generation.h"
#include "gen2/state.h"
#include "gen2/submodules/framework.h"
#include "hdrwb/hdrwb.h"
#include "runtime/properties.h"

namespace awb {
namespace {

void awb2_get_property(awb_inst_t& inst)
{
    // Ahead of the first load, which would otherwise derive all three pregains from the high light.
    cal_illum_get_property(inst);
    read_debug_switches(inst);
    // Reads through the getter in inst.ext, so the switches come from whichever property function
    // is installed at that moment.
    const auto property = [&](const char* name) { return property_int(inst.ext.property_get, name); };
    SubModules& modules = inst.modules.gen2->modules;
    take_sun_log_switches(inst, modules.sun_switches);
    modules.face_switches = {.enable = property("vendor.debug.faceawb.enable"),
                             .disable = property("vendor.debug.faceawb.disable"),
                             .aifa_enable = property("vendor.debug.faceawb.aifa_enable"),
                             .aifa_disable = property("vendor.debug.faceawb.aifa_disable"),
                             .dump_enable = property("vendor.debug.faceawb.dump_enable")};
}

// The preset module is constructed in every mode but initialised only when the host starts in a
// mode that is not automatic.
void awb2_initialize_db(awb_inst_t& inst, const awb_init_param_t& param)
{
    start_initialisation(inst, param);
    describe_to_adaptor(inst);
    hw_adapt_init(inst.sensor_index, inst.adaptor);
    pwb_construct(inst.preset, inst.log);
    if (!is_automatic(inst.host.awb_mode))
        pwb_init(inst.sensor_index, inst.preset);
}

// Requires a loaded group, since groups.normal2 is dereferenced at once. The caller establishes
// this with database_is_ready.
void take_parameter_set(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // From here on `group` is the instance's own set inside gen2.normal2, not the source. emplace
    // destroys the former set, so whatever refers to its contents has to be given the new one, as
    // awb2_update_db does for the face module.
    const config::awb_groupnormal2_Param& group = gen2.normal2.emplace(*inst.tuning_source.groups.normal2);
    Tuning& tuning = inst.tuning;
    copy_shared_records(tuning, group);
    tuning.spatgain = group.multiwbinfo.spatgain;
    tuning.noisereduce = group.multiwbinfo.noisereduce;
    tuning.refinement = group.multiwbinfo.refinement;
    tuning.oneshot = group.multiwbinfo.oneshot;
    copy_module_groups(inst);
    inst.host.latest_exposure.hdr_ratio = 0;

    auto& enable = gen2.modules.enable;
    // One enabled sensor out of the two is enough: with sensor 0 off and sensor 1 on, the colour
    // sensor submodule is enabled.
    enable[AWB2_SUBM_CS] = group.colorsensor2.sensors[0].enable || group.colorsensor2.sensors[1].enable;
    // This flag and the one for the map assist are read from inst.tuning and not from the group,
    // so they stay below the copying.
    enable[AWB2_SUBM_SA] = tuning.aisanvram.enable != 0;
    enable[AWB2_SUBM_FACE] = group.faceawb.enable != 0;
    enable[AWB2_SUBM_MA] = tuning.aimanvram.nvram_enable != 0;
}

/// The assists keep what they have learnt until a set comes again. The face module alone reads its tuning inside the
/// set, so it gives that up first.
void drop_parameter_set(awb_inst_t& inst)
{
    awb2_face_release_tuning(inst);
    inst.modules.gen2->normal2.reset();
}

// Serves two callers. With an input it takes over the host's data but leaves a ready set
// untouched; with null, as a load calls it, it takes the set in. In both cases a database that is
// not ready drops the set. The pregains are calculated again last, from whatever now holds, unless
// the input was refused.
awb_result_t awb2_apply_param(awb_inst_t& inst, const awb_init_input_t* in)
{
    if (in) {
        if (const awb_result_t result = take_init_input(inst, *in); result != AWB_OK)
            return result;
    }
    if (!database_is_ready(inst))
        drop_parameter_set(inst);
    else if (!in)
        take_parameter_set(inst);
    calc_raw_pregain(inst);
    return AWB_OK;
}

void awb2_update_common_param(awb_inst_t& inst)
{
    // When the common variables report no refresh, the grid, the submodules and HDR white balance
    // all keep what they have.
    if (!refresh_common_variables(inst))
        return;
    awb2_follow_grid(inst);
    awb2_subm_set_nvram(inst);
    refresh_hdrwb(inst);
}

/// The processors keep their printers until the next load, and the camera that gave the process its printers may be
/// gone before then. So they take this camera's own, at the level of the process.
Logger processor_log(const awb_inst_t& inst)
{
    return inst.log.at(global_logger().level);
}

// Runs at the end of initialisation and again after each load that asks for a refresh. Without a
// set there is nothing to configure, and everything below the check may read normal2.
void awb2_init_processors(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    if (!gen2.normal2)
        return;
    // The statistics processor and the ratios take the same pregains. The parent block code
    // multiplies by those ratios to move sums between light calibrations, so the two must not
    // drift apart.
    const CalibrationPregains pregains = calibration_pregains(inst.calibration);
    awb2_statpx_set_config(gen2.statpx, {.grid = GridSize(inst.window.grid()),
                                         .pregains = pregains,
                                         .rotation = inst.rotation(),
                                         .param = gen2.normal2->statpx,
                                         .pool = &gen2.lut_pool});
    gen2.common.ratios = calibration_ratios(pregains);
    // Each processor is initialised before it gets its parameters. Both receive the address of the
    // table pool, and the preference processor that of the property store as well; these live in
    // the working block, which must therefore outlast the processors.
    nrp_ctrl(gen2.nrp, NRP_CTRL_INIT, input_of(NrpInit{processor_log(inst), &gen2.lut_pool, inst.rotation()}), {});
    nrp_ctrl(gen2.nrp, NRP_CTRL_SET_PARAM, input_of(gen2.normal2->nonreliablepx), {});
    const PrefPxInit preference{processor_log(inst), &gen2.common.props, &gen2.lut_pool, inst.rotation()};
    prefpx_ctrl(gen2.prefpx, PREFPX_CTRL_INIT, input_of(preference), {});
    prefpx_ctrl(gen2.prefpx, PREFPX_CTRL_SET_PARAM, input_of(gen2.normal2->preferencepx), {});
    awb2_subm_set_nvram(inst);
    hdrwb_algo_set_nvram(inst);
    hdrwb_algo_update_method(inst);
}

/// The second generation takes no gains from the host.
void awb2_initialize_done(awb_inst_t& inst, const awb_init_gain_t* /*gains*/, const awb_init_output_t& out)
{
    awb2_init_processors(inst);
    awb_initialize_done(inst, nullptr, out);
    awb2_subm_init(inst);
}

// Needs a set in normal2. The pool is filled first because the exclusion tables, the binding and
// the gain module all work on it. The integrator likewise has its parameters before its exclusion
// tables are copied.
void load_tables(awb2_only_part_t& gen2)
{
    const config::awb_groupnormal2_Param& group = *gen2.normal2;
    awb2_lut_init(gen2.lut_pool, group.lutdescription, group.lutdata);
    awb2_od_set_param(gen2.detectors, group.objectdetector);
    awb2_ig_set_param(gen2.integrator, group.integrator);
    awb2_ig_copy_exclusion_tables(gen2.integrator, gen2.exchange, gen2.lut_pool);
    awb2_lut_bind_eval(gen2.lut_pool);
    gain_px_load_module_level(gen2.gainpx, group.gainpx, gen2.lut_pool, group.integrator);
}

void awb2_update_db(awb_inst_t& inst, bool reinit)
{
    if (!inst.modules.gen2->normal2)
        return;
    AWB_LOG(global_logger(), "[awb2] update db");
    load_tables(*inst.modules.gen2);
    // Submodules that the new set disables are destroyed before the construction step, which then
    // works from the same enable flags.
    awb2_subm_destroy(inst, SubModuleChoice::kDisabled);
    awb2_subm_construct(inst);
    renew_hdrwb(inst);
    // A load without a refresh leaves the processors as they are. The face module still has to be
    // given the new set, because it reads its tuning inside it.
    if (reinit)
        awb2_init_processors(inst);
    else
        awb2_face_take_new_tuning(inst);
}

/// A failure shows only in the log and in `result`.
awb_result_t awb2_1_load_db_data(awb_inst_t& inst, const TuningRequest& request, awb_param_load_result_t& result)
{
    if (load_parameter_set(inst, request, result, __func__) != AWB_OK)
        return AWB_OK;
    // A set that loaded well may still not be due, and then nothing is applied or rebuilt.
    if (!is_due(inst, request)) {
        AWB_LOG(inst.log, "[%d][%s] NoChange - awb_ParamID = %d, awb_groupnormal2_ParamID = %d\n", inst.sensor_index,
                __func__, inst.tuning_source.awb_ParamID, inst.tuning_source.awb_groupnormal2_ParamID);
        return AWB_OK;
    }
    // Null makes this take the loaded set into normal2, which the table loading further down
    // reads. With a refresh, the common variables are renewed in between, so the processors start
    // from the new grid.
    awb2_apply_param(inst, nullptr);
    report_applied_set(inst, result);
    if (request.refresh)
        awb2_update_common_param(inst);
    awb2_update_db(inst, request.refresh);
    return AWB_OK;
}

awb_scene_detect_info_t awb2_get_scene_detection_output(const awb_inst_t& inst)
{
    const awb2_ig_state_t& integrator = inst.modules.gen2->integrator;
    awb_scene_detect_info_t info{};
    for (size_t slot = 0; slot < AWB_SCENE_DETECT_SLOTS; ++slot) {
        // The tuning numbers predictors from 1. An entry of 3 means index 2, while 0 becomes -1
        // and leaves its slot at zero, that is, not detected.
        const int32_t index = inst.tuning.misc.scene_detect[slot] - 1;
        if (index < 0 || index >= AWB2_IG_NUM)
            continue;
        const awb2_ig_param_t& predictor = integrator.param.predictors[index];
        // A predictor with all three parts disabled is not reported.
        if (!predictor.gain.enable && !predictor.object.enable && !predictor.exclusion.enable)
            continue;
        const awb2_ig_run_t& run = integrator.run[index];
        info.detected[slot] = 1;
        // The confidence after the gain stage counts if that stage is enabled, else the one before
        // it. It is given in percent, rounded: 0.736 becomes 74.1 and is stored as 74. The slot
        // counts as detected even at 0.
        info.confidence[slot] = saturate_cast<int32_t>((predictor.gain.enable ? run.post : run.pre).value * 100 + 0.5f);
        AWB_LOG(inst.log, "[%d][%s] Get scene detection output: IG idx:%d, conf:%d\n", inst.sensor_index, __func__,
                index, info.confidence[slot]);
    }
    return info;
}

// Prepares the members of a new working block once, before any tuning is known.
void start_processors(uint32_t sensor_index, awb2_only_part_t& gen2)
{
    awb2_dbg_info_desc_init(gen2.debug_block, gen2.debug_fields);
    awb2_statpx_allocate(gen2.statpx, sensor_index);
    nrp_allocate(sensor_index, gen2.nrp);
    prefpx_init(sensor_index, gen2.prefpx);
    awb2_prop_init(gen2.common);
    gain_px_allocate(sensor_index, gen2.gainpx);
}

} // namespace

// constinit has the table filled in at compile time, so code that runs during static
// initialisation can already use it.
constinit const LifeCycleSteps kSecondLifeCycle{.read_properties = awb2_get_property,
                                                .initialize_db = awb2_initialize_db,
                                                .apply_tuning = awb2_apply_param,
                                                .update_common_param = awb2_update_common_param,
                                                .initialize_done = awb2_initialize_done,
                                                .load_db_data = awb2_1_load_db_data,
                                                .scene_detection = awb2_get_scene_detection_output};

awb_result_t awb2_only_allocate(awb_algo_handle_t& slot)
{
    // slot.instance may be used only after this has succeeded.
    if (const awb_result_t result = awb_cmn_allocate(slot); result != AWB_OK)
        return result;
    awb_inst_t& inst = *slot.instance;
    awb_cmn_reset(inst, kGeneration2);

    constexpr int kSize = sizeof(awb2_only_part_t);
    inst.modules.gen2 = make_owned<awb2_only_part_t>();
    if (!inst.modules.gen2) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] gen2 only part (0x%x) size(%d) incorrect\n", inst.sensor_index, __func__, 0,
                       kSize);
        // Gives the common instance up again, so that the slot is not left with an instance that
        // lacks its working block.
        return abandon_instance(slot);
    }
    AWB_LOG_AT(inst.log, 1, "[%d][%s] gen2 only part(0x%x) size(%d) created!\n", inst.sensor_index, __func__,
               low_bits(inst.modules.gen2.get()), kSize);
    start_processors(inst.sensor_index, *inst.modules.gen2);
    awb_update_awb_info(inst);
    return AWB_OK;
}

// Without a working block this does nothing, so a second call does no harm. The order matters: the
// submodules and both processors are reached through the block, so it is released last.
void awb2_only_destroy(awb_inst_t& inst)
{
    if (!inst.modules.gen2)
        return;
    awb2_subm_destroy(inst, SubModuleChoice::kAll);
    nrp_deallocate(inst.modules.gen2->nrp);
    prefpx_dealloc(inst.modules.gen2->prefpx);
    inst.modules.gen2.reset();
    AWB_LOG_AT(inst.log, 1, "[%d][%s] gen2 only part destroyed!\n", inst.sensor_index, __func__);
}

} // namespace awb
