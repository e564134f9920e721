/*
 * Derives a raw pregain for each of the high, mid and low lights by dividing the unit's gains by
 * the golden ones. The gains come from the tuning or from the host's OTP data. calc_raw_pregain
 * makes that choice, logs the sources and then either calibrates or sets one common gain for all
 * lights. Both ways end in a warning check and a report for test tools, which read the finished
 * pregains from `inst.calibration`.
 */
#include "core/tuning/pregain.h"

#include "core/output/debug_steps.h"

namespace awb {
namespace {

// A light counts only when both sides are complete: the golden gains serve as divisors, and a zero
// in the unit's would give a useless ratio.
bool is_measured(const awb_unit_golden_gain_t& light)
{
    return has_all_channels(light.unit) && has_all_channels(light.golden);
}

bool is_measured(const awb_bayer_value_t& value)
{
    return value.r != 0 && value.gr != 0 && value.gb != 0 && value.b != 0;
}

awb_gain_t gain_of(const awb_bayer_value_t& value)
{
    // Averages the two greens and rounds a half up: 100 and 101 give 202 / 2 = 101.
    const auto green = static_cast<int32_t>(value.gr + value.gb + 1) / 2;
    return awb_rgb_to_gain({static_cast<int32_t>(value.r), green, static_cast<int32_t>(value.b)});
}

// The unit is the dividend, so a unit that matches the golden module comes out neutral.
awb_gain_t pregain_of(const awb_unit_golden_gain_t& light)
{
    return awb_gain_div_norm(light.unit, light.golden);
}

// Listed as high, mid, low, the order in which calibrate unpacks the lights.
awb_otpgain_Param host_gains(const awb_otp_gain_info_t& otp)
{
    return {{{otp.high_unit, otp.high_golden}, {otp.mid_unit, otp.mid_golden}, {otp.low_unit, otp.low_golden}}};
}

/// The tuning outranks the host, and within the tuning a light's raw values outrank its gains.
awb_otpgain_Param choose_gains(const awb_inst_t& inst)
{
    // The high light decides for all three. If the tuning has it but lacks the mid one, the mid
    // one stays empty and the host's is not used in its place.
    awb_otpgain_Param chosen =
        is_measured(inst.tuning.otpgain.light[AWB_OTP_HIGH]) ? inst.tuning.otpgain : host_gains(inst.host.otp);
    // Goes light by light, unlike the choice above, so raw values may replace one light and leave
    // the others. Both the unit and the golden values must be complete.
    for (int light = 0; light < AWB_OTP_LIGHT_NUM; ++light) {
        const auto& [unit, golden] = inst.tuning.otpvalue.light[light];
        if (is_measured(unit) && is_measured(golden))
            chosen.light[light] = {gain_of(unit), gain_of(golden)};
    }
    return chosen;
}

// Each expands to several arguments, beginning with the sensor index that its format line starts
// with, so formats and macros must change together.
#define LIGHT_GAINS(light) inst.sensor_index, AWB_RGB((light).unit), AWB_RGB((light).golden)
#define BAYER(value) (value).r, (value).gr, (value).gb, (value).b
#define LIGHT_VALUES(light) inst.sensor_index, BAYER((light).unit), BAYER((light).golden)

void log_sources(const awb_inst_t& inst)
{
    const awb_otpgain_Param host = host_gains(inst.host.otp);
    AWB_LOG(inst.log,
            "[%d][Pregain1Param] H CaliGain : Unit %3d %3d %3d  Golden %3d %3d %3d\n"
            "[%d][Pregain1Param] M CaliGain : Unit %3d %3d %3d  Golden %3d %3d %3d\n"
            "[%d][Pregain1Param] L CaliGain : Unit %3d %3d %3d  Golden %3d %3d %3d\n",
            LIGHT_GAINS(host.light[AWB_OTP_HIGH]), LIGHT_GAINS(host.light[AWB_OTP_MID]),
            LIGHT_GAINS(host.light[AWB_OTP_LOW]));
    const auto& values = inst.tuning.otpvalue.light;
    AWB_LOG(inst.log,
            "[%d][Pregain1Param] H value : Unit %3d %3d %3d %3d  Golden %3d %3d %3d %3d\n"
            "[%d][Pregain1Param] M value : Unit %3d %3d %3d %3d  Golden %3d %3d %3d %3d\n"
            "[%d][Pregain1Param] L value : Unit %3d %3d %3d %3d  Golden %3d %3d %3d %3d\n",
            LIGHT_VALUES(values[AWB_OTP_HIGH]), LIGHT_VALUES(values[AWB_OTP_MID]), LIGHT_VALUES(values[AWB_OTP_LOW]));
    const auto& gains = inst.tuning.otpgain.light;
    AWB_LOG(inst.log,
            "[%d][Pregain1Param] H Gain  : Unit %4d %4d %4d  Golden %4d %4d %4d\n"
            "[%d][Pregain1Param] M Gain  : Unit %4d %4d %4d  Golden %4d %4d %4d\n"
            "[%d][Pregain1Param] L Gain  : Unit %4d %4d %4d  Golden %4d %4d %4d\n",
            LIGHT_GAINS(gains[AWB_OTP_HIGH]), LIGHT_GAINS(gains[AWB_OTP_MID]), LIGHT_GAINS(gains[AWB_OTP_LOW]));
}

#undef LIGHT_VALUES
#undef BAYER
#undef LIGHT_GAINS

// Needs a measured high light, which its caller checks, since that light is used without a further
// test.
void calibrate(awb_inst_t& inst)
{
    awb_cal_illum_t& cal = inst.calibration;
    const auto& [high, mid, low] = cal.chosen.light;
    cal.GainSetNum = inst.host.otp.CalibLightNum;
    // The high light's pregain is the fallback for the other two. It stays in force when
    // compensation is off, when the mid light is not measured, or when three lights are expected
    // and the low one is missing.
    cal.pregain_h = cal.pregain_m = cal.pregain_l = pregain_of(high);
    AWB_LOG(inst.log, "[CalIllum][%s][GainSetNum=%d] ==================AWB_3Illum_CompGain_v1p5==============\n",
            "calc_raw_pregain", cal.GainSetNum);
    if (!cal.compensates() || !is_measured(mid))
        return;

    if (cal.GainSetNum == 2) {
        // The second of two lights is the low one.
        cal.pregain_l = pregain_of(mid);
        // Nothing was measured for the mid light, so it gets the channel-wise mean, rounded down:
        // 521 and 500 give 510.
        cal.pregain_m = per_channel(cal.pregain_h, cal.pregain_l, [](int32_t h, int32_t l) { return (h + l) >> 1; });
    } else if (is_measured(low)) {
        // Mid and low are set together or not at all; a mid light without a low one is not used.
        cal.pregain_m = pregain_of(mid);
        cal.pregain_l = pregain_of(low);
    }
}

// Answers 0 to 3. A channel exactly at the tolerance still counts as inside: with a unit of 512
// and a tolerance of 41, 471 to 553 pass, while 470 and 554 are counted.
int channels_further_than(const awb_gain_t& pregain, uint32_t tolerance)
{
    const auto outside = [=](uint32_t channel) {
        return channel < AWB_GAIN_UNIT - tolerance || channel > AWB_GAIN_UNIT + tolerance;
    };
    return outside(pregain.r) + outside(pregain.g) + outside(pregain.b);
}

void warn_of_variation(const awb_inst_t& inst)
{
    constexpr uint32_t kUsualVariation = 41; // 8 percent
    const awb_gain_t& pregain = inst.calibration.pregain_h;
    // Green is replaced by the unit gain, so only red and blue can raise the warning.
    if (channels_further_than({pregain.r, AWB_GAIN_UNIT, pregain.b}, kUsualVariation) != 0) {
        AWB_LOG(inst.log, "[%d][Warning] PreGain1 over module variation - %d, %d, %d\n", inst.sensor_index,
                AWB_RGB(pregain));
    }
}

void report_to_test_tool(const awb_inst_t& inst)
{
    constexpr uint32_t kLargestVariation = 77; // 15 percent
    const awb_cal_illum_t& cal = inst.calibration;
    const auto& [high, mid, low] = cal.chosen.light;
    int errors = 0;
    // Three pregains with three channels each, so the count runs from 0 to 9, and a single channel
    // is enough for a FAIL.
    for (const awb_gain_t& pregain : {cal.pregain_h, cal.pregain_m, cal.pregain_l})
        errors += channels_further_than(pregain, kLargestVariation);
    AWB_LOG_AT(inst.log, inst.switches.auto_test,
               "[CAT][AWB] sensor_index:%d ChkResult:%d GainSetNum:%d PreGainH_R:%d PreGainH_G:%d PreGainH_B:%d "
               "PreGainM_R:%d PreGainM_G:%d PreGainM_B:%d PreGainL_R:%d PreGainL_G:%d PreGainL_B:%d "
               "hicct_gdn_r:%d hicct_gdn_g:%d hicct_gdn_b:%d micct_gdn_r:%d micct_gdn_g:%d micct_gdn_b:%d "
               "locct_gdn_r:%d locct_gdn_g:%d locct_gdn_b:%d hicct_unt_r:%d hicct_unt_g:%d hicct_unt_b:%d "
               "micct_unt_r:%d micct_unt_g:%d micct_unt_b:%d locct_unt_r:%d locct_unt_g:%d locct_unt_b:%d "
               "Pregain1Chk:%s \n",
               inst.sensor_index, errors, cal.GainSetNum, AWB_RGB(cal.pregain_h), AWB_RGB(cal.pregain_m),
               AWB_RGB(cal.pregain_l), AWB_RGB(high.golden), AWB_RGB(mid.golden), AWB_RGB(low.golden),
               AWB_RGB(high.unit), AWB_RGB(mid.unit), AWB_RGB(low.unit), errors == 0 ? "PASS" : "FAIL");
}

} // namespace

void calc_raw_pregain(awb_inst_t& inst)
{
    awb_cal_illum_t& cal = inst.calibration;
    // Stored in the instance because calibrate and the report to the test tool both read it from
    // there. It is kept even when the pregains are not derived from it.
    cal.chosen = choose_gains(inst);
    log_sources(inst);

    // The first load comes before any frame has looked at the option.
    awb_update_dbg_gain_option(inst);
    // Each of the three conditions can rule out calibration by itself; the debug option does so
    // even when the data is complete.
    if (is_measured(cal.chosen.light[AWB_OTP_HIGH]) && inst.host.otp.CalibLightNum != 0 &&
        inst.debug.gain_option != kOverrideRawPregain) {
        calibrate(inst);
    } else {
        // All lights share one gain here, which is why the set count is 1 whatever the host
        // reported.
        cal.pregain_h = cal.pregain_m = cal.pregain_l = debug_set_awbgain(inst, kOverrideRawPregain, kUnityGain);
        cal.GainSetNum = 1;
    }
    warn_of_variation(inst);
    report_to_test_tool(inst);
}

} // namespace awb
