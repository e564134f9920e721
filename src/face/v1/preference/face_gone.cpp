/*
 * Carries the preferred gain on through video frames without a usable face and lets it fade into
 * the frame's own gain. move_output leaves tempo_prob at 100 while there is a face; here it counts
 * down as the share of the held gain. The output approaches the mix of held and current gain, so
 * it is smoothed twice. A share of 0 or a change of scene clears the whole preference state.
 */
#include "face/v1/preference/face_gone.h"

#include <algorithm>
#include <cstdlib>

namespace awb {
namespace {

constexpr char kFaceGone[] = "fpref_face_gone_proc";

bool scene_has_changed(const face_v1_handle_t& handle, const awb_gain_t& current)
{
    const FacePreferenceState::Previous& prev = handle.pref.prev;
    // A negative threshold counts as 0, so an unchanged gain is not taken for a change.
    const int32_t gain_limit = std::max(handle.settings.common.pref_gone_gain_thr, 0);
    const int32_t lv_limit = handle.settings.gone_lv_limit();
    const awb_xy_t change{static_cast<int32_t>(prev.awb_gain.r - current.r),
                          static_cast<int32_t>(prev.awb_gain.b - current.b)};
    // Both limits are inclusive, and exceeding either one is enough. With a limit of 20, a light
    // value going from 100 to 120 still holds, while 121 ends the hold.
    if (awb_point_norm2(change) <= gain_limit && std::abs(handle.frame.lv - prev.lv) <= lv_limit)
        return false;
    AWB_LOG(handle.log,
            "[FacePref][%s] Face Pref AWB Scene Change!\n[FacePref] LV Prev:%d Curr:%d Thr:%d\n"
            "[FacePref] Gain Prev R:%d B:%d Curr R:%d B:%d Thr:%d\n",
            kFaceGone, prev.lv, handle.frame.lv, lv_limit, prev.awb_gain.r, prev.awb_gain.b, current.r, current.b,
            gain_limit);
    return true;
}

/// False once the held gain has no share left.
bool fade_hold(face_v1_handle_t& handle)
{
    FacePreferenceState& pref = handle.pref;
    // Has to run before the share is lowered: at 100 the output is still the last one made with a
    // face, and later outputs have already moved toward the current gain.
    if (pref.tempo_prob == 100)
        pref.hold_gain = pref.out_gain;
    pref.tempo_prob = handle.settings.pref_smoothing.faded(pref.tempo_prob, handle.settings.pref.ast_portrait_mode);
    return pref.tempo_prob != 0;
}

awb_gain_t held_gain(face_v1_handle_t& handle, const awb_gain_t& current)
{
    FacePreferenceState& pref = handle.pref;
    if (!has_all_channels(pref.hold_gain)) {
        // Makes the next faceless frame take the reset path instead of trying the same hold again.
        pref.tempo_prob = 0;
        AWB_LOG(handle.log, "[FacePref][%s] PrevFacePrefGain Abnormal, one channel of gain is 0\n", kFaceGone);
        return current;
    }
    // At a share of 70, a held 600 and a current 500 give (70 * 600 + 30 * 500) / 100 = 570.
    pref.target_gain = per_channel(pref.hold_gain, current, [share = pref.tempo_prob](int32_t held, int32_t own) {
        return awb_div_round(share * held + (100 - share) * own, 100);
    });
    return handle.settings.pref_smoothing.approach(pref.out_gain, pref.target_gain);
}

void reset_preference(face_v1_handle_t& handle)
{
    // This also drops what the other steps carry from frame to frame, such as curr_restrict,
    // curr_oversat, curr_p0 and the solver's ctrl.
    handle.pref = {};
    handle.avoid_face_mode = 0;
    handle.windows.fd_info.face_num = 0;
    clear_face_windows(handle);
}

void log_hold(const face_v1_handle_t& handle, const awb_gain_t& current, const awb_gain_t& gain)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const FacePortrait& portrait = handle.windows.portrait;
    const awb_gain_t& target = handle.pref.target_gain;
    AWB_LOG(handle.log,
            "[FacePref][%s] Portrait En:%d Value:%d Exist:%d Prob:%d FrmDelay:%d FrmCnt:%d isDelay:%d\n"
            "[FacePref] TempoProb:%d OriAWBGain R:%d G:%d B:%d FacePrefTargetGain R:%d G:%d B:%d "
            "FinalAWBGain R:%d G:%d B:%d\n",
            kFaceGone, tuning.ast_portrait_mode, portrait.fd_val_diff_ms, portrait.fd_value, portrait.fd_val_b_ms,
            tuning.pref_portrait_delay, 0, 0, handle.pref.tempo_prob, current.r, current.g, current.b, target.r,
            target.g, target.b, gain.r, gain.g, gain.b);
}

} // namespace

awb_gain_t fpref_face_gone_proc(face_v1_handle_t& handle, const awb_gain_t& current)
{
    awb_gain_t gain = current;
    // A share of 0 is tested first, so the scene is neither compared nor logged when there is
    // nothing to hold.
    if (handle.pref.tempo_prob == 0 || scene_has_changed(handle, current)) {
        reset_preference(handle);
    } else {
        // A hold that has faded out leaves nothing to hold; the output then starts again from the current gain, so
        // that a face that returns is approached from there.
        if (!fade_hold(handle))
            reset_preference(handle);
        gain = handle.pref.out_gain = held_gain(handle, current);
    }
    log_hold(handle, current, gain);
    return gain;
}

} // namespace awb
