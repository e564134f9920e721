/*
 * Turns the tuning into levels on the scale of the current statistics, and into weights for size
 * and chroma. The levels are worked out together and carry the scale that they were made for, so a
 * holder can compare scales to tell whether they still apply.
 */
#include "face/v2/settings.h"

namespace awb {
namespace {

/// An entry of the luma weights spans 64 levels of G but only this much of the tuned curve. Tunings allow for that.
constexpr int32_t kLumaCurveStep = 16;

// Multiplies by the HDR ratio in percent and divides by the midtone gain. A tuned 200 at a ratio
// of 400 and a gain of kFaceUnit becomes 800. The product is formed in 64 bits because it can
// exceed 32 before the division.
int32_t scaled(uint16_t tuned, LevelScale scale, int32_t limit = INT32_MAX)
{
    const int64_t level = div_trunc(int64_t{tuned} * scale.hdr_ratio * kFaceUnit / 100, scale.midtone_gain);
    return static_cast<int32_t>(std::clamp<int64_t>(level, 0, limit));
}

} // namespace

ScaledLevels scale_levels(const awb_faceawb_Param& tuning, LevelScale scale)
{
    ScaledLevels levels{.scale = scale,
                        .luma_rej_tol = scaled(tuning.luma_rej_tol, scale, UINT16_MAX),
                        .bright_bg_luma = scaled(tuning.bright_bg_luma, scale, UINT16_MAX)};
    if (!tuning.luma_w_en) {
        levels.luma_weights.fill(kFaceUnit);
        return levels;
    }

    int32_t knots[AWB_FACE_KNOTS];
    int32_t values[AWB_FACE_KNOTS];
    for (int i = 0; i < AWB_FACE_KNOTS; ++i) {
        knots[i] = scaled(tuning.luma_w_x[i], scale);
        values[i] = scaled(tuning.luma_w_y[i], scale);
    }
    // Entry 100 serves G levels 6400 to 6463 and is read from the curve at 1600.
    for (int32_t entry = 0; entry < std::ssize(levels.luma_weights); ++entry)
        levels.luma_weights[entry] = four_knot_curve(entry * kLumaCurveStep, knots, values);
    return levels;
}

int32_t face_size_weight(const awb_faceawb_Param& tuning, int32_t size_ratio)
{
    return four_knot_curve(size_ratio, tuning.size_w_x, tuning.size_w_y);
}

int32_t face_chroma_weight(const awb_faceawb_Param& tuning, awb_xy_t neutral)
{
    if (!tuning.chroma_w_en)
        return kFaceUnit;
    // The two curves multiply, so a neutral that either axis rates at zero gets no weight.
    return face_product(four_knot_curve(neutral.y, tuning.chroma_y_x, tuning.chroma_y_y),
                        four_knot_curve(neutral.x, tuning.chroma_x_x, tuning.chroma_x_y));
}

} // namespace awb
