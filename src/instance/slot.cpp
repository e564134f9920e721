#include "instance/slot.h"

#include <array>
#include <mutex>

#include "runtime/light_area.h"

namespace awb {
namespace {

// Never destroyed: at exit, a host's thread may still be in a frame, and its printers may be gone.
union SlotTable {
    constexpr SlotTable() : slots() {}
    ~SlotTable() {}

    std::array<awb_algo_handle_t, AWB_MAX_SENSORS> slots;
};

constinit SlotTable table;

/// An update and a withdrawal each write all the process-wide printers, which must come from one sensor.
std::mutex process_wide_writer;

} // namespace

awb_algo_handle_t* awb_get_handle(uint32_t sensor_index)
{
    return sensor_index < table.slots.size() ? &table.slots[sensor_index] : nullptr;
}

awb_inst_t* awb_get_inst(uint32_t sensor_index)
{
    const awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    return slot ? slot->instance.get() : nullptr;
}

awb1_only_part_t* awb_get_gen1_part(uint32_t sensor_index)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    return inst ? inst->modules.gen1.get() : nullptr;
}

awb2_only_part_t* awb_get_gen2_part(uint32_t sensor_index)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    return inst ? inst->modules.gen2.get() : nullptr;
}

void awb_ext_func_global_update(uint32_t sensor_index)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return;
    const std::scoped_lock lock(process_wide_writer);
    awb_ext_func_global_t& global = awb_ext_func_global_get();
    global.owner = static_cast<int32_t>(sensor_index);
    global.valid = true;
    global.log_level = inst->log.level;
    global.print = inst->log.print;
    global.print_err = inst->log.print_err;
    global.property_get = inst->ext.property_get;
    global.property_set = inst->ext.property_set;
}

void awb_ext_func_global_withdraw(uint32_t sensor_index)
{
    {
        const std::scoped_lock lock(process_wide_writer);
        awb_ext_func_global_t& global = awb_ext_func_global_get();
        if (global.owner == static_cast<int32_t>(sensor_index)) {
            global.owner = -1;
            global.valid = false;
            global.print = awb_default_print;
            global.print_err = awb_default_print_err;
            global.property_get = awb_default_property_get;
            global.property_set = awb_default_property_set;
        }
    }
    // Also when another sensor's printers have come in since: a line may have read this sensor's before that.
    LineInFlight::wait_for_lines_under_way();
}

int32_t awb_inst_light_area(uint32_t sensor_index, awb_xy_t point)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    return inst ? awb_xy_light_area(point, inst->tuning.awbarea.light) : AWB_LIGHT_OUTSIDE;
}

} // namespace awb
