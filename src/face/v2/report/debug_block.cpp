/*
 * Packs version 2's state for one frame into blocks of 16-bit words, then copies those words into
 * the debug fields. The work is split in two: the build step reads the live handle and stores its
 * words in the handle, and the backup step reads only that stored block. A backup therefore shows
 * the frame that was last built, even if the handle has moved on since. The order of the words in
 * each entry is the format that a reader of the debug data relies on, so words cannot be swapped
 * without changing the reader too.
 */
#include "face/v2/report/debug_block.h"

#include "face/v2/handle.h"
#include "lut/debug_block.h"

namespace awb {
namespace {

auto summary_entry(const face_v2_handle_t& handle)
{
    const face_v2_res_t& result = handle.res_cur;
    const SkinEstimate& estimate = result.estimate;
    return words16(handle.prop_info.ir_ratio, handle.prop_info.outdoor_prob, handle.face_num, estimate.face_xy.x,
                   estimate.face_xy.y, estimate.neut_xy.x, estimate.neut_xy.y, estimate.gain.r, estimate.gain.b,
                   result.size_ratio, result.stable_score, estimate.stat_conf, result.size_conf, result.stable_conf,
                   result.final_conf, uint32_t{handle.status}, result.gain_diff, result.conf_diff);
}

auto detection_entry(const face_fd_face_t& face)
{
    return words16(face.area.left, face.area.right, face.area.top, face.area.bottom, face.landmark_rop,
                   face.landmark_rip, 0, face.face_attr, face.race_confidence(), face.race_idx);
}

// The four landmarks are bound in the order of the array, but the nose is written before the
// mouth. The count comes to 1 + 8 + 8 + 2 + 4 = 23 words, which is the entry's declared length.
auto landmark_entry(const face_fd_face_t& face)
{
    const auto& [left, right, mouth, nose] = face.landmark;
    return words16(face.landmark_cv, left.x1, left.y1, left.x2, left.y2, left.further_points[0], left.further_points[1],
                   left.further_points[2], left.further_points[3], right.x1, right.y1, right.x2, right.y2,
                   right.further_points[0], right.further_points[1], right.further_points[2], right.further_points[3],
                   nose.x1, nose.y1, mouth.x1, mouth.y1, mouth.x2, mouth.y2);
}

auto result_entry(const face_v2_face_t& face)
{
    return words16(face.group_idx, int32_t{face.proc_type}, int32_t{face.proc_status}, face.color.glevel,
                   face.color.rg_ratio, face.color.bg_ratio, face.face_xy.x, face.face_xy.y, face.blk_ratio_inv,
                   face.variance, face.size_ratio, face.stat_conf, face.aifa_conf, face.final_weight);
}

auto node_entries(const FaceLutNodes& nodes)
{
    std::array<face_dbg_block_t::Node, std::tuple_size_v<FaceLutNodes>> entries;
    // A weight of 1 is stored as kFaceUnit. It saturates to 32 bits first, and the cast to 16 bits
    // then keeps the low half.
    std::ranges::transform(nodes, entries.begin(), [](const FaceLutNode& node) {
        return face_dbg_block_t::Node{words16(node.key.x, node.key.y),
                                      static_cast<uint16_t>(saturate_cast<int32_t>(node.weight * kFaceUnit))};
    });
    return entries;
}

face_dbg_block_t::Group group_entry(const face_v2_group_t& group)
{
    const SkinEstimate& estimate = group.estimate;
    const auto& [side_0, side_1] = group.lut_eval.sides;
    // The closing 0 fills the tenth word, so that the list matches the declared length. The nodes
    // follow as side 0 for any race, side 0 for the group's race, then side 1 in the same order.
    return {words16(group.race_idx, group.race_conf, estimate.face_xy.x, estimate.face_xy.y, estimate.neut_xy.x,
                    estimate.neut_xy.y, group.size_sum, estimate.stat_conf, group.final_weight.value, 0),
            {node_entries(side_0.base_nodes), node_entries(side_0.race_nodes), node_entries(side_1.base_nodes),
             node_entries(side_1.race_nodes)}};
}

face_dbg_block_t::Person person_entry(const face_v2_handle_t& handle)
{
    const face_v2_pd_state_t& state = handle.pd_state;
    const awb_person_list_t& list = handle.aifa_info.det;
    const PersonConfidence& conf = handle.res_cur.person;
    // kNobody is -1 and must not index the list, so a frame without a main person reports an empty
    // rectangle.
    const awb_face_rect_t area = state.person_idx == kNobody ? awb_face_rect_t{} : list.person[state.person_idx].area;
    const auto [left, right, top, bottom, size] =
        words16(area.left, area.right, area.top, area.bottom, state.person_size);
    // The signed cast keeps kNobody as -1 for the person, while the unsigned cast turns a kNobody
    // face index into 255.
    return {{static_cast<uint8_t>(state.pd_flag), static_cast<uint8_t>(list.count),
             static_cast<int8_t>(state.person_idx), static_cast<uint8_t>(state.max_face_idx), left, right, top, bottom,
             size},
            words16(state.max_face_size, conf.person_conf, conf.smooth_person_conf, conf.face_conf,
                    conf.smooth_face_conf, conf.pd_conf)};
}

template <typename Entry>
void put_entry(awb2_dbg_info_desc_t& fields, DbgField field, const std::optional<Entry>& entry)
{
    // An absent entry is put as zeros first and cleared afterwards. In the reverse order the put
    // would make the field look filled again.
    fields.put(field, entry.value_or(Entry{}));
    if (!entry)
        fields.clear(field);
}

template <typename Entries>
void put_entries(awb2_dbg_info_desc_t& fields, DbgField first, const Entries& entries)
{
    // Slot i belongs to the i-th field after the first, so an empty slot clears its own field and
    // later entries do not move up.
    for (size_t i = 0; i < entries.size(); ++i)
        put_entry(fields, nth_field(first, i), entries[i]);
}

} // namespace

void face_awb_v2_build_dbg_block(face_v2_handle_t& handle)
{
    // Assigning a whole new block also empties each optional entry, so no face or group of an
    // earlier frame survives into this one.
    face_dbg_block_t& block = handle.dbg_block = {.summary = summary_entry(handle), .person = person_entry(handle)};
    for (uint32_t i = 0; i < handle.face_num; ++i) {
        if (i < block.detections.size())
            block.detections[i] = detection_entry(handle.fd_info.face[i]);
        // Landmarks and results have the same capacity, so one check covers both. Faces beyond a
        // capacity are dropped here, while the summary still gives the full face count.
        if (i < block.results.size()) {
            block.landmarks[i] = landmark_entry(handle.fd_info.face[i]);
            block.results[i] = result_entry(handle.face[i]);
        }
    }
    for (size_t i = 0; i < block.groups.size(); ++i) {
        // A group that is only fading, with no face in this frame, stays absent although its
        // estimate is still kept in the handle.
        if (handle.grp_cur[i].count > 0)
            block.groups[i] = group_entry(handle.grp_cur[i]);
    }
}

void face_awb_v2_backup_dbg_info(const face_v2_handle_t& handle, awb2_dbg_info_desc_t& fields)
{
    const face_dbg_block_t& block = handle.dbg_block;
    fields.put(kDbgFaceSummary, block.summary);
    put_entries(fields, kDbgFaceBoxes, block.detections);
    put_entries(fields, kDbgFaceLandmarks, block.landmarks);
    put_entries(fields, kDbgFaceGroups, block.groups);
    put_entries(fields, kDbgFaceResults, block.results);
    // Each build fills the person entry, even when nobody was chosen. It is absent only before the
    // first build.
    put_entry(fields, kDbgFacePerson, block.person);
}

} // namespace awb
