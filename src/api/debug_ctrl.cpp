/*
 * Answers the requests of debugging tools about one sensor: the chromaticity points of the last
 * results, face and map data, and the input of a temporal simulation. serve_debug_request finds
 * the instance, logs the call and passes it to one helper per request. Size checks are made in the
 * helpers or behind them, since no table does it here. Much of the data belongs to parts that an
 * instance may lack, such as gen1, gen2 or the map assist, so the helpers test for a part before
 * they read it.
 */
#include "api/debug_ctrl.h"

#include <algorithm>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "chroma_eq/debug.h"
#include "face/face.h"
#include "gen1/state.h"
#include "gen2/state.h"
#include "instance/slot.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// A tool matches each image that it asked for to a line, and asks for a few. Beyond those the same line again tells
/// nothing that its count does not, and each is a write to the system log: a count from the host could hold the call
/// for minutes.
constexpr int32_t kImagesLoggedOneByOne = 16;

// For a count of 20 this writes 16 single lines and one that says 4 more. A count of zero or below
// is clamped to 0 and writes nothing.
void log_refused_images(const awb_inst_t& inst, int32_t count)
{
    const int32_t one_by_one = std::clamp(count, 0, kImagesLoggedOneByOne);
    for (int32_t image = 0; image < one_by_one; ++image)
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_DBG_IMG] Unsupport mode! err_code(0x%X)\n", inst.sensor_index,
                E_LIBAWB_UNSUPPORT);
    if (count > one_by_one)
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_DBG_IMG] %d more asked for, each unsupported\n", inst.sensor_index,
                count - one_by_one);
}

// No image is ever delivered. A well-formed request for at least one is answered with
// E_LIBAWB_UNSUPPORT, and one for none succeeds because there was nothing to refuse.
awb_result_t get_image(const awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    if (!kExactly<awb_dbg_image_req_t>.accepts(in)) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_GET_IMAGE] output size incorrect %d\n", inst.sensor_index, out.size);
        return E_LIBAWB_INVALID_PARAM;
    }
    const int32_t count = in.as<awb_dbg_image_req_t>().count;
    log_refused_images(inst, count);
    return count < 1 ? AWB_OK : E_LIBAWB_UNSUPPORT;
}

// Hands out the address of the map assist's debug data and not a copy, hence the check for the
// size of a pointer. The host sees later changes to that data through it.
awb_result_t get_ma_dbg(const awb_inst_t& inst, ControlOutput out)
{
    if (!kExactly<const awb_ma_debug_t*>.accepts(out)) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_GET_MA_DBG] onput size incorrect\n", inst.sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }
    const awb_ma_debug_t* debug = moonast_get_debug(inst.sensor_index);
    // Written before the null test, so that on E_LIBAWB_NULL_POINTER the host's variable holds
    // null and not an old address.
    out.write(debug);
    return debug ? AWB_OK : E_LIBAWB_NULL_POINTER;
}

// Brings the target gain to the plane of the other points: first the StatCal factor, then the
// normalization within the chip's unit and maximum, and last the conversion with the instance's
// rotation.
awb_xy_t target_point(const awb_inst_t& inst)
{
    const awb_chip_Param& chip = inst.tuning.chip;
    const awb_gain_t target = awb_gain_mul(inst.gains.target, inst.common.StatCal);
    return awb_gain_to_xy(awb_gain_norm_min(target, chip.gain_unit, chip.gain_max), inst.rotation());
}

/// Of the condition that the debug information shows in `slot`.
awb_xy_t extra_color_point(const awb_inst_t& inst, int32_t slot)
{
    // Slots are filled from the front, so the ones from count on hold nothing current. Those, and
    // an instance without gen1, give the zero point.
    if (!inst.modules.gen1)
        return {};
    const awb1_dbg_extra_colors_t& shown = inst.debug.info.gen1.extra_colors;
    if (slot >= shown.count)
        return {};
    // Two lookups: the slot names a condition, and the condition indexes the results. With
    // condition 3 in slot 0, the point of results[3] is returned for slot 0.
    return inst.modules.gen1->extra_colors.results[shown.weighted[slot].condition].fused.point;
}

// Gathers points from the light statistics, the target, the assists, the face and the extra
// colors, so that a tool can draw them in one plot.
awb_result_t get_avg_xryr_point(const awb_inst_t& inst, ControlOutput out)
{
    const uint32_t sensor_index = inst.sensor_index;
    if (!kExactly<awb_avg_xryr_point_t>.accepts(out)) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT] output size incorrect\n", sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }
    // Viewed in place. The map assist and color sensor points are assigned only if those parts
    // exist and otherwise keep the host's values, so a host that wants to notice their absence
    // should preset them. The face and extra color points are always written, as zero if need be.
    auto& points = out.as<awb_avg_xryr_point_t>();
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        points.light[light] = inst.light_stats.lights[light].xy;
    points.target = target_point(inst);
    if (const awb_ma_debug_t* map = moonast_get_debug(sensor_index))
        points.map_assist = map->mean_point;
    // The handle is tested first because the state is returned by reference or value, with no way
    // to report a missing sensor. Only the front sensor's point is used.
    if (csast_get_handle(sensor_index))
        points.color_sensor = csast_get_state(sensor_index).sensors[AWB_CS_FRONT].point;
    points.face = inst.modules.gen1 ? inst.modules.gen1->modules.face.result.neut_xy : awb_xy_t{};
    for (int32_t slot = 0; slot < AWB_DBG_EXTRA_COLOR_SLOTS; ++slot)
        points.extra_color[slot] = extra_color_point(inst, slot);
    return AWB_OK;
}

// A missing output buffer counts as success with nothing done. Otherwise the face module gets the
// output with its size, and whatever it reports other than kFaceOk reaches the host as
// E_LIBAWB_INVALID_PARAM.
awb_result_t get_face_dbg_info(const awb_inst_t& inst, ControlOutput out)
{
    if (!out.data)
        return AWB_OK;
    return face_ctrl(inst.sensor_index, FACE_CTRL_GET_DBG_IMG_INFO, {}, out) == kFaceOk ? AWB_OK
                                                                                        : E_LIBAWB_INVALID_PARAM;
}

/// Writes only the entries that are in use.
void repack(const face_v2_dbg_img_t& image, awb_face2_dbg_info_t& out)
{
    out.dbg_img_valid = image.dbg_img_valid;
    // Limited to the entries the arrays have, and the loop below runs to this limited number. If
    // the face module reported more faces than AWB_MAX_FACES, only the first AWB_MAX_FACES would
    // be passed on.
    out.face_num = std::min<int32_t>(image.face_num, AWB_MAX_FACES);
    for (int32_t face = 0; face < out.face_num; ++face) {
        out.boxes.first_column[face] = image.boxes.first_column[face];
        out.boxes.last_column[face] = image.boxes.last_column[face];
        out.boxes.first_row[face] = image.boxes.first_row[face];
        out.boxes.last_row[face] = image.boxes.last_row[face];
        out.race_idx[face] = image.race_idx[face];
    }
    out.image = image.image;
    out.nodes.count = image.nodes.count;
    // Bounded by AWB_FACE_DBG_NODES as well as by the count, so the copy stays inside both arrays.
    // Keys and points share an index and have to be copied together.
    for (int32_t node = 0; node < std::min<int32_t>(image.nodes.count, AWB_FACE_DBG_NODES); ++node) {
        out.nodes.key[node] = image.nodes.key[node];
        out.nodes.point[node] = image.nodes.point[node];
    }
}

awb_result_t get_face2_dbg_info(const awb_inst_t& inst, ControlOutput out)
{
    if (!kExactly<awb_face2_dbg_info_t>.accepts(out)) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO] output size incorrect\n", inst.sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }
    // Zeroed first because the result of the call below is not looked at. If the face module
    // writes nothing, repack passes on zero faces and zero nodes, and the host still gets AWB_OK.
    face_v2_dbg_img_t image{};
    face_ctrl(inst.sensor_index, FACE_CTRL_GET_DBG_IMG_INFO, {}, output_of(image));
    repack(image, out.as<awb_face2_dbg_info_t>());
    return AWB_OK;
}

// Feeds a recorded history to the gen2 part in place of live input. It needs both a record and a
// gen2 part, and the log tells which one was missing, since the error code is the same.
awb_result_t set_tempo_sim_info(awb_inst_t& inst, ControlInput in)
{
    if (!in.data) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO] input is nullptr\n", inst.sensor_index);
        return E_LIBAWB_NULL_POINTER;
    }
    if (!inst.modules.gen2) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO] gen2 handler is nullptr\n", inst.sensor_index);
        return E_LIBAWB_NULL_POINTER;
    }
    // No size is refused: members beyond the end of a short record read as zero. A record that
    // ends before apply_stat_cal therefore has its gain used as it is.
    const auto history = in.zero_extended<awb_tempo_sim_info_t>();
    // With apply_stat_cal set, the gain is multiplied by the instance's StatCal, as target_point
    // does. Without it the gain must already include that factor. The queue positions pass through
    // unchecked.
    const NrpSimInput input{.gain =
                                history.apply_stat_cal ? awb_gain_mul(history.gain, inst.common.StatCal) : history.gain,
                            .light_value = history.light_value,
                            .head = history.queue_head,
                            .tail = history.queue_tail};
    nrp_ctrl(inst.modules.gen2->nrp, NRP_CTRL_SET_SIM_INPUT, input_of(input), {});
    return AWB_OK;
}

} // namespace

// The simulation flag is set ahead of the instance lookup, and only its lowest bit counts, so 3
// switches it on and 2 off. Sent before a create, the request takes effect and still returns
// E_LIBAWB_INVALID_INSTANCE, so a host must not read that answer as a failure to set the flag.
awb_result_t serve_debug_request(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out)
{
    // A create looks at the flag, so a simulation sets it before there is an instance.
    if (id == AWB_ALGO_DBG_CTRL_SET_SIM_MODE && kExactly<uint8_t>.accepts(in))
        awb_set_is_sim(in.as<uint8_t>() & 1);

    // Everything below uses the instance, including the log. An unknown sensor is therefore
    // refused without a line.
    awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_INVALID_INSTANCE;
    AWB_LOG(inst->log, "[%d][%s] Ctrl(%d), in_sz(%d), out_sz(%d)\n", sensor_index, "awb_algo_dbg_ctrl", id, in.size,
            out.size);

    // Helpers that take only `out` have no use for the input, and the other way round. A new
    // request needs a case here and its own size check in its helper.
    switch (id) {
    case AWB_ALGO_DBG_CTRL_GET_IMAGE:
        return get_image(*inst, in, out);
    case AWB_ALGO_DBG_CTRL_GET_MA_DBG:
        return get_ma_dbg(*inst, out);
    case AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT:
        return get_avg_xryr_point(*inst, out);
    case AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO:
        return get_face_dbg_info(*inst, out);
    case AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO:
        return get_face2_dbg_info(*inst, out);
    case AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO:
        return set_tempo_sim_info(*inst, in);
    // The work was done above, so only the answer is left. An input of the wrong size also ends
    // here with AWB_OK, but with the flag unchanged.
    case AWB_ALGO_DBG_CTRL_SET_SIM_MODE:
        return AWB_OK;
    default:
        AWB_LOG(inst->log, "[%d]Not supported debug-ctrl enum (%d)\n", sensor_index, id);
        return E_LIBAWB_INVALID_PARAM;
    }
}

} // namespace awb
