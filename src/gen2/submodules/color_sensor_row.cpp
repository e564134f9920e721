// The colour-sensor assist as a sub-module.
#include <utility>

#include "assists/color_sensor/color_sensor.h"
#include "gen2/submodules/rows.h"

namespace awb {
namespace {

// Initialisation is attempted only after construction has succeeded, and a failure of either is
// reported as the same error.
awb_result_t construct(awb_inst_t& inst, awb2_only_part_t&)
{
    const bool ready =
        csast_construct(inst.sensor_index, {ColorSensorForm::kSecondGeneration, inst.log}) == AssistResult::kOk &&
        csast_init(inst.sensor_index) == AssistResult::kOk;
    return ready ? AWB_OK : E_LIBAWB_FUNC_UNAVAILABLE;
}

awb_result_t destroy(awb_inst_t& inst, awb2_only_part_t&)
{
    csast_destroy(inst.sensor_index);
    return AWB_OK;
}

// Dereferences `normal2` without a check, which holds because the framework takes this step only
// while a group is in force.
awb_result_t set_nvram(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    csast_ctrl(inst.sensor_index, CSAST_CTRL_SET_PARAM, input_of(gen2.normal2->colorsensor2));
    return AWB_OK;
}

void cs_awb_v2_set_info(const awb_inst_t& inst, const awb_cs_info_t& cs)
{
    AWB_LOG(inst.log,
            "[%d][cs_awb_v2_set_info] Dir(%d), R(%f), G(%f), B(%f), C(%f), W(%f), X(%f), Y(%f), CCT(%f), DUV(%f), "
            "lux(%f), IRratio(%f)\n",
            inst.sensor_index, cs.direction, cs.r, cs.g, cs.b, cs.c, cs.w, cs.x, cs.y, cs.cct, cs.duv, cs.lux,
            cs.ir_ratio);
    csast_ctrl(inst.sensor_index, CSAST_CTRL_SET_INFO, input_of(cs));
}

// The values go to a run of properties that starts at `first`, so their order here has to match
// the order of the property ids. The numbers are written in either case, but the properties are
// marked valid only for a non-zero `stable_conf`.
void publish(awb2_prop_store_t& props, awb2_prop first, const OneSensorResult& result)
{
    set_prop_values(props, first, result.stable_conf, result.ir_ratio, result.lux, result.cct, result.duv,
                    result.point.x, result.point.y, result.gain.r, result.gain.b, result.smoothed_cct);
    if (result.stable_conf != 0)
        awb2_prop_set_valid(props, first);
}

awb_result_t run(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const uint32_t sensor_index = inst.sensor_index;
    csast_ctrl(sensor_index, CSAST_CTRL_SET_SPEED_MODE, input_of(inst.frame.speed_mode));
    // Clearing the mark while testing it hands each posted reading over once; a direction without
    // a new reading sends nothing.
    for (auto& [reading, is_new] : inst.assist_inputs.color_sensors) {
        if (std::exchange(is_new, false))
            cs_awb_v2_set_info(inst, reading);
    }
    csast_ctrl(sensor_index, CSAST_CTRL_MAP_XRYR, input_of(inst.rotation()));

    csast_result_t& result = gen2.modules.color_sensor_result;
    // Emptied before the call, so that a call which fills nothing in does not leave the previous
    // run's readings to be published again.
    result = {};
    csast_ctrl(sensor_index, CSAST_CTRL_GET_RESULT, {}, output_of(result));
    publish(gen2.common.props, AWB2_PROP_CS0, result[AWB_CS_FRONT]);
    publish(gen2.common.props, AWB2_PROP_CS1, result[AWB_CS_INVERSE]);
    return AWB_OK;
}

awb_result_t backup_dbg_info(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    PerSensor<csast_support_code> support{};
    PerSensor<awb2_dbg_color_sensor_t> records{};
    csast_ctrl(inst.sensor_index, CSAST_CTRL_GET_SUP_CODE, {}, output_of(support));
    csast_ctrl(inst.sensor_index, CSAST_CTRL_GET_DBG_INFO, {}, output_of(records));

    // All directions are cleared first and then filled selectively, so a direction without a
    // reading ends up empty instead of showing an older record.
    gen2.debug_fields.clear(kDbgColorSensor, AWB_CS_NUM);
    for (size_t direction = 0; direction < AWB_CS_NUM; ++direction) {
        if (support[direction] != csast_support_code::kNoReading)
            gen2.debug_fields.put(nth_field(kDbgColorSensor, direction), records[direction]);
    }
    return AWB_OK;
}

} // namespace

// The null is the init step: `construct` has already initialised the module. The grid step is left
// at its null default.
const awb2_subm_ops_t kColorSensorRow = {construct, destroy, nullptr, set_nvram, run, backup_dbg_info};

} // namespace awb
