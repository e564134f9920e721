// If a point is the colour of skin: which lights made it, and where does grey lie?
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "face/v1/handle.h"

namespace awb {

/// The tuned skin points at the face's level `g`, or at the frame's light value if the tuning says so.
LightSkinPoints reference_skin_points(const face_v1_handle_t& handle, int32_t g);

/// By the tuned method.
FaceLightWeights weigh_lights(const face_v1_handle_t& handle, awb_xy_t point, const LightSkinPoints& skin);

/// Splits 100 between the two lights on the locus that lie on either side of the point.
FaceLightWeights faceast_get_band_weight(awb_xy_t point, const LightSkinPoints& skin);

/// Shares about 100 among the lights near the point, the nearer the more.
FaceLightWeights faceast_get_nearest_weight(const face_v1_handle_t& handle, awb_xy_t point,
                                            const LightSkinPoints& skin);

struct SkinDistance {
    int32_t plain;
    int32_t squared;
};

SkinDistance skin_distance(awb_xy_t a, awb_xy_t b);

/// The distance at which a reference has the tuned weight: the nearest, but no less than the lights' tolerances.
int32_t weight_scale(const awb_faceast_Param& ast, int32_t nearest_distance);

/// Shares about 100 by inverse distance, and fades it out from twice to two and a half times `fade_unit`.
void weigh_by_distance(const awb_faceast_Param& ast, std::span<const SkinDistance> distances, SkinDistance nearest,
                       int32_t fade_unit, std::span<int32_t> weights);

/// A mixture of references, each a skin colour with the neutral that goes with it.
class SkinMixture {
public:
    void add(int32_t weight, awb_xy_t skin, awb_xy_t neutral, int32_t tol,
             awb_face_mult_t mult = {AWB_GAIN_UNIT, AWB_GAIN_UNIT});

    /// For skin at `point` with the level `g`; nothing when the mixture is empty.
    std::optional<faceast_pred_t> predict(const face_v1_handle_t& handle, awb_xy_t point, int32_t g) const;

private:
    PairMean<awb_xy_t> skin_;
    PairMean<awb_xy_t> neutral_;
    ScalarMean tol_;
    PairMean<awb_face_mult_t> mult_;
};

/// The prediction from a mixture of the lights.
std::optional<faceast_pred_t> faceast_predict_neutral(const face_v1_handle_t& handle, awb_xy_t point, int32_t g,
                                                      const LightSkinPoints& skin,
                                                      std::span<const int32_t, AWB_LIGHT_NUM> weights);

/// Sets the light, the gain without multipliers and the colour at the level `g` that follow from `prediction.neut`.
void derive_from_neutral(const face_v1_handle_t& handle, int32_t g, faceast_pred_t& prediction);

/// The trust (256 = 1.0) in a colour that is `offset_y` off the skin colours, under `light`. Without a light, `neut_x`
/// tells the group of lights.
int32_t shift_weight(const FaceSettings& settings, int32_t light, int32_t neut_x, int32_t offset_y);

/// The same in percent.
constexpr int32_t shift_confidence(int32_t weight)
{
    return rescaled(weight, 100, 256);
}

} // namespace awb
