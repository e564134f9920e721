/*
 * Produces two sets of per-light sums: one scaled by the common calibration gain and, where the
 * module calls for it, one compensated for the pregain of each light. The second is built from the
 * first, so the order within the loop matters.
 */
#include "gen1/estimation/calibration.h"

#include "core/tuning/common_variables.h"

namespace awb {
namespace {

/// The pregain that the light's statistics stand under; null when they count as they are.
const awb_gain_t* own_pregain(const awb_cal_illum_t& calibration, int32_t light)
{
    // Bit n of a mask names light n, so 5 names lights 0 and 2. The keep mask wins over the other
    // two and hm_mask over hl_mask; a light that none of them names is kept as well.
    const auto names_light = [light](uint16_t mask) { return (mask >> light & 1) != 0; };
    if (names_light(calibration.keep_mask))
        return nullptr;
    if (names_light(calibration.hm_mask))
        return &calibration.pregain_m;
    return names_light(calibration.hl_mask) ? &calibration.pregain_l : nullptr;
}

Rgb compensate(const Rgb& sum, const awb_gain_t& high, const awb_gain_t& own)
{
    // Each channel is multiplied by high / own and rounded: 1000 with gains of 600 and 500 becomes
    // 1200.
    const auto channel = [](int32_t value, uint32_t to, uint32_t from) {
        return awb_mul_div_round(value, static_cast<int32_t>(to), static_cast<int32_t>(from));
    };
    return {channel(sum.r, high.r, own.r), channel(sum.g, high.g, own.g), channel(sum.b, high.b, own.b)};
}

void cal_illum_inv_comp_gain_rgb(awb_inst_t& inst, int32_t light)
{
    AWB_LOG(inst.log, "[CalIllum][%s] ======================AWB_3Illum_CompGain_v1p5==================\n", __func__);
    LightStatistics& stats = inst.light_stats;
    // Starting from the uncompensated sums means that a light without a pregain of its own is
    // still stored, unchanged.
    CompensatedSums sums{stats.lights[light].sum, stats.calibrated[light]};
    if (const awb_gain_t* own = own_pregain(inst.calibration, light)) {
        const awb_gain_t& high = inst.calibration.pregain_h;
        sums = {compensate(sums.plain, high, *own), compensate(sums.calibrated, high, *own)};
    }
    stats.compensated[light] = sums;
}

} // namespace

void cali_awb_light_stat(awb_inst_t& inst)
{
    const int32_t mode = inst.tuning.statlimit.mode;
    const bool limited = mode == AWB_STATLIMIT_PER_LIGHT || mode == AWB_STATLIMIT_PER_BLOCK;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const LightStat& stat = inst.light_stats.lights[light];
        // This must be written before the compensation, which reads it back. The limit affects
        // only this sum, as the plain one in the compensated pair comes from the unlimited `sum`.
        inst.light_stats.calibrated[light] =
            scale_sum_by_gain(limited ? stat.limited_sum : stat.sum, inst.common.StatCal);
        if (inst.calibration.compensates())
            cal_illum_inv_comp_gain_rgb(inst, light);
    }
}

} // namespace awb
