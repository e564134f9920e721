// The requests of a host that works out a gain of its own: the statistics to base it on, and the way to hand it in.
#include "api/common/control_table.h"
#include "core/tuning/common_variables.h"
#include "gen1/state.h"
#include "hdrwb/handle.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

// Returns a reference into the instance, to the compensated sum where the calibration compensates
// and to the measured one otherwise. The light is not checked; both callers loop from 0 to
// AWB_LIGHT_NUM.
const Rgb& plain_sum(const awb_inst_t& inst, int32_t light)
{
    const LightStatistics& stats = inst.light_stats;
    return inst.calibration.compensates() ? stats.compensated[light].plain : stats.lights[light].sum;
}

/// The mean of `count` blocks as this module saw it, before the ISP applied its pregain.
Rgb raw_average(const awb_inst_t& inst, const Rgb& sum, int32_t count)
{
    // A sum of 1000 over 4 blocks is a mean of 250, and a pregain of twice AWB_GAIN_UNIT brings it
    // down to 125. Dividing by the count first keeps the product with AWB_GAIN_UNIT small, at the
    // price of rounding twice.
    const auto average = [count](int32_t channel_sum, uint32_t pregain) {
        return awb_div_round(awb_div_round(channel_sum, count) * AWB_GAIN_UNIT, static_cast<int32_t>(pregain));
    };
    const awb_gain_t& pregain = inst.calibration.pregain_h;
    return {average(sum.r, pregain.r), average(sum.g, pregain.g), average(sum.b, pregain.b)};
}

void describe_light_statistics(const awb_inst_t& inst, int32_t light, awb_cust_info_t& out)
{
    const LightStat& stat = inst.light_stats.lights[light];
    // The sum belongs to block_count, so that is the divisor. pb_count is another count, which the
    // host gets as it is.
    const Rgb average = raw_average(inst, plain_sum(inst, light), stat.block_count);
    out.pb_count[light] = stat.pb_count;
    out.average_r[light] = average.r;
    out.average_g[light] = average.g;
    out.average_b[light] = average.b;
    out.stat_gain[light] = awb_rgb_to_gain(average);
}

void describe_light_gains(const awb_inst_t& inst, int32_t light, awb_cust_info_t& out)
{
    // The record belongs to the host and may hold old values, so both gains are cleared for an
    // instance without the first generation's part. hdr_gain is written only if the HDR module
    // exists.
    out.pref_gain[light] = out.spat_gain[light] = {};
    if (const awb1_only_part_t* gen1 = inst.modules.gen1.get()) {
        const awb_chip_Param& chip = inst.tuning.chip;
        // The output calibration is multiplied in first and the normalisation comes last, so that
        // the chip's unit and limit apply to the very gain that the host reads.
        const awb_gain_t spatial = awb_gain_mul(gen1->predictions[light].spatial.gain, inst.common.OutputCal);
        out.pref_gain[light] = gen1->thresholds.prefer_gain[light];
        out.spat_gain[light] = awb_gain_norm_min(spatial, chip.gain_unit, chip.gain_max);
    }
    if (inst.modules.hdrwb)
        out.hdr_gain[light] = inst.modules.hdrwb->light_gains[light];
}

void log_light(const Logger& log, int32_t light, const awb_cust_info_t& info)
{
    AWB_LOG(log, "[CustInfo] Light %d  PB %4d  RGB Average %4d, %4d, %4d", light, info.pb_count[light],
            info.average_r[light], info.average_g[light], info.average_b[light]);
    AWB_LOG(log, "[CustInfo] Stat %4d, %4d, %4d  Spat %4d, %4d, %4d  Pref %4d, %4d, %4d",
            AWB_RGB(info.stat_gain[light]), AWB_RGB(info.spat_gain[light]), AWB_RGB(info.pref_gain[light]));
}

void get_awb_info(const awb_inst_t& inst, awb_cust_info_t& out)
{
    // The total comes from the window layout, not from adding up the lights. Lights without blocks
    // are filled in below like the others, but not logged.
    out.pb_total = inst.window.parent_block_count();
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        describe_light_statistics(inst, light, out);
        describe_light_gains(inst, light, out);
        if (out.pb_count[light] != 0)
            log_light(inst.log, light, out);
    }
}

awb_frm_info_t get_awb_frm_info(const awb_inst_t& inst)
{
    Rgb sum{};
    int32_t count = 0;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        sum += plain_sum(inst, light);
        count += inst.light_stats.lights[light].block_count;
    }
    // Sums and counts are added up before the division, so each light weighs as much as it has
    // blocks. A sum of 100 from 1 block and one of 900 from 3 blocks give 1000 / 4 = 250, not 200,
    // the mean of the averages 100 and 300.
    const Rgb average = raw_average(inst, sum, count);

    awb_frm_info_t info{};
    // In whole percent: 60 errors in 1200 windows give 5.
    info.error_rate = awb_div_round(inst.parent_blocks.frame.error_count * 100, inst.window.window_count());
    info.average_r = average.r;
    info.average_g = average.g;
    info.average_b = average.b;
    info.gain = awb_rgb_to_gain(average);
    AWB_LOG(inst.log, "[Cust Frame Info] Error Rate %3d   RGB Average %4d, %4d, %4d  Gain %4d, %4d, %4d",
            info.error_rate, AWB_RGB(average), AWB_RGB(info.gain));
    return info;
}

// Moves a gain from the pregain of its own light to the high one. The host's record carries both
// the question and the answer.
void inv_comp_gain(const awb_inst_t& inst, awb_inv_comp_gain_t& request)
{
    const awb_cal_illum_t& calibration = inst.calibration;
    // The remainder keeps the shift within the 32 bits of the mask, as a wider shift is undefined:
    // light 33 uses bit 1.
    const uint32_t bit = 1u << request.light % 32;
    // A light in neither mask needs no conversion and gets its gain back unchanged.
    if (!((calibration.hm_mask | calibration.hl_mask) & bit)) {
        request.output = request.input;
        return;
    }
    const awb_gain_t& gain = request.input;
    const awb_gain_t& high = calibration.pregain_h;
    // A light that is in both masks counts as one of hm_mask.
    const awb_gain_t& own = calibration.hm_mask & bit ? calibration.pregain_m : calibration.pregain_l;
    // Channel by channel, gain * high / own: 1000 with a high pregain of 600 and an own one of 500
    // becomes 1200.
    request.output = make_gain(awb_mul_div_round(gain.r, high.r, own.r), awb_mul_div_round(gain.g, high.g, own.g),
                               awb_mul_div_round(gain.b, high.b, own.b));
}

/// Hosts expect the raw gain in the pregain member of the other kind of preview.
void write_preview_gain(const awb_inst_t& inst, const awb_gain_t& gain, awb_output_t& out)
{
    // Dividing the pregain out can lift a channel beyond what the chip takes, hence the clamp.
    const awb_gain_t raw =
        awb_gain_clamp(awb_gain_div_norm(gain, inst.calibration.pregain_h), inst.tuning.chip.gain_max);
    const int32_t light_value = inst.frame.preview_light_value;
    // Each branch writes one gain and one raw gain, and leaves the other pair in the record as it
    // was.
    if (inst.frame.strobe_fired) {
        out.pv_strobe_awb_gain = gain;
        out.pv_raw_pregain2 = raw;
        AWB_LOG(inst.log, "[%d][Cust PV STB AWB Gain] LV = %d, Rgain = %d, Ggain = %d, Bgain = %d\n", inst.sensor_index,
                light_value, AWB_RGB(gain));
    } else {
        out.pv_awb_gain = gain;
        out.pv_strobe_raw_pregain2 = raw;
        AWB_LOG(inst.log, "[%d][Cust PV AWB Gain] LV = %d, Rgain = %d, Ggain = %d, Bgain = %d\n", inst.sensor_index,
                light_value, AWB_RGB(gain));
    }
}

awb_result_t update_cust_gain(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    // By value: the host may well pass a member of the output record.
    const auto gain = in.zero_extended<awb_gain_t>();
    // A bypassed gain and a mode that is not automatic leave the output record untouched. The host
    // still gets AWB_OK, so only the log tells.
    if (inst.debug.gain_option & kBypassCustomGain) {
        AWB_LOG(inst.log, "[%d][Cust AWB Gain] Bypass AWB Cust Gain\n", inst.sensor_index);
    } else if (!is_automatic(inst.frame.awb_mode)) {
        AWB_LOG(inst.log, "[%d][Cust AWB Gain] Cust only support Auto AWB\n", inst.sensor_index);
    } else if (inst.frame.stat_kind == AWB_STAT_KIND_CAPTURE) {
        // A capture takes the gain alone; no raw gain goes with it.
        out.as<awb_output_t>().cp_awb_gain = gain;
        AWB_LOG(inst.log, "[%d][Cust CAP AWB Gain] LV = %d, Rgain = %d, Ggain = %d, Bgain = %d\n", inst.sensor_index,
                inst.frame.capture_light_value, AWB_RGB(gain));
    } else {
        write_preview_gain(inst, gain, out.as<awb_output_t>());
    }
    return AWB_OK;
}

// AWB_ALGO_CTRL_INV_COMP_GAIN brings its question in the output record, so the check is on the
// output and an input of any size passes.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_GET_AWB_INFO, filler<get_awb_info>, kAnySize, kExactly<awb_cust_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_AWB_INFO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_AWB_FRM_INFO, getter<get_awb_frm_info>, kAnySize, kExactly<awb_frm_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_AWB_FRM_INFO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_INV_COMP_GAIN, filler<inv_comp_gain>, kAnySize, kExactly<awb_inv_comp_gain_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_INV_COMP_GAIN] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_UPDATE_CUST_GAIN, update_cust_gain, kExactly<awb_gain_t>, kExactly<awb_output_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_UPDATE_CUST_GAIN] input size incorrect\n", sensor_index)},
};

} // namespace

ControlTable custom_controls()
{
    return kControls;
}

} // namespace awb
