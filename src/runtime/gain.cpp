#include "runtime/gain.h"

#include <cmath>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

using MatrixView = std::span<const int32_t, 9>;

awb_gain_t transform_white(const awb_gain_t& gain, MatrixView m)
{
    constexpr int32_t kWhiteLevel = 4096;
    const int32_t r = awb_ratio_q9(kWhiteLevel, gain.r);
    const int32_t b = awb_ratio_q9(kWhiteLevel, gain.b);
    const auto row = [&](size_t i) { return m[3 * i] * r + m[3 * i + 1] * kWhiteLevel + m[3 * i + 2] * b; };
    return awb_rgb_to_gain({row(0), row(1), row(2)});
}

/// Taking the other rows and columns in cyclic order gives the cofactor its sign.
int32_t cofactor(MatrixView m, size_t row, size_t column)
{
    const auto at = [&](size_t down, size_t right) { return m[(row + down) % 3 * 3 + (column + right) % 3]; };
    return wrap_sub(wrap_mul(at(1, 1), at(2, 2)), wrap_mul(at(1, 2), at(2, 1)));
}

} // namespace

awb_gain_t awb_rgb_to_gain(const Rgb& color)
{
    return make_gain(awb_ratio_q9(color.g, color.r), AWB_GAIN_UNIT, awb_ratio_q9(color.g, color.b));
}

std::optional<awb_gain_t> awb_rgb_to_gain_f64(double r, double g, double b)
{
    if (r == 0.0 || g == 0.0 || b == 0.0)
        return std::nullopt;
    const double largest = std::max({r, g, b});
    const auto lift = [=](double channel) {
        return saturate_cast<uint32_t>(std::floor(largest / channel * 512 + 0.5));
    };
    return awb_gain_t{lift(r), lift(g), lift(b)};
}

awb_gain_t awb_gain_mul(const awb_gain_t& a, const awb_gain_t& b)
{
    return per_channel(a, b, [](int32_t x, int32_t y) { return awb_div_round(x * y, AWB_GAIN_UNIT); });
}

Rgb scale_sum_by_gain(const Rgb& sum, const awb_gain_t& gain)
{
    const auto scale = [](int32_t value, int64_t factor) {
        constexpr int32_t kLargeSum = 1 << 20;
        return static_cast<int32_t>(value < kLargeSum ? awb_div_round64(factor * value, AWB_GAIN_UNIT)
                                                      : factor * (value >> 9));
    };
    return {scale(sum.r, gain.r), scale(sum.g, gain.g), scale(sum.b, gain.b)};
}

awb_gain_t awb_gain_div_norm(const awb_gain_t& a, const awb_gain_t& b)
{
    const auto divide = [](int32_t x, int32_t y) { return awb_div_round(x * AWB_GAIN_UNIT, y); };
    const awb_gain_t quotient = per_channel(a, b, divide);
    if (quotient.g == AWB_GAIN_UNIT)
        return quotient;
    return make_gain(divide(quotient.r, quotient.g), AWB_GAIN_UNIT, divide(quotient.b, quotient.g));
}

awb_gain_t awb_gain_clamp(const awb_gain_t& gain, int32_t max)
{
    return per_channel(gain, [=](int32_t channel) { return awb_clamp(channel, 1, max); });
}

awb_gain_t awb_gain_norm_min(const awb_gain_t& gain, int32_t unit, int32_t max)
{
    const int32_t smallest = std::min<int32_t>(gain.r, std::min<int32_t>(gain.g, gain.b));
    return awb_gain_clamp(per_channel(gain, [=](int32_t channel) { return awb_div_round(channel * unit, smallest); }),
                          max);
}

awb_gain_t awb_gain_xform_m1(const awb_gain_t& gain, const awb_color_matrices_t& matrices)
{
    return transform_white(gain, matrices.m1);
}

awb_gain_t awb_gain_xform_m2(const awb_gain_t& gain, const awb_color_matrices_t& matrices)
{
    return transform_white(gain, matrices.m2);
}

Matrix3 awb_mat3_inv_mul(MatrixView a, MatrixView b, int bits)
{
    Matrix3 result;
    const int32_t one = 1 << bits;
    // A host's matrices may be of any size: the products wrap in 32 bits, as the registers that take them do.
    const int32_t full_determinant =
        wrap_add(wrap_add(wrap_mul(a[0], cofactor(a, 0, 0)), wrap_mul(a[1], cofactor(a, 0, 1))),
                 wrap_mul(a[2], cofactor(a, 0, 2)));
    const auto determinant = static_cast<int32_t>(awb_div_round64(full_determinant, int64_t{one} * one));
    if (determinant == 0) {
        std::copy(a.begin(), a.end(), result.begin());
        return result;
    }

    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 1; column < 3; ++column) {
            int32_t sum = 0;
            for (size_t k = 0; k < 3; ++k)
                sum = wrap_add(sum, wrap_mul(awb_div_round(cofactor(a, k, row), determinant), b[3 * k + column]));
            result[3 * row + column] = awb_div_round(sum, one);
        }
        // The first column takes up the rounding, so that white stays white.
        result[3 * row] = wrap_sub(wrap_sub(one, result[3 * row + 1]), result[3 * row + 2]);
    }
    return result;
}

} // namespace awb
