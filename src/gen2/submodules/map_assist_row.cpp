// The colour-map assist as a sub-module.
#include "assists/map/map_assist.h"
#include "gen2/submodules/rows.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

// The outcome of the two calls is not looked at, so this step reports success in any case.
awb_result_t construct(awb_inst_t& inst, awb2_only_part_t&)
{
    moonast_construct(inst.sensor_index, {inst.log, inst.ext.property_get});
    moonast_init(inst.sensor_index);
    return AWB_OK;
}

awb_result_t destroy(awb_inst_t& inst, awb2_only_part_t&)
{
    moonast_destroy(inst.sensor_index);
    return AWB_OK;
}

awb_result_t set_config(awb_inst_t& inst, awb2_only_part_t&)
{
    const awb_pb_config_t grid = inst.window.grid();
    moonast_set_pb_config(inst.sensor_index, grid.num_x, grid.num_y);
    return AWB_OK;
}

// The grid goes ahead of the tuning, so a module that was just built knows its size without
// waiting for a separate grid step. The tuning is passed as a pointer into the instance.
awb_result_t set_nvram(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    set_config(inst, gen2);
    moonast_set_nvram(inst.sensor_index, {.rotation = inst.rotation()}, &inst.tuning.aimanvram);
    return AWB_OK;
}

void publish(const awb_inst_t& inst, awb2_prop_store_t& props)
{
    const MapSummary summary = moonast_get_summary(inst.sensor_index);
    const moonast_nn_info_t light = moonast_get_nn_info(inst.sensor_index);
    const Tuning& tuning = inst.tuning;
    // The product of three percentages.
    constexpr int32_t kFull = 100 * 100 * 100;
    // Each factor is a percentage, so the quotient lies between 0 and 1: 80, 50 and 100 give
    // 400000 / 1000000 = 0.4. One weak factor pulls the whole confidence down.
    const float confidence = static_cast<float>(summary.c1_gluma * summary.c2_var * summary.c3_dist) / kFull;
    const int32_t cct =
        awb_interp_cct_mired(tuning.cct.cct, tuning.cct.x, tuning.calibrate.xy[AWB_LAMP_D65].x, light.point.x);
    awb2_prop_set_valid(props, AWB2_PROP_MA_CONF);
    set_prop_values(props, AWB2_PROP_MA_CONF, confidence, summary.mean_green, summary.mean_variance,
                    summary.mean_distance, light.point.x, light.point.y, light.gain.r, light.gain.b, cct);
}

awb_result_t run(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const awb2_subm_input_t& input = gen2.modules.input;
    // Anything but a request to enable switches the module off. With no request at all, the block
    // below is skipped too, so a map that is waiting stays untouched; after a request to disable,
    // it is still taken.
    moonast_set_enable(inst.sensor_index, input.map_request == EnableRequest::kEnable);
    if (input.map_request != EnableRequest::kNone) {
        if (take_new_map(inst.sensor_index, inst.assist_inputs.map))
            moonast_run(inst.sensor_index, inst.frame.speed_mode);
        if (moonast_is_supported(inst.sensor_index))
            publish(inst, gen2.common.props);
    }
    // Comes after `publish`, so that the recorded values replace the live ones. They fill
    // consecutive properties from `AWB2_PROP_MA_CONF` on and must have been recorded in that
    // order. This happens even if the host has requested nothing.
    if (gen2.exif_simulation.armed) {
        awb2_prop_id_t id = AWB2_PROP_MA_CONF;
        for (const float recorded : gen2.exif_simulation.map_assist)
            awb2_prop_set_value(gen2.common.props, id++, recorded);
    }
    return AWB_OK;
}

} // namespace

// The nulls are the init step, which `construct` covers, and the backup of debug records.
const awb2_subm_ops_t kMapAssistRow = {construct, destroy, nullptr, set_nvram, run, nullptr, set_config};

} // namespace awb
