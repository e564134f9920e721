/*
 * Works out the colour that the slave's white balance should produce from its average. The
 * master's average is put through the master's gain; then its ratios of R and B to G are imposed
 * on the slave's own green, so brightness is not carried over. With `PP_method_consider_ccm` at 1
 * and both colour matrices invertible, the ratios are matched behind the matrices and the result
 * is taken back through the slave's inverse. Otherwise they are matched right after the white
 * balance. `stat_sum` must already hold averages, and `master_ccm` must be set before the matrices
 * are used.
 */
#include "sync/methods/color_target.h"

#include <optional>

#include "sync/pair/arithmetic.h"

/// The first two values of every line.
#define PREFIX kSyncCoreTag, "SyncAwbAdvancePP"

namespace awb {
namespace {

constexpr FloatMatrix kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

struct FloatColor {
    float r;
    float g;
    float b;

    Rgb truncated() const { return {saturate_cast<int32_t>(r), saturate_cast<int32_t>(g), saturate_cast<int32_t>(b)}; }
};

// For log lines only; the calculation keeps the full levels. 4095 becomes 255.
Rgb in_8_bits(const Rgb& color)
{
    return per_channel(color, [](int32_t channel) { return channel >> 4; });
}

// `i` is the first index of a row. Negative matrix terms can make a channel negative, and the
// signed result keeps that, so the caller can tell that there is no such colour.
Rgb transform(const FloatMatrix& m, const FloatColor& color)
{
    const auto row = [&](int i) { return m[i] * color.r + m[i + 1] * color.g + m[i + 2] * color.b; };
    return FloatColor{row(0), row(3), row(6)}.truncated();
}

/// Nothing when the determinant is exactly 0.
std::optional<FloatMatrix> invertMatrix3x3(const FloatMatrix& m)
{
    FloatMatrix adjugate{m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                         m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                         m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const float determinant = m[0] * adjugate[0] + m[1] * adjugate[3] + m[2] * adjugate[6];
    if (determinant == 0)
        return std::nullopt;
    for (float& element : adjugate)
        element /= determinant;
    return adjugate;
}

void log_rows(const Logger& log, const FloatMatrix& matrix)
{
    // Leaves before the conversion to fixed point, which serves the log alone.
    if (log.level == 0)
        return;
    const Matrix3 m = to_fixed_point(matrix);
    for (int i = 0; i < 9; i += 3)
        AWB_LOG(log, "[%s][%s] (%d,%d,%d) \n", PREFIX, m[i], m[i + 1], m[i + 2]);
}

FloatColor master_after_awb(const awbsync_core_state_t& core, const awb_gain_t& gain)
{
    const BlockTotals& average = core.advpp.stat_sum.master;
    // A gain of 512 is 1.0: a level of 1000 with a gain of 768 gives 768000 >> 9 = 1500. The
    // fraction is dropped here, before the matrices see the colour.
    const auto balanced = [](uint32_t level, uint32_t factor) { return static_cast<float>(level * factor >> 9); };
    const FloatColor color{balanced(average.r, gain.r), balanced(average.g, gain.g), balanced(average.b, gain.b)};
    AWB_LOG(core.log(), "[%s][%s] Master after AWB (R,G,B) = (%d,%d,%d) \n", PREFIX,
            AWB_RGB(in_8_bits(color.truncated())));
    return color;
}

/// Matches what leaves the two colour matrices.
Rgb target_behind_matrices(const awbsync_core_state_t& core, const FloatColor& master)
{
    AWB_LOG(core.log(kLogGains), "[%s][%s] Slave inverse CCM matrix =  \n", PREFIX);
    log_rows(core.log(kLogGains), core.advpp.slave_inv_ccm);

    const Rgb shown = transform(core.advpp.master_ccm, master);
    AWB_LOG(core.log(), "[%s][%s] Master after CCM (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(in_8_bits(shown)));
    AWB_LOG(core.cat_log(),
            "[%s][%s][CAT][AWB] sensor_index:%d Master_After_CCM_R:%d Master_After_CCM_G:%d Master_After_CCM_B:%d "
            "isSwitch:%d DisplayCam:%d\n",
            PREFIX, core.sensor_index(), AWB_RGB(in_8_bits(shown)), core.pair_input.isSwitch,
            core.pair_input.display_cam);
    // G is the divisor below, and without it there are no ratios to carry over.
    if (shown.g == 0) {
        AWB_LOG_ALWAYS(core.printers, "[%s][%s] Main after CCM (G) = %d,  \n", PREFIX, shown.g);
        return {};
    }

    const int32_t green = core.advpp.stat_sum.slave.g;
    // If the master shows (1200, 1000, 800) and the slave's green is 500, the slave should show
    // (600, 500, 400).
    const Rgb wanted{div_nearest(shown.r * green, shown.g), green, div_nearest(shown.b * green, shown.g)};
    AWB_LOG(core.log(), "[%s][%s] Slave target (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(in_8_bits(wanted)));
    return transform(core.advpp.slave_inv_ccm,
                     {static_cast<float>(wanted.r), static_cast<float>(wanted.g), static_cast<float>(wanted.b)});
}

/// Matches what leaves the two white balances.
Rgb direct_target(const awbsync_core_state_t& core, const FloatColor& master)
{
    // Also reached with the setting at 1, when one of the matrices has no inverse.
    AWB_LOG(core.log(), "[%s][%s] un-use CCM mapping, PP_method_consider_ccm = %d,  \n", PREFIX,
            core.prepared.aao_param.PP_method_consider_ccm);
    if (master.g == 0) {
        AWB_LOG_ALWAYS(core.printers, "[%s][%s] Master after AWB (G) = %d,  \n", PREFIX, 0);
        return {};
    }

    const int32_t green = core.advpp.stat_sum.slave.g;
    // Half the divisor, added before dividing, rounds to nearest. With R = 1500, G = 1000 and a
    // slave green of 333, (499500 + 500) / 1000 gives 500, where plain truncation would give 499.
    const auto half = static_cast<float>(saturate_cast<int32_t>(master.g) >> 1);
    const auto scaled = [&](float channel) {
        return saturate_cast<int32_t>(std::trunc(channel * static_cast<float>(green) + half) / master.g);
    };
    return {scaled(master.r), green, scaled(master.b)};
}

} // namespace

Rgb slave_target(awbsync_core_state_t& core, const awb_gain_t& master_gain)
{
    // Any value but 1 skips the matrices. `slave_inv_ccm` then keeps what an earlier run left in
    // it.
    if (core.prepared.aao_param.PP_method_consider_ccm != 1)
        return direct_target(core, master_after_awb(core, master_gain));

    const Logger log = core.log(kLogGains);
    const FloatMatrix slave_ccm = std::to_array(core.pair_input.slave.block.ccm);
    AWB_LOG(log, "[%s][%s] Master CCM matrix =  \n", PREFIX);
    log_rows(log, core.advpp.master_ccm);
    AWB_LOG(log, "[%s][%s] Slave CCM matrix =  \n", PREFIX);
    log_rows(log, slave_ccm);

    const FloatColor master = master_after_awb(core, master_gain);
    const std::optional<FloatMatrix> inverse = invertMatrix3x3(slave_ccm);
    // The identity is stored for the summary line; without an inverse the target is not computed
    // through it.
    core.advpp.slave_inv_ccm = inverse.value_or(kIdentity);
    // The master's inverse is not used, only whether it exists. A matrix of zeros, for one, has
    // determinant 0 and leads to `direct_target`.
    const bool both_invertible = inverse && invertMatrix3x3(core.advpp.master_ccm);
    return both_invertible ? target_behind_matrices(core, master) : direct_target(core, master);
}

} // namespace awb
