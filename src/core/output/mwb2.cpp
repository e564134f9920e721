/*
 * Turns the gap between the host's temperature and the estimated one into a red and a blue factor
 * from the tuning tables, and scales the targets with them. It has to run before the outputs move
 * toward those targets.
 */
#include "core/output/mwb2.h"

#include "core/output/cct.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kKelvinPerPoint = 1000;
constexpr int32_t kMaxDifference = kKelvinPerPoint * (AWB_MWB2_POINT_NUM / 2);

uint32_t scale(uint32_t gain, int32_t factor)
{
    // Factors count in 1/512, so 512 changes nothing and 640 turns a gain of 600 into 750.
    return static_cast<uint32_t>(awb_shift_round(static_cast<int32_t>(gain) * factor, 9));
}

} // namespace

void apply_mwb2_shift(awb_inst_t& inst)
{
    if (inst.frame.awb_mode != AWB_MODE_MWB2)
        return;
    Gains& gains = inst.gains;
    const int32_t estimated = awb_calc_gain_cct(gains.target_no_pref, inst.rotation(), inst.tuning.cct).cct;
    // Adding the maximum makes the table index start at 0, with an equal temperature in the
    // middle. With a maximum of 4000, a choice of 5000 against an estimate of 6500 gives 2500,
    // halfway between entries 2 and 3.
    const int32_t position = awb_clamp(inst.manual.cct - estimated, -kMaxDifference, kMaxDifference) + kMaxDifference;
    const int32_t r = awb_interp_uniform_table(position, inst.tuning.mwb2.r, kKelvinPerPoint);
    const int32_t b = awb_interp_uniform_table(position, inst.tuning.mwb2.b, kKelvinPerPoint);
    for (awb_gain_t* gain : {&gains.target, &gains.target_no_pref, &gains.full_wb})
        *gain = {scale(gain->r, r), gain->g, scale(gain->b, b)};
    AWB_LOG(inst.log,
            "[%d][MWB2] AWB CCT: %d, MWB2 CCT: %d, cct_gain_diff_r: %d, cct_gain_diff_b: %d, target :%d %d, target no "
            "pref : %d %d, awbgain_full :%d %d \n",
            inst.sensor_index, estimated, inst.manual.cct, r, b, gains.target.r, gains.target.b, gains.target_no_pref.r,
            gains.target_no_pref.b, gains.full_wb.r, gains.full_wb.b);
}

} // namespace awb
