/*
 * Describes a frame's gains by colour temperature and tint, and converts them from gains relative
 * to StatCal into gains for this module. The conversion goes through the golden module's gains,
 * then applies this module's pregain and the chip's limits. Both estimate_cct and
 * reformat_awb_gain read the output of the frame's statistics kind, so convergence has to store it
 * first. For a sensor that is not Bayer, the gains kept in the instance and those returned differ
 * by a colour matrix.
 */
#include "core/output/output_steps.h"

#include "core/output/cct.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

const awb_gain_t& cct_source_gain(const awb_inst_t& inst)
{
    // Whichever gain is chosen is still relative to StatCal, as awb_calc_gain_cct expects.
    switch (inst.tuning.misc.cct_source) {
    case AWB_CCT_SOURCE_FULL_WB:
        return inst.gains.full_wb;
    case AWB_CCT_SOURCE_NO_PREFERENCE:
        return inst.gains.output_no_pref[inst.frame.stat_kind];
    default:
        return inst.gains.output[inst.frame.stat_kind];
    }
}

bool has_short_exposure_gain(const hdrwb_handle_t& hdr)
{
    // Either HDR kind will do, but the gain must be valid and the ROI off, or the stored
    // temperature stays untouched.
    return (hdr.vhdr_en || hdr.se_hdr_en) && hdr.se_output_valid && !hdr.roi_en;
}

/// The four gains of a frame, as the golden module would need them.
struct GoldenGains {
    awb_gain_t output;
    awb_gain_t full_wb;
    awb_gain_t target;
    awb_gain_t no_pref;

    template <typename Function>
    GoldenGains each(Function function) const
    {
        return {function(output), function(full_wb), function(target), function(no_pref)};
    }
};

GoldenGains golden_gains(awb_inst_t& inst, uint32_t awb_mode)
{
    const Gains& gains = inst.gains;
    const awb_gain_t& output = gains.output[inst.frame.stat_kind];
    // Outside the automatic modes the output stands in for the full white balance gain.
    const GoldenGains relative{output, is_automatic(awb_mode) ? gains.full_wb : output, gains.target,
                               gains.output_no_pref[inst.frame.stat_kind]};
    GoldenGains golden = relative.each([&](const awb_gain_t& gain) { return awb_gain_mul(gain, inst.common.StatCal); });
    // The hook is optional and may change all four gains in place. It runs after StatCal, so it
    // sees golden gains, and before the pregain, so its changes reach every calibrated result.
    if (is_automatic(awb_mode) && inst.generation->adjust_output_gains)
        inst.generation->adjust_output_gains(inst, golden.output, golden.full_wb, golden.target, golden.no_pref);
    return golden;
}

ReformattedGains for_this_module(const awb_inst_t& inst, const GoldenGains& golden)
{
    const awb_gain_t& pregain = inst.calibration.pregain_h;
    const auto calibrated = [&](const awb_gain_t& gain) {
        // The pregain goes in before the normalisation, so the chip's unit and maximum apply to
        // the gain as it will be used.
        return awb_gain_norm_min(awb_gain_mul(gain, pregain), inst.tuning.chip.gain_unit, inst.tuning.chip.gain_max);
    };
    const awb_gain_t awb = calibrated(golden.output);
    return {.awb = awb,
            .pregain_removed = awb_gain_div_norm(awb, pregain),
            .full_wb = golden.full_wb,
            .target = calibrated(golden.target),
            .no_pref = golden.no_pref,
            .calibrated_no_pref = calibrated(golden.no_pref)};
}

} // namespace

void estimate_cct(awb_inst_t& inst)
{
    const auto describe = [&](const awb_gain_t& gain) {
        return awb_calc_gain_cct(gain, inst.rotation(), inst.tuning.cct);
    };
    awb_cct_info_t& info = inst.gains.cct_info;
    info = describe(cct_source_gain(inst));
    // Must follow the assignment above, which replaces the whole record and leaves the tint 0.
    awb_cct_tint(inst.tuning.calibrate, info);
    // Without a window to search in, the gain is that of the chosen temperature.
    if (inst.frame.awb_mode == AWB_MODE_MWB && inst.tuning.mwb.half_range.x == 0 && inst.tuning.mwb.half_range.y == 0)
        info.cct = inst.manual.cct;

    inst.gains.full_wb_cct = describe(inst.gains.full_wb).cct;
    if (hdrwb_handle_t* hdr = running_hdr(inst); hdr && has_short_exposure_gain(*hdr))
        hdr->se_cct = describe(hdr->se_output_gain).cct;
}

ReformattedGains reformat_awb_gain(awb_inst_t& inst, uint32_t awb_mode)
{
    ReformattedGains& kept = inst.gains.reformatted;
    // Clears the kept gains too, so a later reader doesn't find those of an earlier frame.
    if (!inst.common.tuned())
        return kept = {};

    const GoldenGains golden = golden_gains(inst, awb_mode);
    if (inst.frame.non_bayer == 0)
        return kept = for_this_module(inst, golden);

    // The estimate saw the colours behind the first matrix, while the ISP applies its gains ahead of it.
    const awb_color_matrices_t& matrices = inst.tuning.nonbayer.matrices;
    // M2 comes before the pregain and the limits, so these are worked out on the side where the
    // ISP applies the gains.
    const ReformattedGains result =
        for_this_module(inst, golden.each([&](const awb_gain_t& gain) { return awb_gain_xform_m2(gain, matrices); }));
    // The instance keeps the estimate's side, so M1 takes the calibrated gains back. The two
    // golden gains never left that side and are copied as they are. The caller gets `result`,
    // which is on the ISP's side.
    kept = {.awb = awb_gain_xform_m1(result.awb, matrices),
            .pregain_removed = awb_gain_xform_m1(result.pregain_removed, matrices),
            .full_wb = golden.full_wb,
            .target = awb_gain_xform_m1(result.target, matrices),
            .no_pref = golden.no_pref,
            .calibrated_no_pref = awb_gain_xform_m1(result.calibrated_no_pref, matrices)};
    return result;
}

// This default leaves `output` as it is.
void awb_custom_gain(awb_inst_t& /*inst*/, const awb_gain_t& /*custom_target*/, awb_gain_t& /*output*/) {}

void awb_reset_output_gain(awb_output_t& out)
{
    awb_info_t& info = out.awb_info;
    awb_sync_input_dx2_t& sync = out.awb_sync_input_dx2;
    // The gains are listed by hand, so a gain added to the record keeps its old value until it is
    // listed here too.
    for (awb_gain_t* gain : {&out.pv_awb_gain,
                             &out.pv_strobe_awb_gain,
                             &out.pv_full_wb_gain,
                             &out.cp_awb_gain,
                             &out.cp_full_wb_gain,
                             &out.pv_raw_pregain2,
                             &out.pv_strobe_raw_pregain2,
                             &info.pregain_removed_gain,
                             &info.awb_gain,
                             &info.full_wb_gain,
                             &info.raw_pregain,
                             &info.output_gain,
                             &info.no_pref_gain,
                             &sync.pregain_removed_gain,
                             &sync.awb_gain,
                             &sync.target_gain,
                             &sync.no_pref_gain,
                             &out.awb_sync_output_dx2.gains[0],
                             &out.awb_sync_output_dx2.gains[1],
                             &out.se_protected_gain,
                             &out.se_output_gain})
        *gain = kUnityGain;
    out.private_info[0] = {};
}

} // namespace awb
