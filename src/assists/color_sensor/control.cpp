// The control entry of the colour-sensor assist.
#include "assists/color_sensor/handle.h"

namespace awb {
namespace {

// Serves the colour-sensor assist's requests by control id. csast_ctrl finds the sensor's handle,
// asks sizes_of what data the id demands, and lets serve run only when both the input and the
// output pass. That order is needed because serve and its helpers view the data as typed records
// without checking it again. Several ids take or give different records in the two generations, so
// the sizes depend on the handle. A rule that sizes_of does not name stays at any size.
struct ControlSizes {
    SizeRule in = kAnySize;
    SizeRule out = kAnySize;
};

/// Nothing for an id that is not served.
std::optional<ControlSizes> sizes_of(csast_ctrl_id_t id, bool second_generation)
{
    switch (id) {
    case CSAST_CTRL_SET_PARAM:
        return ControlSizes{.in = kExactly<awb_colorsensor2_Param>};
    case CSAST_CTRL_SET_SPEED_MODE:
        return ControlSizes{.in = kExactly<uint32_t>};
    case CSAST_CTRL_SET_INFO:
        return ControlSizes{.in = kExactly<awb_cs_info_t>};
    case CSAST_CTRL_CALC_CONF:
        return ControlSizes{};
    case CSAST_CTRL_MAP_XRYR:
        // The first generation's mapping takes no input, so whatever is passed there is not
        // checked.
        return ControlSizes{.in = second_generation ? kExactly<awb_rotation_t> : kAnySize};
    case CSAST_CTRL_GET_SUP_CODE:
        return ControlSizes{.out = kExactly<PerSensor<csast_support_code>>};
    case CSAST_CTRL_GET_RESULT:
        return ControlSizes{.out = second_generation ? kExactly<csast_result_t> : kExactly<csast_result_v1_t>};
    case CSAST_CTRL_GET_DBG_INFO:
        // The second generation's output is an array with one record per direction, where the
        // first generation has a single record for the whole assist.
        return ControlSizes{.out = second_generation ? kExactly<awb2_dbg_color_sensor_t[AWB_CS_NUM]>
                                                     : kExactly<awb1_dbg_color_sensor_t>};
    }
    return std::nullopt;
}

void set_gen2_tuning(csast_handle_t& handle, const awb_colorsensor2_Param& tuning)
{
    handle.setup.gen2_tuning = tuning;
    // The whole tuning is kept in the setup, and only the enable crosses into the first
    // generation's tuning. The two bytes are merged bit by bit, so 1 for either sensor is enough
    // to give 1.
    handle.tuning.basic.enable = tuning.sensors[AWB_CS_FRONT].enable | tuning.sensors[AWB_CS_INVERSE].enable;
}

AssistResult get_result(const csast_handle_t& handle, ControlOutput out)
{
    if (handle.second_generation()) {
        write_result(handle, out.as<csast_result_t>());
        // Success has a different code in each generation, and a caller that compares codes has to
        // expect both.
        return AssistResult::kDone;
    }
    write_result(handle, out.as<csast_result_v1_t>());
    return AssistResult::kOk;
}

void get_debug_info(const csast_handle_t& handle, ControlOutput out)
{
    if (!handle.second_generation()) {
        write_debug_info(handle, out.as<awb1_dbg_color_sensor_t>());
        return;
    }
    for (int32_t direction = 0; direction < AWB_CS_NUM; ++direction) {
        // A direction that is not in use is passed over, and its record is not written here.
        if (handle.in_use(direction))
            write_debug_info(handle, direction, out.as<awb2_dbg_color_sensor_t[AWB_CS_NUM]>()[direction]);
    }
}

AssistResult serve(csast_handle_t& handle, csast_ctrl_id_t id, ControlInput in, ControlOutput out)
{
    switch (id) {
    case CSAST_CTRL_SET_PARAM:
        set_gen2_tuning(handle, in.as<awb_colorsensor2_Param>());
        return AssistResult::kOk;
    case CSAST_CTRL_SET_SPEED_MODE:
        handle.setup.speed_mode = in.as<uint32_t>();
        return AssistResult::kDone;
    case CSAST_CTRL_SET_INFO:
        return csast_set_info(handle, in.as<awb_cs_info_t>());
    case CSAST_CTRL_CALC_CONF:
        return rate_readings(handle);
    case CSAST_CTRL_MAP_XRYR:
        if (handle.second_generation())
            cs_awb_v2_map_xryr(handle, in.as<awb_rotation_t>());
        else
            map_readings_v1(handle);
        return AssistResult::kOk;
    case CSAST_CTRL_GET_SUP_CODE:
        // The codes lie apart in the two sensors' states, so they are gathered into one value
        // first, front before inverse.
        out.write(PerSensor<csast_support_code>{handle.state.sensors[AWB_CS_FRONT].support_code,
                                                handle.state.sensors[AWB_CS_INVERSE].support_code});
        return AssistResult::kDone;
    case CSAST_CTRL_GET_RESULT:
        return get_result(handle, out);
    case CSAST_CTRL_GET_DBG_INFO:
        get_debug_info(handle, out);
        return AssistResult::kDone;
    }
    // Reached only by an id without a case above, which csast_ctrl has already turned away through
    // sizes_of.
    return AssistResult::kBadArgument;
}

} // namespace

AssistResult csast_ctrl(uint32_t sensor_index, csast_ctrl_id_t id, ControlInput in, ControlOutput out)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    // The handle has to be found first, since its generation decides the sizes.
    const std::optional<ControlSizes> sizes = sizes_of(id, handle->second_generation());
    // An empty result must be ruled out before the branches below look into it.
    if (!sizes) {
        AWB_LOG_ALWAYS(handle->log(), "[%d][%s] Ctrl(%d) - Error ctrl_id\n", sensor_index, __func__, id);
    } else if (!sizes->in.accepts(in)) {
        AWB_LOG_ALWAYS(handle->log(),
                       "[%d][%s] Ctrl(%d) - Nullptr or size mismatch data_in(%p), data_in_size(%d, %d)\n", sensor_index,
                       __func__, id, in.data, in.size, sizes->in.max);
    } else if (!sizes->out.accepts(out)) {
        AWB_LOG_ALWAYS(handle->log(),
                       "[%d][%s] Ctrl(%d) - Nullptr or size mismatch data_out(%p), data_out_size(%d, %d)\n",
                       sensor_index, __func__, id, out.data, out.size, sizes->out.max);
    } else {
        return serve(*handle, id, in, out);
    }
    return AssistResult::kBadArgument;
}

} // namespace awb
