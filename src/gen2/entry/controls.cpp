/*
 * Answers the control calls for a second generation instance from a table that pairs ids with
 * handlers. Enable requests and the notice of new faces are left as marks in the submodules' input
 * instead of being acted on here, though the map assist's switch also goes to moonast at once.
 * Custom properties are written straight to the property store, and the face white balance runs
 * within the call. Ids that need nothing more get a handler that does nothing.
 */
#include "gen2/entry/controls.h"

#include "assists/map/map_assist.h"
#include "chroma_eq/control_ids.h"
#include "core/life_cycle/controls.h"
#include "gen2/state.h"
#include "gen2/submodules/framework.h"

namespace awb {
namespace {

// The working block must exist by now, as modules.gen2 is dereferenced here.
awb2_subm_input_t& pending(awb_inst_t& inst)
{
    return inst.modules.gen2->modules.input;
}

/// For a request that the common handler has done all the work of.
void acknowledge(awb_inst_t&) {}

void mark_faces_new(awb_inst_t& inst)
{
    pending(inst).fd_is_new = true;
}

// The member pointer picks the field, so one body serves the sun, map, colour sensor and AIFA
// requests. A value of 2 enables just as 1 does, and kNone cannot be set this way.
template <EnableRequest awb2_subm_input_t::*kRequest>
void request(awb_inst_t& inst, uint32_t enable)
{
    pending(inst).*kRequest = enable != 0 ? EnableRequest::kEnable : EnableRequest::kDisable;
}

awb_result_t set_ma_enable(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    // The size is tested before the pointer, so an empty call with a null pointer withdraws the
    // request and is no error. moonast keeps its last setting on this path.
    if (in.size == 0) {
        pending(inst).map_request = EnableRequest::kNone;
        return AWB_OK;
    }
    if (!in.data)
        return E_LIBAWB_INVALID_PARAM;
    const auto enable = in.zero_extended<uint32_t>();
    request<&awb2_subm_input_t::map_request>(inst, enable);
    moonast_set_enable(inst.sensor_index, enable != 0);
    return AWB_OK;
}

/// The common handler has installed the functions that are given. Here a missing one brings the default back.
awb_result_t set_external_functions(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    // The check has to come before the cast below. An input that fails it changes nothing and
    // still yields AWB_OK.
    if (!kAtLeast<awb_algo_ext_func_t>.accepts(in))
        return AWB_OK;
    const auto& functions = in.as<awb_algo_ext_func_t>();
    inst.ext.property_get = functions.property_get ? functions.property_get : awb_default_property_get;
    // Set ahead of the message below, which therefore already goes out through the new printer.
    inst.log.print = functions.print ? functions.print : awb_default_print;
    AWB_LOG(inst.log, "[AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION] Print function success\n");
    return AWB_OK;
}

awb_result_t set_custom_prop(awb_inst_t& inst, const awb_custom_prop_info_t& info)
{
    // The bound keeps the sum below inside the custom properties: index 0 is AWB2_PROP_CUSTOM
    // itself, and the last index is AWB2_PROP_CUSTOM_NUM - 1.
    if (info.index >= AWB2_PROP_CUSTOM_NUM) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO] input index is not in range. IN:%d, range:[0,%d]\n",
                inst.sensor_index, info.index, AWB2_PROP_CUSTOM_NUM - 1);
        return E_LIBAWB_INVALID_PARAM;
    }
    awb2_prop_store_t& props = inst.modules.gen2->common.props;
    const auto id = static_cast<awb2_prop_id_t>(AWB2_PROP_CUSTOM + info.index);
    // For an invalid entry info.value is ignored. Otherwise the value is stored before the
    // property is marked valid.
    if (info.valid == 0) {
        awb2_prop_set_invalid(props, id);
    } else {
        awb2_prop_set_value(props, id, info.value);
        awb2_prop_set_valid(props, id);
    }
    return AWB_OK;
}

awb_result_t run_face_wb(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    AWB_LOG(inst.log, "[%d][CustFaceAWB] Run Cust Face AWB Start\n", inst.sensor_index);
    // Both sizes must match before the estimate runs, because its result is written to the
    // caller's buffer. On a mismatch the output is left alone and only the log tells, as the
    // return value is AWB_OK either way.
    if (kExactly<uint32_t>.accepts(in) && kExactly<face_cust_result_t>.accepts(out)) {
        const face_cust_result_t face = awb2_cust_face_awb_run(inst);
        out.write(face);
        AWB_LOG(inst.log,
                "[%d][CustFaceAWB] Face size ratio (%f), face rgb (%d, %d, %d), stat conf (%f), stable conf (%f), "
                "gain (%d, %d, %d), cct (%d)\n",
                inst.sensor_index, face.size_ratio, face.face_r, face.face_g, face.face_b, face.stat_conf,
                face.stable_conf, AWB_RGB(face.gain), face.cct);
    } else {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_RUN_FACE_WB] Input or output incorrect, in(%p, %d), out(%p, %d)\n",
                inst.sensor_index, in.data, in.size, out.data, out.size);
    }
    AWB_LOG(inst.log, "[%d][CustFaceAWB] Run Cust Face AWB End\n", inst.sensor_index);
    return AWB_OK;
}

// The custom property row carries its own size rule and refusal message, so its handler needs no
// size check. Handlers listed without an adaptor look at the raw input and output themselves.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_FD_AREA, action<mark_faces_new>},
    {AWB_ALGO_CTRL_SET_SA_ENABLE, setter<request<&awb2_subm_input_t::sun_request>>},
    {AWB_ALGO_CTRL_SET_SA_INFO, action<acknowledge>},
    {AWB_ALGO_CTRL_SET_MA_ENABLE, set_ma_enable},
    {AWB_ALGO_CTRL_SET_MA_INFO, action<acknowledge>},
    {AWB_ALGO_CTRL_FREE_WORKING_BUF, action<acknowledge>},
    {AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, set_external_functions},
    {AWB_ALGO_CTRL_SET_CS_ENABLE, setter<request<&awb2_subm_input_t::color_sensor_request>>},
    {AWB_ALGO_CTRL_SET_CS_INFO, action<acknowledge>},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, action<awb2_hand_over_aifa_info>},
    {AWB_ALGO_CTRL_SET_AIFA_ENABLE, setter<request<&awb2_subm_input_t::aifa_request>>},
    {AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, setter<set_custom_prop>, kExactly<awb_custom_prop_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO] input size incorrect. IN:%d\n", sensor_index, in.size)},
    {AWB_ALGO_CTRL_RUN_FACE_WB, run_face_wb},
};

} // namespace

awb_result_t awb2_algo_ctrl(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out)
{
    return serve_generation_control(slot, kControls, "gen2", id, in, out);
}

} // namespace awb
