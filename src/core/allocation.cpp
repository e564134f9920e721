#include "core/allocation.h"

#include <memory>
#include <new>

#include "core/buffer_manager.h"
#include "debug/debug_control.h"
#include "debug/recorder.h"
#include "hdrwb/hdrwb.h"
#include "instance/printers.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"
#include "sync/sync.h"

namespace awb {
namespace {

/// The marker is the process's: with its switches off this sensor leaves it to the others, which may still trace.
void end_tracing(awb_inst_t& inst)
{
    const bool switched_on = inst.switches.trace != 0 || inst.switches.trace_db != 0;
    if (switched_on && inst.debug.trace_opened) {
        utilTraceTerminate(inst.log.print_err);
        inst.debug.trace_opened = false;
    }
}

/// Ends what the instance has outside itself, and the modules that have something to say when they go.
void release_resources(awb_inst_t& inst)
{
    release_database(inst);
    end_tracing(inst);
    if (inst.modules.sync)
        awb_algo_sync_destroy(inst.sensor_index);
    hdrwb_algo_destroy_handle(inst);
    if (inst.generation && inst.generation->release)
        inst.generation->release(inst);
}

/// Starts an object's life anew in place. These are too large for a temporary on a host thread's stack.
template <typename T>
void renew(T& object)
{
    std::destroy_at(&object);
    std::construct_at(&object);
}

/// A node that no simulation has evaluated yet still has a green factor of 1.0.
void seed_prefer_trace(awb_prefer_trace_t& trace)
{
    for (awb_prefer_trace_node_t& node : trace.nodes)
        node.factor.g = AWB_GAIN_UNIT;
}

} // namespace

awb_result_t awb_cmn_allocate(awb_algo_handle_t& slot)
{
    const auto sensor_index = static_cast<uint32_t>(slot.sensor_index);
    if (sensor_index >= AWB_MAX_SENSORS)
        return E_LIBAWB_INVALID_INSTANCE;
    if (!slot.instance)
        slot.instance.reset(new (std::nothrow) awb_inst_t());
    if (!slot.instance)
        return E_LIBAWB_INVALID_INSTANCE;
    slot.state = AWB_ALGO_STATE_CREATED;

    awb_inst_t& inst = *slot.instance;
    inst.sensor_index = sensor_index;
    awb_cmn_set_ext_func(inst, {});
    awb_cmn_set_log_type(inst, 0);
    awb_log_buffer_create(sensor_index);
    publish_printers(inst);
    return AWB_OK;
}

void awb_cmn_reset(awb_inst_t& inst, const Generation& generation)
{
    release_resources(inst);

    const uint32_t sensor_index = inst.sensor_index;
    const Logger printers = inst.log.at(0);
    const ExternalFunctions ext = inst.ext;
    renew(inst);
    inst.sensor_index = sensor_index;
    inst.log = printers;
    inst.ext = ext;
    inst.generation = &generation;

    if (awb_get_is_sim() != 0)
        seed_prefer_trace(inst.prefer_color.trace);
    bufmgr_init(inst.bufmgr);
}

awb_result_t abandon_instance(awb_algo_handle_t& slot)
{
    awb_log_buffer_destroy(slot.sensor_index);
    slot.instance.reset();
    slot.state = AWB_ALGO_STATE_NONE;
    return E_LIBAWB_NULL_POINTER;
}

awb_result_t awb_cmn_destroy(awb_algo_handle_t& slot)
{
    const auto sensor_index = static_cast<uint32_t>(slot.sensor_index);
    // Both may be there without an instance, after a create that failed.
    awb_log_buffer_destroy(sensor_index);
    awb_api_dump_destroy(sensor_index);
    if (!slot.instance || slot.sensor_index == awb_algo_handle_t::kDestroyed)
        return E_LIBAWB_INVALID_INSTANCE;

    release_resources(*slot.instance);
    withdraw_printers(*slot.instance);
    slot.instance.reset();
    slot.sensor_index = awb_algo_handle_t::kDestroyed;
    slot.state = AWB_ALGO_STATE_NONE;
    return AWB_OK;
}

void release_database(awb_inst_t& inst)
{
    awb_debug_control_set_db_handle(inst.sensor_index, nullptr);
    inst.tuning_source.groups = {};
    inst.tuning_source.database.reset();
}

int reset_tuning_area(uint32_t sensor_index)
{
    awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return -1;
    renew(inst->tuning);
    return 0;
}

void reset_prefer_color_v20(awb_inst_t& inst)
{
    inst.prefer_color.plan = {};
}

} // namespace awb
