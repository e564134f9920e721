/*
 * Predicts a neutral for each listed face from the tuned references, then merges the faces into
 * one prediction in handle.ast.pred. Each face weighs the references by how near its colour lies
 * to their skin points, and a last pass lowers the faces whose neutrals stray from the rest. The
 * stages share handle.list, and each reads what the one before stored there. Faces are appended,
 * so the list must be empty on entry.
 */
#include "face/v1/assist/face_list.h"

#include <algorithm>
#include <array>
#include <span>

#include "face/v1/assist/prediction.h"

namespace awb {
namespace {

/// The faces that the statistics listed or, without a prediction per face, all of them as one.
void gather_faces(face_v1_handle_t& handle)
{
    FaceList& list = handle.list;
    if (handle.settings.ast.fd_map_en == 0) {
        list.faces.push_back({{.color = handle.stats.average.rgb, .xy = handle.ast.face_xy, .weight = 100}});
        return;
    }
    for (const faceast_face_t& listed : handle.stats.fd_map) {
        // The index is taken before the face is appended, so size() is the place it is about to
        // get. The strict comparison keeps the first of equals: weights 30, 50, 50 give main_idx
        // 1.
        if (listed.weight > list.faces.at_or_blank(list.main_idx).weight)
            list.main_idx = list.faces.size();
        list.faces.push_back({listed});
    }
}

awb_xy_t neutral_at_node(const face_ref_t& ref, int32_t node, const FaceFrameInfo& frame)
{
    if (ref.blend_mode != AWB_FACE_BLEND_OUTDOOR && ref.blend_mode != AWB_FACE_BLEND_IR)
        return ref.neutral_a[node];
    const int32_t cue = ref.blend_mode == AWB_FACE_BLEND_OUTDOOR ? frame.outdoor_prob : frame.ir_ratio;
    return awb_interp_xy(cue, ref.blend_range.low, ref.blend_range.high, ref.neutral_a[node], ref.neutral_b[node]);
}

awb_xy_t reference_neutral(const face_ref_t& ref, const FaceFrameInfo& frame)
{
    // The search sees just the first node_num nodes. The blend by cue is done at both nodes found,
    // and the light value then mixes the two results.
    const auto [lo, hi] = awb_bracket_sorted(frame.lv, std::span(ref.lv_node).first(ref.node_num));
    return awb_interp_xy(frame.lv, ref.lv_node[lo], ref.lv_node[hi], neutral_at_node(ref, lo, frame),
                         neutral_at_node(ref, hi, frame));
}

/// The surer the detector is of the race, the nearer to that race's own point.
awb_xy_t reference_skin(const FaceSettings& settings, const face_ref_t& ref, const faceast_face_t& listed)
{
    // This has to come before the lines below, where the race is an index into two tables.
    if (!settings.per_face_mode() || listed.race == AWB_FACE_RACE_NONE)
        return ref.face_xy;
    const awb_bounds_t range = settings.ast.race_cv_range[listed.race];
    return awb_interp_xy(listed.race_cv, range.low, range.high, ref.face_xy, ref.race_xy[listed.race]);
}

void weigh_references(const awb_faceast_Param& ast, std::span<const awb_xy_t> skin, FaceListEntry& entry)
{
    // With no references there is no nearest one to take. The weights stay 0, the mixture comes
    // out empty, and the face gets kFailedFacePrediction.
    if (skin.empty())
        return;
    // The floor keeps a very near reference from taking everything, and being at least 1 it keeps
    // the divisors in weigh_by_distance above zero. With a minimum of 20, a point 12 away (144 <
    // 400) counts as 20 away.
    const int32_t least = std::max<int32_t>(ast.ast_min_ref_dist, 1);
    ShortList<SkinDistance, AWB_FACE_REF_ENTRIES> distances;
    for (const awb_xy_t point : skin) {
        const SkinDistance distance = skin_distance(entry.xy, point);
        distances.push_back(distance.squared < least * least ? SkinDistance{least, least * least} : distance);
    }
    const SkinDistance nearest = *std::ranges::min_element(distances, {}, &SkinDistance::plain);
    // The fade follows the nearest distance itself, not the lights' tolerances: with the nearest
    // at 20, a reference is unfaded up to 40 and has no weight from 50 on.
    weigh_by_distance(ast, {distances.begin(), distances.end()}, nearest, nearest.plain,
                      std::span(entry.ref_wei).first(skin.size()));
}

void predict_for_face(const face_v1_handle_t& handle, FaceListEntry& entry)
{
    const auto& refs = handle.settings.refs;
    ShortList<awb_xy_t, AWB_FACE_REF_ENTRIES> skin;
    for (const face_ref_t& ref : refs)
        skin.push_back(reference_skin(handle.settings, ref, entry));
    weigh_references(handle.settings.ast, {skin.begin(), skin.end()}, entry);

    SkinMixture mixture;
    // skin, ref_wei and ref_neut_xy follow the order of refs, so one index serves them all.
    for (int32_t index = 0; index < refs.size(); ++index)
        mixture.add(std::max(entry.ref_wei[index], 0), skin[index], handle.list.ref_neut_xy[index], refs[index].tol);
    entry.pred = mixture.predict(handle, entry.xy, entry.color.g).value_or(kFailedFacePrediction);
}

PairMean<awb_xy_t> mean_neutral(const FaceList& list)
{
    PairMean<awb_xy_t> mean;
    for (const FaceListEntry& entry : list.faces)
        mean.add(entry.pred.neut, entry.weight);
    return mean;
}

int32_t neutral_distance(const FaceListEntry& entry, awb_xy_t mean)
{
    return static_cast<int32_t>(awb_dist_approx(entry.pred.neut, mean));
}

/// With the outlier switch on, drops the faces far from the mean neutral and lowers those still far from the new one.
void weigh_faces(const FaceSettings& settings, FaceList& list)
{
    const awb_face_ramp_t trust{settings.common.ast_outlier_full, settings.common.ast_outlier_zero, 100, 0};
    const awb_xy_t first_mean = mean_neutral(list).value();
    for (FaceListEntry& entry : list.faces) {
        // A stray face pulls the mean towards itself, so it goes before the mean that counts is
        // formed. With equal weights and neutrals at x = 0, 0, 0 and 400, the first mean is 100;
        // the last face is about 300 away, is dropped if ast_outlier_zero is 200, and the second
        // mean is 0.
        if (settings.size_reduce_en && neutral_distance(entry, first_mean) >= trust.x1)
            entry.weight = 0;
    }

    list.avg_xy = mean_neutral(list).value();
    for (FaceListEntry& entry : list.faces) {
        const int32_t distance = settings.size_reduce_en ? neutral_distance(entry, list.avg_xy) : 0;
        // Weight times percent, left undivided because the means need relative weights alone: 40
        // at half trust gives 2000.
        entry.face_wei = distance < trust.x1 ? entry.weight * ramp_at(trust, distance) : 0;
    }
}

/// The shift and the multipliers stay those of the prediction from the lights.
bool combine_predictions(face_v1_handle_t& handle)
{
    ScalarMean g;
    ScalarMean tol;
    PairMean<awb_xy_t> target;
    PairMean<awb_xy_t> neutral;
    for (const FaceListEntry& entry : handle.list.faces) {
        g.add(entry.pred.rgb.g, entry.face_wei);
        tol.add(entry.pred.tol, entry.face_wei);
        target.add(entry.pred.target, entry.face_wei);
        neutral.add(entry.pred.neut, entry.face_wei);
    }
    // No face has any weight left. pred is still untouched here, so a failure leaves the
    // prediction from the lights whole.
    if (neutral.weight() == 0)
        return false;

    faceast_pred_t& pred = handle.ast.pred;
    pred.tol = tol.value();
    pred.target = target.value();
    pred.neut = neutral.value();
    derive_from_neutral(handle, g.value(), pred);
    return true;
}

void log_list(const face_v1_handle_t& handle)
{
    AWB_LOG(handle.log, "[FaceAst-Target-List] FinalNeutXY(%d, %d)\n", handle.ast.pred.neut.x, handle.ast.pred.neut.y);
    for (const FaceListEntry& entry : handle.list.faces) {
        const auto& w = entry.ref_wei;
        AWB_LOG(handle.log,
                "[FaceAst-Target-List] MgrFaceIdx(%d), Race(%d), RaceCV(%d), FaceWei(%d), FaceXY(%d, %d), "
                "PredNeuXY(%d, %d), RefWei0(%d), RefWei1(%d), RefWei2(%d), RefWei3(%d), RefWei4(%d), RefWei5(%d), "
                "RefWei6(%d), RefWe7(%d), RefWei8(%d), RefWei9(%d), RefWei10(%d), RefWei11(%d), RefWei12(%d), "
                "RefWei13(%d), RefWei14(%d), RefWe15(%d)\n",
                entry.mgr_face_idx, entry.race, entry.race_cv, entry.face_wei, entry.xy.x, entry.xy.y,
                entry.pred.neut.x, entry.pred.neut.y, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10],
                w[11], w[12], w[13], w[14], w[15]);
    }
}

} // namespace

bool predict_from_face_list(face_v1_handle_t& handle)
{
    FaceList& list = handle.list;
    gather_faces(handle);
    if (list.faces.empty())
        return true;

    // These depend on the frame and not on the face, so they are worked out once, before
    // predict_for_face reads them.
    std::ranges::transform(handle.settings.refs, list.ref_neut_xy.begin(),
                           [&](const face_ref_t& ref) { return reference_neutral(ref, handle.frame); });
    for (FaceListEntry& entry : list.faces)
        predict_for_face(handle, entry);
    weigh_faces(handle.settings, list);
    if (!combine_predictions(handle)) {
        AWB_LOG(handle.log, "[FaceAst-Target-List] Get weighted predict data error!\n");
        return false;
    }
    if (handle.log.level == 1)
        log_list(handle);
    return true;
}

} // namespace awb
