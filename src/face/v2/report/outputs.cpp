/*
 * Hands version 2's state to its readers without changing the handle. One function flattens the
 * smoothed and unsmoothed results into the report for the second generation. The other describes
 * the debug image, the face boxes and the grid of LUT points that apply at the current light
 * value. That grid is found by walking from a 3D table to its 2D tables and on to their curves,
 * where each pair of curves yields one point.
 */
#include "face/v2/report/outputs.h"

#include <optional>

#include "lut/lut_pool.h"

namespace awb {
namespace {

/// The values at a light value of two curves that share the keys of `leading`. Nothing where the pool lacks a point.
std::optional<awb_xy_t> values_at(int32_t lv, const LutCurve& leading, const LutCurve& other)
{
    // Finds the two keys around the light value, which needs keys in ascending order. With keys 0,
    // 50 and 100, a light value of 70 gives `above` 2 and so the points 1 and 2. At -5 both ends
    // are point 0, and at 120 both are point 2, so the curve is held flat outside its keys. An
    // empty curve has to leave early, because size() - 1 would wrap around.
    const std::span<const float> keys = leading.keys;
    if (keys.empty())
        return std::nullopt;
    const size_t above =
        std::ranges::find_if(keys, [=](float key) { return key > static_cast<float>(lv); }) - keys.begin();
    const size_t low = above == 0 ? 0 : above - 1;
    const size_t high = std::min(above, keys.size() - 1);
    // Only the leading curve's keys were searched, so the index still has to be checked against
    // the length of the other curve.
    if (high >= other.values.size())
        return std::nullopt;

    const auto value_of = [&](const LutCurve& curve) {
        const auto whole = saturate_cast<int32_t, float>;
        return awb_interp_linear(lv, whole(keys[low]), whole(keys[high]), whole(curve.values[low]),
                                 whole(curve.values[high]));
    };
    // The tools expect the second table's value first.
    return awb_xy_t{value_of(other), value_of(leading)};
}

void add_nodes(face_v2_dbg_nodes_t& nodes, const face_v2_handle_t& handle, float outer_key, const LutTable& first,
               const LutTable& second)
{
    const awb2_lut_set_t& set = handle.param.lut_pool->main;
    // Keys are taken from the first table alone, and entry i of the second is paired with it by
    // position. The loop ends at the shorter table or when the node array is full.
    for (size_t i = 0; i < std::min(first.keys.size(), second.keys.size()) && nodes.count < AWB_FACE_DBG_NODES; ++i) {
        const std::optional<awb_xy_t> values =
            values_at(handle.prop_info.lv, set.curve(first.first_record + i), set.curve(second.first_record + i));
        // A skipped entry uses no slot, so the nodes stay contiguous and `count` covers only
        // complete ones.
        if (!values)
            continue;
        nodes.key[nodes.count] = {saturate_cast<int32_t>(first.keys[i]), saturate_cast<int32_t>(outer_key)};
        // In the XY mode the two values already are the point. Otherwise they are gains, with
        // green fixed at AWB_GAIN_UNIT, and are converted to a point under the configured
        // rotation. The count goes up only here, after the key has been written to the same slot.
        nodes.point[nodes.count++] =
            handle.tuning().lut_out_mode == AWB_FACE_LUT_XY
                ? *values
                : awb_gain_to_xy(make_gain(values->x, AWB_GAIN_UNIT, values->y), handle.config.rotation);
    }
}

/// The grid of side 0's LUTs for any race. Their ids are taken for the numbers of 3D records.
face_v2_dbg_nodes_t lut_nodes(const face_v2_handle_t& handle)
{
    // Without a pool the grid has a count of 0, which a reader sees as no nodes.
    if (!handle.param.lut_pool)
        return {};
    const awb2_lut_set_t& set = handle.param.lut_pool->main;
    const LutTable first = set.table_3d(handle.tuning().lut_id_s0[0].first);
    const LutTable second = set.table_3d(handle.tuning().lut_id_s0[0].second);
    face_v2_dbg_nodes_t nodes{};
    // Record first_record + i of a 3D table is the number of a 2D table, whose own first_record
    // leads to the curves in the same way.
    for (size_t i = 0; i < std::min(first.keys.size(), second.keys.size()); ++i) {
        add_nodes(nodes, handle, first.keys[i], set.table_2d(first.first_record + i),
                  set.table_2d(second.first_record + i));
    }
    return nodes;
}

} // namespace

void face_awb_v2_get_result(const face_v2_handle_t& handle, face_result_t& out)
{
    out.is_detect = 1;
    out.status = handle.status;
    out.face_num = handle.face_num;
    // One report is written for each current face, and the remaining entries of `out.faces` keep
    // what the caller had there. Readers should go by `face_num`.
    std::ranges::transform(handle.faces(), out.faces.begin(), [](const face_v2_face_t& face) {
        return FaceReport{face.proc_type, face.proc_status, face.box_area,
                          face.blk_count, face.race_idx,    face.race_conf};
    });

    const face_v2_res_t& result = handle.res_cur;
    const SkinEstimate& estimate = result.estimate;
    // The casts keep the low 16 bits and do not saturate: 70000 would be reported as 4464.
    out.final_conf = static_cast<uint16_t>(result.final_conf);
    out.stat_conf = static_cast<uint16_t>(estimate.stat_conf);
    out.stable_conf = static_cast<uint16_t>(result.stable_conf);
    // The ratio reported here is the smoothed one, although the field's name does not say so.
    out.size_ratio = static_cast<uint16_t>(result.smooth_size_ratio.value);
    out.smooth_size_conf = static_cast<uint16_t>(result.smooth_size_conf.value);
    out.smooth_backlight_conf = static_cast<uint16_t>(result.smooth_backlight_conf.value);
    out.glevel = static_cast<uint16_t>(estimate.color.glevel);
    out.rg_ratio = static_cast<uint16_t>(estimate.color.rg_ratio);
    out.bg_ratio = static_cast<uint16_t>(estimate.color.bg_ratio);
    out.face_xy = estimate.face_xy;
    out.neut_xy = estimate.neut_xy;
    out.gain = estimate.gain;
    out.cct = result.cct;
    out.smooth_face_xy = result.smooth_face.value;
    out.smooth_neut_xy = result.smooth_neut;
    out.smooth_gain = result.smooth_gain.value;
    out.smooth_cct = result.smooth_cct;
    out.excl_map_valid = handle.excl_map_valid;
    out.excl_map = handle.excl_map;
    out.pd_conf = result.person.pd_conf;
}

void face_awb_v2_get_dbg_img_info(const face_v2_handle_t& handle, face_v2_dbg_img_t& out)
{
    // The valid flag in `out` is not cleared on this path, so a caller that tests it has to zero
    // it beforehand.
    if (!handle.dbg_img_valid)
        return;
    // The image pointer refers to the handle's own buffer, which the handle goes on owning, so it
    // must not be used after that buffer is released or resized. Assigning the whole structure
    // also resets the box and race entries past the last face.
    out = {.dbg_img_valid = 1,
           .face_num = static_cast<int32_t>(handle.face_num),
           .image = {handle.config.win_num_x, handle.config.win_num_y, face_buffer_bytes(handle.dbg_img),
                     handle.dbg_img.data()},
           .nodes = lut_nodes(handle)};
    for (uint32_t i = 0; i < handle.face_num; ++i) {
        const face_v2_face_t& face = handle.face[i];
        out.race_idx[i] = face.race_idx;
        out.boxes.first_column[i] = face.box.left;
        out.boxes.last_column[i] = face.box.right;
        out.boxes.first_row[i] = face.box.top;
        out.boxes.last_row[i] = face.box.bottom;
    }
}

} // namespace awb
