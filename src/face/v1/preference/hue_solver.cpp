/*
 * Solves a quadratic for the factor on R that gives the face its target hue, with the factor on B
 * following from it. The face colour is first pulled to where the hue formula holds, and the
 * factors of that pull are multiplied back into the results. The larger root becomes the
 * correction that adds saturation, the smaller one the correction that reduces it. Without a real
 * root the two corrections stay untouched and gain_ratio is handled directly, so the caller must
 * not mix them in that case.
 */
#include "face/v1/preference/hue_solver.h"

#include <algorithm>

#include "face/v1/preference/target.h"

namespace awb {
namespace {

constexpr char kSolver[] = "fpref_get_gain_ratio";
constexpr int32_t kUnitSquared = kRatioUnit * kRatioUnit;
constexpr int32_t kLeastSkinRg = 1050;
constexpr int32_t kMostSkinBg = 950;
constexpr int32_t kFramesToKeepRatio = 4;
constexpr int32_t kInertia = 7;

/// The equation holds only for a colour with R > G > B, so any other is first moved there.
struct SkinLike {
    FaceRatio ratio;
    FaceRatio factor = kUnitRatio; ///< that moved it
    int32_t hue = 0;
};

SkinLike pull_into_skin_region(const face_v1_handle_t& handle)
{
    FaceRatio seen = handle.pref.curr_face.ratio;
    if (seen.rg == 0) {
        AWB_LOG(handle.log, "[FacePrefAWB][%s] Face Area RG is 0!!\n", kSolver);
        // The value is a divisor below.
        seen.rg = 1;
    }
    SkinLike skin{.ratio = {std::max(seen.rg, kLeastSkinRg), std::min(seen.bg, kMostSkinBg)}};
    // An R/G of 1000 is lifted to 1050 with a factor of 1.05; one above the limit keeps the factor
    // 1.0.
    if (seen.rg <= kLeastSkinRg)
        skin.factor.rg = rescaled(kLeastSkinRg, kRatioUnit, seen.rg);
    if (seen.bg >= kMostSkinBg)
        skin.factor.bg = rescaled(kMostSkinBg, kRatioUnit, seen.bg);
    // The measured hue belongs to the unmoved colour, so a moved one needs its own. At least 1,
    // because hue_ratio divides by it.
    skin.hue = std::max(skin.factor == kUnitRatio ? handle.pref.curr_face.color.hue : look_of(skin.ratio).color.hue, 1);
    return skin;
}

/// The factor that takes `hue` to the nearer end of the tolerance around the target.
int32_t hue_ratio(int32_t hue, int32_t target, int32_t tolerance)
{
    const int32_t low = std::clamp(target - tolerance, kSkinHues.low, kSkinHues.high);
    const int32_t high = std::clamp(target + tolerance, low, kSkinHues.high);
    // With a target of 20 and a tolerance of 4, and skin hues that allow 16 to 24, a hue of 10
    // gives 1.6, one of 30 gives 0.8, and one of 18 gives 1.0.
    return rescaled(std::clamp(hue, low, high), kRatioUnit, hue);
}

int64_t discriminant(const FaceHueEquation& equation)
{
    return int64_t{equation.b} * equation.b - 4 * int64_t{equation.a} * equation.c;
}

FaceHueEquation set_up_equation(const face_v1_handle_t& handle, const SkinLike& skin)
{
    const int64_t x = skin.ratio.rg;
    const int64_t y = skin.ratio.bg;
    const int32_t h_ratio = hue_ratio(skin.hue, handle.pref.target.hue, handle.settings.pref.pref_hue_tol);
    // With x = R/G and y = B/G, the hue goes with (1 - y) / (x - y). Putting in x * n for R and y
    // / (n * ctrl) for B, and asking for h_ratio times the old hue, leaves ctrl * a * n^2 + ctrl *
    // b * n + c = 0. Here a, b and c are still without ctrl.
    const int32_t a = rescaled((y - kRatioUnit) * x, h_ratio, kUnitSquared);
    const int32_t b = skin.ratio.rg - skin.ratio.bg;
    const int32_t c = rescaled((h_ratio - x) * kRatioUnit + (kRatioUnit - h_ratio) * y, y, kUnitSquared);

    const auto limit = [](int32_t term, int32_t others) {
        return others != 0 ? rescaled(term, -kRatioUnit, others) : kRatioUnit;
    };
    // The first limit is the ctrl at which the discriminant is 0. At the second, a factor of 1.0
    // on R is itself a root; at the third, a factor of 1.0 on B is.
    FaceHueEquation equation{
        .c = c, .h = {rescaled(int64_t{a} * c, 4 * kRatioUnit, int64_t{b} * b), limit(c, a + b), limit(a, c + b)}};
    // Some way above the limits, so that the two roots stay apart.
    const int32_t least = *std::ranges::max_element(equation.h);
    // A limit of 0.90 gives 0.95, halfway to 1.0, and one of 1.20 gives 1.32.
    equation.h_ctrl = least < kRatioUnit ? awb_div_round(least + kRatioUnit, 2) : rescaled(least, 1100, kRatioUnit);
    equation.a = rescaled(a, equation.h_ctrl, kRatioUnit);
    equation.b = rescaled(b, equation.h_ctrl, kRatioUnit);

    AWB_LOG(handle.log,
            "[FacePrefAWB][%s] x:%d y:%d HRatio:%d Ori_a:%d Ori_b:%d a:%d b:%d c:%d h1:%d h2:%d h3:%d Temp:%d\n",
            kSolver, skin.ratio.rg, skin.ratio.bg, h_ratio, a, b, equation.a, equation.b, c, equation.h[0],
            equation.h[1], equation.h[2], static_cast<int32_t>(discriminant(equation)));
    return equation;
}

void go_on_without_root(face_v1_handle_t& handle)
{
    FaceCorrection& correction = handle.pref.correction;
    FaceRatio& ratio = correction.gain_ratio;
    // The cap keeps the count from growing without end. Counts 1 to 4 leave the last ratio as it
    // is, and from 5 on it relaxes. A factor of 0 has no last value to keep and becomes 1.0 at
    // once.
    correction.no_solution_cnt = std::min(correction.no_solution_cnt + 1, kFramesToKeepRatio + 1);
    if (correction.no_solution_cnt > kFramesToKeepRatio || ratio.rg == 0 || ratio.bg == 0) {
        for (int32_t* factor : {&ratio.rg, &ratio.bg})
            *factor = *factor != 0 ? follow_with_inertia(*factor, kRatioUnit, kInertia) : kRatioUnit;
    }
    AWB_LOG(handle.log, "[FacePref][%s] Cannot find solution for Gain Ratio! NoSolutionFrmCnt:%d\n", kSolver,
            correction.no_solution_cnt);
}

/// The factors of one root, together with those that made the colour skin-like.
FaceRatio ratio_at_root(int32_t root, int32_t ctrl, FaceRatio pull)
{
    // The factors multiply to 1 / ctrl: a root of 1.20 with a ctrl of 1.10 gives 1 / 1.32, about
    // 0.76, for B. The lower bound of 1 keeps a root of 0 or less out of the divisor.
    const int32_t blue = awb_div_round(kUnitSquared, std::max(rescaled(root, ctrl, kRatioUnit), 1));
    return {rescaled(root, pull.rg, kRatioUnit), rescaled(blue, pull.bg, kRatioUnit)};
}

void take_roots(face_v1_handle_t& handle, FaceRatio pull)
{
    FaceCorrection& correction = handle.pref.correction;
    const FaceHueEquation& equation = correction.equation;
    // The discriminant is computed in 64 bits and cut to what the 32-bit root takes.
    const int64_t root = awb_isqrt(static_cast<int32_t>(std::min<int64_t>(discriminant(equation), INT32_MAX)));
    const int32_t n1 = rescaled(root - equation.b, kRatioUnit, 2 * int64_t{equation.a});
    const int32_t n2 = rescaled(-root - equation.b, kRatioUnit, 2 * int64_t{equation.a});
    const bool smooth = handle.frame.temporal && correction.ctrl != 0;
    // ctrl trails h_ctrl in video, so that B does not jump with it; 0 means that there is no
    // earlier value to follow.
    correction.ctrl = smooth ? follow_with_inertia(correction.ctrl, equation.h_ctrl, kInertia) : equation.h_ctrl;

    const FaceRatio& add = correction.add_sat_ratio = ratio_at_root(std::max(n1, n2), correction.ctrl, pull);
    FaceRatio& reduce = correction.reduce_sat_ratio = kUnitRatio;
    // Only a factor below 1.0 on R counts as lowering saturation. Otherwise reduce stays at no
    // correction, which share_keeping_saturation treats as a case of its own.
    if (const int32_t lower = std::min(n1, n2); lower >= 0 && lower < kRatioUnit)
        reduce = ratio_at_root(lower, correction.ctrl, pull);
    else
        AWB_LOG(handle.log, "[FacePref][%s] Cannot find n smaller than 1!\n", kSolver);
    AWB_LOG(handle.log,
            "[FacePref][%s] TempRootValue:%d n1:%d n2:%d HCtrl:%d CHCtrl:%d\n"
            "[FacePref] OriAddSatGainRatio RG:%d BG:%d OriReduceSatGainRatio RG:%d BG:%d\n",
            kSolver, static_cast<int32_t>(root), n1, n2, equation.h_ctrl, correction.ctrl, add.rg, add.bg, reduce.rg,
            reduce.bg);
}

} // namespace

bool fpref_get_gain_ratio(face_v1_handle_t& handle)
{
    const SkinLike skin = pull_into_skin_region(handle);
    return solve_hue_equation(handle, set_up_equation(handle, skin), skin.factor);
}

bool solve_hue_equation(face_v1_handle_t& handle, const FaceHueEquation& equation, FaceRatio pull)
{
    FaceCorrection& correction = handle.pref.correction;
    // Stored before the test, since take_roots reads the equation from the handle.
    correction.equation = equation;
    if (discriminant(equation) < 0) {
        go_on_without_root(handle);
        return false;
    }
    take_roots(handle, pull);
    correction.no_solution_cnt = 0;
    return true;
}

} // namespace awb
