/*
 * Converts between colours, gains and colour temperatures and the XY plane, in integer arithmetic.
 * Going in, channel ratios become logarithms, whose difference and sum are rotated; coming back,
 * ratios_at undoes the rotation and the logarithm. The same rotation has to be used both ways.
 */
#include "runtime/chroma.h"

#include <array>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// awb_log2_16_at of the ratio 1.0.
constexpr int32_t kLogOfUnity = 1280;

/// R/G and B/G with 512 = 1.0.
struct Ratios {
    int32_t r;
    int32_t b;
};

// Half of sum minus difference is the logarithm of R/G, and half of sum plus difference that of
// B/G: a sum of 100 and a difference of 40 give 30 and 70.
Ratios ratios_at(awb_xy_t point, awb_rotation_t rotation)
{
    const int32_t difference = (point.x * rotation.cos - point.y * rotation.sin) / 256;
    const int32_t sum = (point.y * rotation.cos + point.x * rotation.sin) / 256;
    return {awb_log2_inverse(((sum - difference) >> 1) + kLogOfUnity),
            awb_log2_inverse(((sum + difference) >> 1) + kLogOfUnity)};
}

// Red is tested first, so equal red and green give 60,000, yellow. For 200, 1000, 600 green leads
// and the range is 800, which gives 120,000 + 60 x 500 = 150,000.
int32_t hue_of(const Rgb& color, int32_t largest, int32_t range)
{
    const auto [r, g, b] = color;
    const auto offset = [=](int32_t lead) { return 60 * awb_div_round(lead * 1000, range); };
    if (r == largest)
        return g >= b ? awb_div_round((g - b) * 60'000, range) : 360'000 - offset(b - g);
    return g == largest ? 120'000 + offset(b - r) : 240'000 + offset(r - g);
}

} // namespace

awb_xy_t awb_rgb_to_xy_norm(const Rgb& color, awb_rotation_t rotation)
{
    // One scale for all channels keeps their ratios and brings the largest to 2047: 4000, 2000,
    // 1000 become 2047, 1023, 511.
    const int64_t scale = div_trunc(UINT32_MAX, static_cast<uint32_t>(std::max({color.r, color.g, color.b})));
    const auto to_11_bits = [=](int32_t channel) {
        return static_cast<int32_t>(std::clamp<int64_t>((scale * channel) >> 21, 0, kMax12Bit));
    };
    return awb_rgb_to_xy({to_11_bits(color.r), to_11_bits(color.g), to_11_bits(color.b)}, rotation);
}

awb_xy_t awb_gain_to_xy(const awb_gain_t& gain, awb_rotation_t rotation)
{
    // A white that needs a high gain is weak in that channel, hence green over red. Equal gains
    // land on (0, 0).
    const int32_t r = awb_log2_16_at(awb_div_round(gain.g * AWB_GAIN_UNIT, gain.r));
    const int32_t b = awb_log2_16_at(awb_div_round(gain.g * AWB_GAIN_UNIT, gain.b));
    return rotate_into_xy(b - r, r + b - 2 * kLogOfUnity, rotation);
}

Rgb awb_xy_to_rgb(awb_xy_t point, int32_t g, awb_rotation_t rotation)
{
    const Ratios ratios = ratios_at(point, rotation);
    // The level may be the sum over a whole frame.
    const auto channel = [=](int32_t ratio) { return static_cast<int32_t>((int64_t{g} * ratio + 256) >> 9); };
    return {channel(ratios.r), g, channel(ratios.b)};
}

awb_gain_t awb_xy_to_gain(awb_xy_t point, awb_rotation_t rotation)
{
    // A tuned cosine and sine are rounded, so the inverse rotation is scaled by their true length.
    const int32_t length2 = awb_square(rotation.cos) + awb_square(rotation.sin);
    const Ratios ratios =
        ratios_at(point, {div_trunc(rotation.cos * 65536, length2), div_trunc(rotation.sin * 65536, length2)});
    // A gain is the reciprocal of the white's ratio, so a channel at twice the green level gets
    // half the gain.
    constexpr int32_t kUnitSquared = AWB_GAIN_UNIT * AWB_GAIN_UNIT;
    return make_gain(awb_div_round(kUnitSquared, ratios.r), AWB_GAIN_UNIT, awb_div_round(kUnitSquared, ratios.b));
}

CctSegment cct_segment(int32_t cct, const CctLocus& locus, int32_t top_cct)
{
    const auto& lights = locus.gains;
    // Extends the last step by its own length: red gains of 1000 and then 900 lead to 800.
    const awb_gain_t top =
        per_channel(lights[5], lights[4], [](int32_t last, int32_t before) { return 2 * last - before; });
    const std::array gains{lights[0], lights[1], lights[2], lights[4], lights[5], top};
    const std::array ccts{locus.ccts[0], locus.ccts[1], locus.ccts[2], locus.ccts[3], locus.ccts[4], top_cct};

    constexpr int32_t kLastLight = 4;
    Bracket at = awb_bracket_sorted(cct, locus.ccts);
    // From the last light upwards, the extrapolated one becomes the upper end.
    if (at.lo == kLastLight)
        at.hi = kLastLight + 1;
    const auto anchor = [&](int32_t index) {
        return CctAnchor{index, ccts[index], gains[index], awb_gain_to_xy(gains[index], locus.rotation)};
    };
    return {anchor(at.lo), anchor(at.hi)};
}

// Interpolates points, not gains. If the last light has 7500 K and `top_cct` is 9000, then 8250 K
// lies halfway along the added step.
awb_xy_t awb_cct_to_xy(int32_t cct, const CctLocus& locus, int32_t top_cct)
{
    const auto [low, high] = cct_segment(cct, locus, top_cct);
    return awb_interp_xy(cct, low.cct, high.cct, low.point, high.point);
}

HueSaturation awb_rgb_to_hue_sat(const Rgb& color)
{
    constexpr int32_t kGreen = 1000;
    constexpr int32_t kFullSaturation = 100'000;
    const auto relative = [&](int32_t c) { return color.g == kGreen ? c : awb_div_round(c * kGreen, color.g); };
    const Rgb scaled{relative(color.r), kGreen, relative(color.b)};
    const auto [smallest, largest] = std::minmax({scaled.r, scaled.g, scaled.b});
    const int32_t range = largest - smallest;
    // Needs 64 bits, as a range of 30,000 already makes a product of 3,000,000,000.
    const int64_t saturation = awb_div_round64(int64_t{range} * kFullSaturation, largest);
    return {hue_of(scaled, largest, range), static_cast<int32_t>(std::clamp<int64_t>(saturation, 0, kFullSaturation))};
}

} // namespace awb
