/*
 * Fits straight lines between the two exposures' gains or matrices, in 32-bit arithmetic that
 * wraps.
 */
#include "hwstat/hdr_slopes.h"

#include "runtime/fixed_point.h"

namespace awb {

awb_slopes_t hdr_slopes(const awb_gain_t& le_gain, const awb_gain_t& se_gain, int32_t node_span)
{
    // The factor has 22 fractional bits, and the shift by 10 leaves 12. Over a span of 1024, a
    // rise of 512 gives 4096 x 512 >> 10 = 2048.
    const int32_t per_level = div_trunc(1 << 22, node_span);
    const auto slope = [=](int32_t le, int32_t se) {
        const int32_t rise = wrap_sub(se, le);
        // Shifting the magnitude and restoring the sign afterwards rounds rises and falls alike,
        // towards zero.
        const int32_t run = wrap_mul(per_level, rise < 0 ? -int64_t{rise} : rise) >> 10;
        return rise < 0 ? -run : run;
    };
    return {slope(le_gain.r, se_gain.r), slope(le_gain.g, se_gain.g), slope(le_gain.b, se_gain.b)};
}

Matrix3 hdr_matrix_slopes(const Matrix3& le_matrix, const Matrix3& se_matrix, int32_t node_span)
{
    Matrix3 slopes{};
    for (size_t i = 0; i < slopes.size(); ++i)
        slopes[i] = awb_div_round(wrap_shl(wrap_sub(se_matrix[i], le_matrix[i]), 12), node_span);
    return slopes;
}

Matrix3 hdr_se_matrix(const Matrix3& se_norm_ccm, const awb_gain_t& se_gain)
{
    const std::array<uint32_t, 3> column_gains{se_gain.r, se_gain.g, se_gain.b};
    Matrix3 matrix{};
    // The gain goes by column, so it scales the input channel before the matrix mixes them.
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = wrap_mul(se_norm_ccm[i], static_cast<int32_t>(column_gains[i % 3])) >> 9;
    return matrix;
}

} // namespace awb
