/*
 * Compares the face's point and its predicted neutral with the mean of remembered frames, and
 * picks what to hold should the face go. check_face_stability sets the status and the counters,
 * and remember_face_frame relies on both to decide whether the frame joins the history. So the
 * check comes first in a frame, after the prediction; the other way round, a frame could be
 * compared with a mean that already holds it.
 */
#include "face/v1/assist/stability.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>

namespace awb {
namespace {

constexpr int32_t kFramesToJudgeBy = 4;
constexpr int32_t kFramesToHoldTheMeanOf = 5;
constexpr awb_bounds_t kSteadyLimits{40, 120};

faceast_tmp_entry_t mean_entry(std::span<const faceast_tmp_entry_t> entries)
{
    PairMean<awb_xy_t> face_xy;
    PairMean<awb_xy_t> neut_xy;
    awb_gain_t gain_sum{};
    ScalarMean tol;
    for (const faceast_tmp_entry_t& entry : entries) {
        face_xy.add(entry.face_xy);
        neut_xy.add(entry.neut_xy);
        gain_sum = per_channel(gain_sum, entry.gain, std::plus{});
        tol.add(entry.tol);
    }
    const awb_gain_t gain = per_channel(gain_sum, [&](int32_t sum) { return rescaled(sum, 1, std::ssize(entries)); });
    return {face_xy.value(), neut_xy.value(), gain, tol.value()};
}

bool is_near(awb_xy_t a, awb_xy_t b, int32_t limit)
{
    return std::abs(a.x - b.x) <= limit && std::abs(a.y - b.y) <= limit;
}

bool matches_history(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    // The mean is stored as well as compared, because entry_to_hold may hand it out later in the
    // frame.
    const faceast_tmp_entry_t& mean = ast.stability.average = mean_entry(ast.stability.history.slots());
    const int32_t amplifier = handle.settings.ast_tol_amp;
    // The amplifier counts in 1/128. At 256, a mean tolerance of 30 gives 60, while 10 gives 20
    // and is raised to 40, and 80 gives 160 and is cut to 120.
    const int32_t limit = std::clamp((amplifier * mean.tol) >> 7, kSteadyLimits.low, kSteadyLimits.high);
    if (is_near(ast.face_xy, mean.face_xy, limit) && is_near(ast.pred.neut, mean.neut_xy, limit))
        return true;
    AWB_LOG(handle.log,
            "[%d][FastStableChk] FaceXY or NeutralXY unstable, OriTOL,%d, AMP,%d, TOL,%dFaceXY,%d,%d, Avg,%d,%d, "
            "NeutralXY,%d,%d, Avg,%d,%d \n",
            handle.sensor_idx, mean.tol, amplifier, limit, ast.face_xy.x, ast.face_xy.y, mean.face_xy.x, mean.face_xy.y,
            ast.pred.neut.x, ast.pred.neut.y, mean.neut_xy.x, mean.neut_xy.y);
    return false;
}

/// The status bits that speak against a video frame.
int32_t find_doubts(face_v1_handle_t& handle)
{
    FaceStabilityState& stability = handle.ast.stability;
    // delay_cnt goes back to 0 in a stable frame alone, so a face that flickers runs out of this
    // grace. With ast_stable_tol at 3, four appearances count as new and the fifth does not.
    const bool just_appeared =
        !handle.ast.prev.face_detect && stability.delay_cnt <= handle.settings.ast.ast_stable_tol;
    // A new face is compared whatever the length of the history; any other needs four frames, and
    // with fewer it counts as unsteady without a comparison, which leaves the stored mean as it
    // was.
    const bool steady = (just_appeared || stability.history.size() >= kFramesToJudgeBy) && matches_history(handle);
    stability.delay_cnt += just_appeared ? 1 : 0;
    stability.unstable_cnt += steady ? 0 : 1;
    // Both bits can be set at once. A new face is in doubt even when its colour matches.
    return (just_appeared ? kFaceJustAppeared : 0) | (steady ? 0 : kFaceColorUnstable);
}

faceast_tmp_entry_t entry_to_hold(const face_v1_handle_t& handle, const faceast_tmp_entry_t& current)
{
    const FaceStabilityState& stability = handle.ast.stability;
    // This runs after the push, so five frames now mean at least four when find_doubts ran. The
    // comparison was therefore made, and `average` belongs to this frame.
    if ((stability.status & kFaceColorUnstable) != 0 && stability.history.size() >= kFramesToHoldTheMeanOf) {
        AWB_LOG(handle.log, "[Fast-Rec] Case-2: Face color unstable \n");
        return stability.average;
    }
    if (stability.status == kFaceJustAppeared)
        AWB_LOG(handle.log, "[Fast-Rec] Unknown case: stable_status(0x%X) \n", stability.status);
    else
        AWB_LOG(handle.log, "[Fast-Rec] Case-1: Stable or EnqBufferNotEnough \n");
    return current;
}

} // namespace

bool settles_at_once(const face_v1_handle_t& handle)
{
    return !handle.frame.temporal || awb_get_is_sim() != 0;
}

void check_face_stability(face_v1_handle_t& handle)
{
    const FaceSettings& settings = handle.settings;
    FaceStabilityState& stability = handle.ast.stability;
    const int32_t most = settings.stable_conf_hi_thr() + settings.ast_stable_thr;
    const bool at_once = settles_at_once(handle);

    // At once means find_doubts is not called, so neither the history nor the stored mean has a
    // say.
    if (const int32_t doubts = at_once ? 0 : find_doubts(handle); doubts != 0) {
        stability.status = doubts;
        // A doubtful frame takes one step back instead of starting over: 10 becomes 9.
        stability.stable_cnt = awb_clamp(std::max(stability.stable_cnt - 1, 0), 0, most);
    } else {
        stability.status = kFaceStable;
        stability.stable_cnt = at_once ? most : awb_clamp(stability.stable_cnt + 1, 0, most);
        stability.unstable_cnt = stability.delay_cnt = 0;
    }
    AWB_LOG(handle.log,
            "[%d][FastStableChk] FaceDetect(%d -> %d), DelayFrmCnt(%d), StableTol(%d), THR(%d),"
            "FaceColorUnstableCnt(%d), StableConfHiThr(%d), StableCount(%d), StableSts(%d),history_size(%d), "
            "temp_buf_idx(%d)\n",
            handle.sensor_idx, handle.ast.prev.face_detect, handle.ast.face_detect, stability.delay_cnt,
            settings.ast.ast_stable_tol, settings.ast_stable_thr, stability.unstable_cnt, settings.stable_conf_hi_thr(),
            stability.stable_cnt, stability.status, stability.history.size(), stability.history.size());
}

void remember_face_frame(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    FaceStabilityState& stability = ast.stability;
    const faceast_tmp_entry_t current{ast.face_xy, ast.pred.neut, ast.face_gain, ast.pred.tol};

    // A change of colour that lasts is believed.
    const bool believed =
        stability.status != kFaceColorUnstable || stability.unstable_cnt > handle.settings.ast.ast_stable_tol;
    AWB_LOG(handle.log, "[FaceAst-EnqChk] stable_status,%d, ret,%d\n", stability.status, believed);
    // A frame is kept out when its colour is the sole doubt and the count is within
    // ast_stable_tol. The check has already counted this frame, so with a tolerance of 3 and a
    // count from 0, three such frames stay out and the fourth goes in, and the mean starts to
    // follow the new colour.
    if (believed) {
        stability.history.push(current);
        AWB_LOG(handle.log, "[FaceAst-Enq] TmpBufNum(%d), LV(%d), XY(%d, %d), TOL(%d)\n", stability.history.size(),
                handle.frame.lv, current.face_xy.x, current.face_xy.y, current.tol);
    }

    // Has to come after the push, since the choice depends on the size of the history with this
    // frame in it.
    const faceast_tmp_entry_t& held = ast.tempo = entry_to_hold(handle, current);
    ast.saved_face_gain = held.gain;
    AWB_LOG(handle.log, "[Fast-Rec][TempoInfo] FaceXY(%d, %d), NeutralXY(%d, %d), FaceGain(%d, %d, %d) \n",
            ast.face_xy.x, ast.face_xy.y, held.neut_xy.x, held.neut_xy.y, held.gain.r, held.gain.g, held.gain.b);
}

} // namespace awb
