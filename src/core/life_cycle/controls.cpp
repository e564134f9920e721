/*
 * Serves the control ids that both generations share, and finds the ones that a generation serves
 * itself. An id leads to a table row, whose size rules are checked before its handler runs on the
 * slot's instance. The handlers unpack the host's records and pass the work to the generation's
 * life-cycle steps, to the NVRAM intake or to the frame function. Requests for tuning, by keys or
 * by ids, meet in one load function that also keeps track of a load that was broken off.
 */
#include "core/life_cycle/controls.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "chroma_eq/control_ids.h"
#include "core/frame/frame.h"
#include "core/life_cycle/steps.h"
#include "core/life_cycle/tuning_load.h"
#include "core/tuning/nvram_intake.h"
#include "runtime/trace.h"

namespace awb {
namespace {

const LifeCycleSteps& steps_of(const awb_inst_t& inst)
{
    return *inst.generation->life_cycle;
}

awb_result_t init(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    // The table takes an input of any size for this id, so the null check has to be here. A
    // shorter record is accepted, and what it lacks reads as zero.
    if (!in.data) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_INIT] input size incorrect or nullptr\n", inst.sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }
    steps_of(inst).initialize_db(inst, in.zero_extended<awb_init_param_t>());
    return AWB_OK;
}

awb_result_t init_done(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    // Gains of another size are dropped without an error. The null pointer then makes
    // awb_initialize_done start from the daylight gains.
    const awb_init_gain_t* gains = kExactly<awb_init_gain_t>.accepts(in) ? &in.as<awb_init_gain_t>() : nullptr;
    // A record that is cut short has no pointer that could be trusted.
    const awb_init_output_t record =
        kExactly<awb_init_output_t>.accepts(out) ? out.as<awb_init_output_t>() : awb_init_output_t{};
    // Has to come first, because finishing the initialisation reads the common parameters, such as
    // StatCal and the spatial points.
    steps_of(inst).update_common_param(inst);
    steps_of(inst).initialize_done(inst, gains, record);
    out.write(record);
    return AWB_OK;
}

// NVRAM blocks count just until the database is ready; after that they are logged and ignored, so
// they cannot replace tuning loaded from it.
void set_tune_param(awb_inst_t& inst, const awb_tune_param_t& blocks)
{
    if (database_is_ready(inst))
        AWB_LOG(inst.log,
                "[%d][AWB_ALGO_CTRL_SET_TUNE_PARAM] DB is ready, do not update parameter from NVRAM, awb_ParamID(%d)\n",
                inst.sensor_index, loaded_selection(inst)->ids[kParamId]);
    else
        awb_set_tune_param(inst, blocks, static_cast<uint8_t>(inst.host.sensor.non_bayer));
}

// Makes a selection that is carried by its two ids. The keys stay zero except for the sensor's,
// which is -1.
awb_db_paramMap selection_by_ids(int32_t param_id, int32_t normal2_id)
{
    awb_db_paramMap selection{};
    selection.keys[kKeySensor] = -1;
    selection.ids[kParamId] = param_id;
    selection.ids[kNormal2ParamId] = normal2_id;
    return selection;
}

// A reload ignores the keys that were sent and takes both ids from the open database's original
// map. If no database is open, the reload flag has no effect and the keys are used.
TuningRequest request_by_keys(const awb_inst_t& inst, const awb_param_map_key_t& key)
{
    if (key.reload != 0 && inst.tuning_source.database) {
        const awb_db_paramMap::Ids& ids = awb_db_getParamMapOrgPtr(inst.tuning_source.database.get())->ids;
        return {selection_by_ids(ids[kParamId], ids[kNormal2ParamId]), true, true};
    }
    // The values are placed by position, so their order must match the index constants, such as
    // kKeySensor, by which the keys are read elsewhere.
    const awb_db_paramMap::Keys keys{key.custom,         key.project, key.sensor,          key.action,
                                     key.sensor_mode,    key.app,     key.camera_module,   key.sensor_feature,
                                     key.custom_feature, key.feature, key.custom_feature2, key.flash,
                                     key.standard};
    return {{keys, {}}, key.refresh != 0};
}

// Common end of both tuning requests. The result record reports what the load did, and the return
// value is the generation's status.
awb_result_t load(awb_inst_t& inst, const TuningRequest& request, ControlOutput out)
{
    awb_param_load_result_t result{};
    awb_result_t status = AWB_OK;
    try {
        status = steps_of(inst).load_db_data(inst, request, result);
    } catch (const std::bad_alloc&) {
        // Running out of memory can leave a load half done, so this is noted before the exception
        // goes on to the caller. The mark stays until a load reports a change; one that changes
        // nothing does not clear it.
        inst.tuning_source.load_broken_off = true;
        throw;
    }
    if (result.changed)
        inst.tuning_source.load_broken_off = false;
    // A host record larger than the result is left as it is.
    if (out.size <= sizeof result)
        out.write(result);
    return status;
}

// The load's status is not returned here, unlike in set_param_id; the host learns the outcome from
// the result record. The trace section lasts to the end of the function and so covers the load.
awb_result_t set_param_map_key(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const TraceSection section(inst.switches.trace_db, "awb_load_db");
    load(inst, request_by_keys(inst, in.zero_extended<awb_param_map_key_t>()), out);
    return AWB_OK;
}

awb_result_t set_param_id(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const auto ids = in.zero_extended<awb_param_id_input_t>();
    // Valid ids start at 1. An input cut short before this field gives 0 and is refused here too.
    // The second id is passed on unchecked.
    if (ids.awb_ParamID < 1) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_PARAM_ID] input param-id(%d, %d) incorrect\n", inst.sensor_index,
                ids.awb_ParamID, ids.awb_groupnormal2_ParamID);
        return E_LIBAWB_INVALID_PARAM;
    }
    return load(inst, {selection_by_ids(ids.awb_ParamID, ids.awb_groupnormal2_ParamID), ids.refresh != 0}, out);
}

awb_result_t run_custom_multi_wb(awb_inst_t& inst, const awb_custom_multi_wb_config_t& config)
{
    if (!config.input || !config.output)
        return E_LIBAWB_INVALID_PARAM;
    // Must be set before the frame runs, as the HDR steps read these values on both sides of the
    // estimate.
    inst.frame.multi_wb = {true, config.control, config.enable, config.skip_algo != 0};
    inst.gains.custom = config.input->custom_gain;
    // The light value is taken over from the input for the first generation alone.
    if (!inst.is_gen2())
        inst.frame.light_value = config.input->light_value;
    // The frame function wants the slot rather than the instance, so it is looked up by sensor.
    // The frame's own result is not passed on.
    process_frame(*awb_get_handle(inst.sensor_index), *config.input, *config.output);
    return AWB_OK;
}

awb_result_t get_scene_detect_info(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    if (!out.data) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO] output is nullptr.\n", inst.sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }
    out.write(steps_of(inst).scene_detection(inst));
    return AWB_OK;
}

/// A path that the record cuts is none, which opens the default one.
constexpr size_t kDatabasePaths[] = {offsetof(awb_init_param_t, db_paths.key_map),
                                     offsetof(awb_init_param_t, db_paths.parameters)};

// A row holds the id, its handler, the size rules for input and output, the log line for a
// refusal, and the offsets of addresses inside the input. Where the rule is kAnySize, the handler
// itself must cope with null or short records.
constexpr Control kSharedControls[] = {
    {AWB_ALGO_CTRL_INIT, init, kAnySize, kAnySize, nullptr, kDatabasePaths},
    {AWB_ALGO_CTRL_SET_TUNE_PARAM, setter<set_tune_param>, kAtMost<awb_tune_param_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_TUNE_PARAM] input size incorrect or nullptr\n", sensor_index),
     kOnlyAddresses<awb_tune_param_t>},
    {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, set_param_map_key, kAtMost<awb_param_map_key_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_INIT_DONE, init_done, kAnySize, kAtMost<awb_init_output_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_INIT_DONE] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_PARAM_ID, set_param_id, kAtMost<awb_param_id_input_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_PARAM_ID] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG, setter<run_custom_multi_wb>, kExactly<awb_custom_multi_wb_config_t>,
     kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG] input or output size incorrect. IN:%d, OUT:%d\n",
                 sensor_index, in.size, out.size)},
    {AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, get_scene_detect_info},
};

} // namespace

awb_result_t serve_generation_control(awb_algo_handle_t& slot, std::span<const Control> own, const char* name,
                                      uint32_t id, ControlInput in, ControlOutput out)
{
    // Tested before the tables are searched, so even an unknown id gets this error while the slot
    // is empty.
    if (!slot.instance)
        return E_LIBAWB_INVALID_INSTANCE;
    awb_inst_t& inst = *slot.instance;
    // The generation's table is searched first, so a row there takes the place of a shared one
    // with the same id.
    for (const std::span<const Control> table : {own, std::span<const Control>(kSharedControls)}) {
        const auto row =
            std::find_if(table.begin(), table.end(), [=](const Control& control) { return control.id == id; });
        if (row != table.end())
            return serve_checked(*row, inst, in, out);
    }
    AWB_LOG(inst.log, "[%d]%s Not supported ctrl enum (%d)\n", inst.sensor_index, name, id);
    return E_LIBAWB_UNSUPPORT;
}

} // namespace awb
