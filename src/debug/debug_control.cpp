#include "debug/debug_control.h"

#include "debug/debug_channel.h"
#include "instance/slot.h"

namespace awb {
namespace {

/// An instance has no block until it is first configured, and then there is nothing to do.
template <typename Operation>
awb_result_t on_block(uint32_t sensor_index, Operation operation)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_NULL_POINTER;
    if (inst->modules.debug_control)
        operation(*inst->modules.debug_control);
    return AWB_OK;
}

} // namespace

awb_result_t awb_debug_control_set_config(uint32_t sensor_index)
{
    awb_inst_t* inst = awb_get_inst(sensor_index);
    if (inst && !inst->modules.debug_control)
        inst->modules.debug_control = make_owned<awb_debug_control_t>();
    return on_block(sensor_index, [inst](awb_debug_control_t& block) {
        debug_control_set_config(block, {.log = inst->log.at(static_cast<uint8_t>(inst->log.level) != 0),
                                         .db_handle = inst->tuning_source.database.get(),
                                         .property_get = inst->ext.property_get,
                                         .property_set = inst->ext.property_set});
    });
}

awb_result_t awb_debug_control_init(uint32_t sensor_index)
{
    return on_block(sensor_index, [=](awb_debug_control_t& block) { debug_control_init(sensor_index, block); });
}

awb_result_t awb_debug_control_set_db_handle(uint32_t sensor_index, awb_db_DBHandle* handle)
{
    return on_block(sensor_index, [=](awb_debug_control_t& block) { block.config.db_handle = handle; });
}

awb_result_t awb_debug_control_poll(uint32_t sensor_index)
{
    return on_block(sensor_index, [](const awb_debug_control_t& block) { share_autotest_poll(block.channel); });
}

awb_result_t awb_debug_control_set_value(uint32_t sensor_index, int32_t index, uint32_t value)
{
    return on_block(sensor_index, [=](awb_debug_control_t& block) {
        if (is_debug_index(index))
            block.current[index] = value;
    });
}

uint32_t awb_debug_control_get_value(uint32_t sensor_index, int32_t index)
{
    uint32_t value = 0;
    if (is_debug_index(index))
        on_block(sensor_index, [&](const awb_debug_control_t& block) { value = block.overrides[index]; });
    return value;
}

} // namespace awb
