/*
 * Turns a point taken for skin into a share for each light, and those shares into a neutral. The
 * tuned skin points are compared with the point, by band or by distance, and SkinMixture averages
 * skin, neutral, tolerance and multipliers under the resulting weights. What the point is off the
 * mean skin, beyond the tolerance, moves the mean neutral, from which light, gain and colour
 * follow. The handle is read and not changed; results go back to the caller.
 */
#include "face/v1/assist/prediction.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

#include "runtime/chroma.h"
#include "runtime/light_area.h"

namespace awb {
namespace {

/// From warm to cool.
constexpr std::array<int32_t, 5> kLocusLights{AWB_LIGHT_T, AWB_LIGHT_WF, AWB_LIGHT_F, AWB_LIGHT_D, AWB_LIGHT_S};
constexpr int32_t kNoDistance = 65535;
constexpr int32_t kShiftTableStep = 25;

/// How far along from `a` to `b` the point's projection lies, in percent. A projection before `a` counts as if it lay
/// as far behind it.
int32_t percent_along(awb_xy_t point, awb_xy_t a, awb_xy_t b)
{
    // From (0, 0) to (100, 0), the point (30, 40) has its projection at (30, 0), which gives 30. A
    // projection beyond `b` is cut to 100.
    const awb_xy_t direction = b - a;
    const int32_t length2 = awb_point_norm2(direction);
    const int32_t along = awb_point_dot(point - a, direction);
    const awb_xy_t projection{rescaled(along, direction.x, length2), rescaled(along, direction.y, length2)};
    return clamp_percent(rescaled(awb_isqrt(awb_point_norm2(projection)), 100, awb_isqrt(length2)));
}

int32_t beyond_tolerance(int32_t offset, int32_t tol)
{
    // With a tolerance of 20, offsets of 35, 12 and -35 give 15, 0 and -15. The tolerance is taken
    // off the rest too, so there is no jump at its edge.
    if (std::abs(offset) < tol)
        return 0;
    return offset >= 0 ? offset - tol : offset + tol;
}

int32_t fstat_get_light_area(const FaceSettings& settings, awb_xy_t point)
{
    const int32_t light = awb_xy_light_area(point, settings.light_area_box);
    return light == AWB_LIGHT_OUTSIDE ? AWB_LIGHT_NONNEU : light;
}

awb_face_light_group light_group(const FaceSettings& settings, int32_t light, int32_t neut_x)
{
    switch (light) {
    case AWB_LIGHT_T:
    case AWB_LIGHT_WF:
        return AWB_FACE_GROUP_TUNGSTEN;
    case AWB_LIGHT_F:
    case AWB_LIGHT_CWF:
        return AWB_FACE_GROUP_FLUORESCENT;
    case AWB_LIGHT_NONNEU:
        // A neutral in no light's area is placed by its x: below the right edge of the T area it
        // is tungsten, else below that of the F area fluorescent, and the rest falls through to
        // daylight.
        if (neut_x < settings.light_area_box[AWB_LIGHT_T].x_max)
            return AWB_FACE_GROUP_TUNGSTEN;
        if (neut_x < settings.light_area_box[AWB_LIGHT_F].x_max)
            return AWB_FACE_GROUP_FLUORESCENT;
        [[fallthrough]];
    default:
        return AWB_FACE_GROUP_DAYLIGHT;
    }
}

} // namespace

LightSkinPoints reference_skin_points(const face_v1_handle_t& handle, int32_t g)
{
    const awb_faceast_Param& ast = handle.settings.ast;
    const auto& node = handle.settings.ast_interp_node;
    const int32_t level = ast.ast_interp_by_lv == 1 ? handle.frame.lv * 16 : g;
    // Three nodes make two segments; a level equal to the middle node starts the second.
    const int32_t lo = level < node[1] ? 0 : 1;

    LightSkinPoints skin{};
    for (int32_t light = handle.frame.first_light(); light < AWB_LIGHT_NUM; ++light) {
        const auto& tuned = ast.ast_ref_face_xy[light];
        skin[light] = awb_interp_xy(level, node[lo], node[lo + 1], tuned[lo], tuned[lo + 1]);
    }
    return skin;
}

FaceLightWeights weigh_lights(const face_v1_handle_t& handle, awb_xy_t point, const LightSkinPoints& skin)
{
    if (handle.settings.ast.ast_weight_method == 1)
        return faceast_get_nearest_weight(handle, point, skin);
    return faceast_get_band_weight(point, skin);
}

FaceLightWeights faceast_get_band_weight(awb_xy_t point, const LightSkinPoints& skin)
{
    PerLight<int32_t> band{};
    // This needs the skin points' x to rise along kLocusLights, so that the light found and the
    // one before it enclose the point. Lights not in that list keep 0.
    const auto cooler = std::ranges::find_if(kLocusLights, [&](int32_t light) { return skin[light].x >= point.x; });
    if (cooler == kLocusLights.begin()) {
        band[kLocusLights.front()] = 100;
    } else if (cooler == kLocusLights.end()) {
        band[kLocusLights.back()] = 100;
    } else {
        const int32_t warmer = *std::prev(cooler);
        band[*cooler] = percent_along(point, skin[warmer], skin[*cooler]);
        // Taken as the remainder, so that rounding cannot move the sum from 100.
        band[warmer] = 100 - band[*cooler];
    }
    return {.weights = band};
}

FaceLightWeights faceast_get_nearest_weight(const face_v1_handle_t& handle, awb_xy_t point, const LightSkinPoints& skin)
{
    const awb_faceast_Param& ast = handle.settings.ast;
    const int32_t first = handle.frame.first_light();
    FaceNearestLight nearest{.distance = kNoDistance, .light = AWB_LIGHT_NONNEU};
    PerLight<SkinDistance> distances{};
    for (int32_t light = first; light < AWB_LIGHT_NUM; ++light) {
        distances[light] = skin_distance(point, skin[light]);
        if (distances[light].plain < nearest.distance)
            nearest = {distances[light].plain, light};
    }
    // No light was nearer than kNoDistance. The weights stay unset, but the caller still gets
    // `nearest`.
    if (nearest.light == AWB_LIGHT_NONNEU)
        return {.nearest = nearest};

    PerLight<int32_t> weights{};
    // Distances are divisors in weigh_by_distance, so a point right on a reference is handled
    // here, and its light takes both tuned parts in full.
    if (nearest.distance == 0) {
        weights[nearest.light] = ast.ast_w_d2 + ast.ast_w_d;
    } else {
        // Both spans skip the lights before `first`, whose distances were left at 0 and must not
        // become divisors.
        weigh_by_distance(ast, std::span(distances).subspan(first), distances[nearest.light],
                          weight_scale(ast, nearest.distance), std::span(weights).subspan(first));
    }
    return {.weights = weights, .nearest = nearest};
}

SkinDistance skin_distance(awb_xy_t a, awb_xy_t b)
{
    const int32_t squared = awb_point_norm2(a - b);
    return {awb_isqrt(squared), squared};
}

int32_t weight_scale(const awb_faceast_Param& ast, int32_t nearest_distance)
{
    int32_t scale = nearest_distance;
    for (const int32_t light : kLocusLights)
        scale = std::max(scale, ast.ast_tol[light]);
    return scale;
}

void weigh_by_distance(const awb_faceast_Param& ast, std::span<const SkinDistance> distances, SkinDistance nearest,
                       int32_t fade_unit, std::span<int32_t> weights)
{
    // One part of a weight falls with the squared distance, the other with the plain one. With
    // parts of 60 and 40 and both scale and nearest distance at 20, the nearest gets 60 + 40 =
    // 100, and a reference at 40 gets 15 + 20 = 35, still unfaded if fade_unit is 20. Shared out,
    // that is about 74 and 26.
    const int32_t scale = weight_scale(ast, nearest.plain);
    const awb_face_ramp_t fade{2 * fade_unit, awb_div_round(5 * fade_unit, 2), 100, 0};
    std::ranges::transform(distances, weights.begin(), [&](SkinDistance distance) {
        const int32_t weight =
            rescaled(ast.ast_w_d2, nearest.squared, distance.squared) + rescaled(ast.ast_w_d, scale, distance.plain);
        return rescaled(weight, ramp_at(fade, distance.plain), 100);
    });
    // The callers here pass a fade_unit no smaller than the nearest distance, so the nearest
    // reference goes into the total unfaded.
    const int32_t total = std::accumulate(weights.begin(), weights.end(), 0);
    for (int32_t& weight : weights)
        weight = rescaled(weight, 100, total);
}

void SkinMixture::add(int32_t weight, awb_xy_t skin, awb_xy_t neutral, int32_t tol, awb_face_mult_t mult)
{
    skin_.add(skin, weight);
    neutral_.add(neutral, weight);
    tol_.add(tol, weight);
    mult_.add(mult, weight);
}

std::optional<faceast_pred_t> SkinMixture::predict(const face_v1_handle_t& handle, awb_xy_t point, int32_t g) const
{
    // All four means get the same weights, so this total speaks for each of them.
    if (skin_.weight() == 0) {
        AWB_LOG(handle.log, "[FaceAstPredict][Error] FaceAst WeightSum is zero!! \n");
        return std::nullopt;
    }
    faceast_pred_t prediction{.target = skin_.value(), .tol = tol_.value(), .mult = mult_.value()};
    const awb_xy_t offset = prediction.face_target_offset = point - prediction.target;
    // Each axis is treated by itself. For a target of (100, 50), a point at (130, 45) and a
    // tolerance of 20, the offset is (30, -5) and the neutral moves by (10, 0).
    prediction.shift = {beyond_tolerance(offset.x, prediction.tol), beyond_tolerance(offset.y, prediction.tol)};
    prediction.neut = neutral_.value() + prediction.shift;
    derive_from_neutral(handle, g, prediction);
    // Has to follow derive_from_neutral, which overwrites the gain. Green is left as it is.
    prediction.gain = awb_gain_mul(prediction.gain, make_gain(prediction.mult.r, AWB_GAIN_UNIT, prediction.mult.b));
    return prediction;
}

std::optional<faceast_pred_t> faceast_predict_neutral(const face_v1_handle_t& handle, awb_xy_t point, int32_t g,
                                                      const LightSkinPoints& skin,
                                                      std::span<const int32_t, AWB_LIGHT_NUM> weights)
{
    const FaceSettings& settings = handle.settings;
    SkinMixture mixture;
    for (int32_t light = handle.frame.first_light(); light < AWB_LIGHT_NUM; ++light) {
        mixture.add(weights[light], skin[light], settings.light_xy[light], settings.ast.ast_tol[light],
                    settings.ast.ast_mult[light]);
    }
    return mixture.predict(handle, point, g);
}

void derive_from_neutral(const face_v1_handle_t& handle, int32_t g, faceast_pred_t& prediction)
{
    // The generation's gains are relative to this light's, which it applies by itself.
    const awb_xy_t relative = prediction.neut - handle.settings.light_xy[AWB_LIGHT_S];
    // The light areas are looked up with the absolute neutral, not the relative one.
    prediction.light = fstat_get_light_area(handle.settings, prediction.neut);
    prediction.gain = awb_xy_to_gain(relative, handle.config.rotation);
    prediction.rgb = awb_xy_to_rgb(relative, g, handle.config.rotation);
}

int32_t shift_weight(const FaceSettings& settings, int32_t light, int32_t neut_x, int32_t offset_y)
{
    const awb_face_shift_tables_t& tables = settings.ast.ast_shift_wt_tbl[light_group(settings, light, neut_x)];
    // The tables are read by the size of the offset, and its sign picks the table; an offset of 0
    // reads `below`.
    return awb_interp_uniform_table(std::abs(offset_y), offset_y > 0 ? tables.above : tables.below, kShiftTableStep);
}

} // namespace awb
