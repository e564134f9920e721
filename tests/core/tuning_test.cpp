/*
 * Checks how measured module gains and stored tuning blocks become the gains and variables that
 * the library works with. The pregain tests set up the measurements of up to three lights, run the
 * calculation and read back the red gain of each light. The NVRAM tests start from a small block
 * that passes validation, change a few fields, push it and look at the tuning held by the
 * instance; the refresh tests go on to the variables derived from that tuning. Log text counts as
 * a result too, so it is cleared wherever an earlier message could mislead a check.
 */
#include <cstring>
#include <tuple>

#include "core/tuning/common_variables.h"
#include "core/tuning/nvram_face.h"
#include "core/tuning/nvram_intake.h"
#include "core/tuning/pregain.h"
#include "core_fixture.h"
#include "simulator/tuning/tuning.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// A pregain is the unit's gain over the golden module's, in units where 512 means one: a red of
// 1040 against 1024 gives 1040 * 512 / 1024 = 520.
class Pregain : public CoreFixture {
protected:
    static constexpr awb_gain_t kGolden{1024, 512, 1024};

    /// The three lights ask for red pregains of 520, 530 and 540.
    Pregain()
    {
        inst.host.otp = {3, {1040, 512, 1000}, kGolden, {1060, 512, 1024}, kGolden, {1080, 512, 1024}, kGolden};
        cal.CalIllum_En = 1;
    }

    // Clears the log first, so that a check of its text sees this calculation alone. The order is
    // high, middle, low light.
    std::array<uint32_t, 3> red_pregains()
    {
        log.clear();
        calc_raw_pregain(inst);
        return {cal.pregain_h.r, cal.pregain_m.r, cal.pregain_l.r};
    }

    awb_cal_illum_t& cal = inst.calibration;
};

TEST_F(Pregain, UsesAsManyLightsAsWereMeasured)
{
    // With two lights the second measurement stands for the low light and the middle is the mean:
    // (520 + 530) / 2 = 525. One light serves for all three, and none gives 512, which corrects
    // nothing. Turning compensation off, or a low unit with no red, spreads the high light's 520
    // but leaves the set count at 3.
    const struct {
        uint32_t lights, compensation, low_unit_red, sets;
        std::array<uint32_t, 3> red;
    } cases[] = {
        {3, 1, 1080, 3, {520, 530, 540}}, {2, 1, 1080, 2, {520, 525, 530}}, {1, 1, 1080, 1, {520, 520, 520}},
        {0, 1, 1080, 1, {512, 512, 512}}, {3, 0, 1080, 3, {520, 520, 520}}, {3, 1, 0, 3, {520, 520, 520}},
    };
    for (const auto& [lights, compensation, low_unit_red, sets, red] : cases) {
        inst.host.otp.CalibLightNum = lights;
        inst.host.otp.low_unit.r = low_unit_red;
        cal.CalIllum_En = compensation;
        EXPECT_EQ(red_pregains(), red) << lights;
        EXPECT_EQ(cal.GainSetNum, sets);
    }
    EXPECT_THAT(cal.pregain_h, GainNear({520, 512, 500}));
}

TEST_F(Pregain, RawValuesOutrankTunedGainsWhichOutrankTheHosts)
{
    // Against a golden red of 1024 these give 500, 495 and 490, in place of the 520, 530 and 540
    // from the host's data.
    inst.tuning.otpgain = {{{{1000, 512, 1024}, kGolden}, {{990, 512, 1024}, kGolden}, {{980, 512, 1024}, kGolden}}};
    EXPECT_THAT(red_pregains(), testing::ElementsAre(500, 495, 490));
    // Green is 1100 and 1000, so the unit needs a tenth more red.
    inst.tuning.otpvalue.light[AWB_OTP_MID] = {{500, 1090, 1110, 550}, {500, 1000, 1000, 500}};
    // Red needs 1100 / 500 = 2.2 on the unit and 1000 / 500 = 2 on the golden module, and 2.2 / 2
    // * 512 is 563. Just the middle light has raw values here, so the other two keep their tuned
    // gains.
    EXPECT_THAT(red_pregains(), testing::ElementsAre(500, 563, 490));
}

TEST_F(Pregain, ADevelopersOptionReplacesItFromTheFirstLoadOn)
{
    const ScopedProperty red("vendor.debug.awb.gainR", "600");
    inst.switches.gain_option = kOverrideRawPregain;
    EXPECT_THAT(red_pregains(), testing::Each(600u));
}

TEST_F(Pregain, AModuleFarFromTheGoldenOneIsReported)
{
    // The cases sit on both sides of each limit around 512: a distance of 41 (553, 471) is silent
    // and 42 warns, while 77 (589) still passes and 78 (590, 434) fails. A warning can thus come
    // with a PASS.
    const struct {
        uint32_t red;
        bool warns;
        const char* verdict;
    } cases[] = {{553, false, "PASS"}, {554, true, "PASS"}, {589, true, "PASS"}, {590, true, "FAIL"},
                 {471, false, "PASS"}, {470, true, "PASS"}, {434, true, "FAIL"}};
    inst.log.level = inst.switches.auto_test = 1;
    for (const auto& [red, warns, verdict] : cases) {
        // The golden red is 1024, twice 512, so doubling the value makes the pregain come out as
        // exactly `red`.
        inst.host.otp.high_unit.r = 2 * red;
        red_pregains();
        EXPECT_EQ(log.text().find("over module variation") != std::string::npos, warns) << red;
        EXPECT_THAT(log.text(), HasSubstr(std::string("Pregain1Chk:") + verdict)) << red;
    }
}

class Nvram : public CoreFixture {
protected:
    Nvram()
    {
        // The rest of the block is zero. These fields are the ones that validation needs, as the
        // test of invalid blocks shows by spoiling them one at a time.
        block.calibrate.slope_denominator = 128;
        block.d65gain.gain = {1024, 512, 768};
        sim::fill(block.spatgain.gain, block.d65gain.gain);
        block.chip = {512, 8191, 256};
        blocks.main = &block;
        // Starts as false so that a test can tell whether a push asked for a refresh.
        inst.tuning_source.refresh_pending = false;
    }

    awb_result_t push(bool non_bayer = false) { return awb_set_tune_param(inst, blocks, non_bayer); }

    awb_nvram_main_t block{};
    awb_tune_param_t blocks{};
    Tuning& tuning = inst.tuning;
};

TEST_F(Nvram, AnInvalidMainBlockChangesNothing)
{
    const awb_nvram_main_t valid = block;
    awb_hwconfig_Param hwconfig{};
    hwconfig.fullbit_threshold = 9;
    // A good block travels with the bad one, to show that the push is refused as a whole and not
    // block by block.
    blocks.hwconfig = &hwconfig;
    for (const auto spoil : std::initializer_list<void (*)(awb_nvram_main_t&)>{
             [](auto& b) { b.chip.rotation_unit = 255; }, [](auto& b) { b.calibrate.slope_denominator = 0; },
             [](auto& b) { b.d65gain.gain.g = 0; }, [](auto& b) { b.spatgain.gain[AWB_SPAT_HIGH_CWF_DF].b = 0; }}) {
        // The assignment yields `block` itself, so each case starts from the valid copy and has a
        // single fault.
        spoil(block = valid);
        log.clear();
        EXPECT_EQ(push(), E_LIBAWB_INVALID_PARAM);
        EXPECT_THAT(log.text(), HasSubstr("NvramParam:Fail"));
    }
    EXPECT_EQ(tuning.chip.gain_unit, 0);
    EXPECT_EQ(tuning.hwconfig.fullbit_threshold, 0u);
    EXPECT_FALSE(inst.tuning_source.refresh_pending);
}

TEST_F(Nvram, ShortenedRecordsKeepTheirTailsButForTheRateControls)
{
    // Values already in force before the push, so that the checks can tell a field that is kept
    // from one that is overwritten.
    tuning.convergency.relative_threshold = 7;
    tuning.mwb.FlashGainForceEn = 1;
    tuning.misc.latency_enable = tuning.misc.cache_enable = tuning.misc.conv_ctrl_enable = 1;
    block.convergency = {25, 225, 1};
    block.prefercolor.threshold[0] = 11;
    block.mwb.half_range = {3, 4};
    block.misc.strobe_crop_y = 2;
    block.info.date = 1231;
    block.nonbayer.matrices.m1[1] = 99;
    ASSERT_EQ(push(true), AWB_OK);

    EXPECT_THAT(tuning.convergency, testing::FieldsAre(25, 225, 1, 0, 7));
    EXPECT_EQ(tuning.prefercolor.threshold[0], 11);
    EXPECT_EQ(std::pair(tuning.mwb.half_range.y, tuning.mwb.FlashGainForceEn), std::pair(4, 1));
    EXPECT_EQ(std::pair(tuning.misc.strobe_crop_y, tuning.info.date), std::pair(2, 1231));
    EXPECT_EQ(tuning.misc.latency_enable, 1);
    EXPECT_EQ(tuning.misc.cache_enable | tuning.misc.conv_ctrl_enable, 0);
    EXPECT_EQ(tuning.nonbayer.matrices.enable, 1);
    // The 99 stored in the block does not arrive: the push sets the identity, with 1024 as one.
    EXPECT_THAT(tuning.nonbayer.matrices.m1, testing::ElementsAre(1024, 0, 0, 0, 1024, 0, 0, 0, 1024));
    EXPECT_TRUE(inst.tuning_source.refresh_pending);
}

TEST_F(Nvram, ABlockPushedAloneLeavesTheOthersInForce)
{
    block.misc.cct_source = 2;
    push();
    awb_hwconfig_Param hwconfig{};
    hwconfig.fullbit_threshold = 9;
    // Drops the pointer to the main block too, so the second push carries the hardware
    // configuration alone.
    blocks = {};
    blocks.hwconfig = &hwconfig;
    ASSERT_EQ(push(), AWB_OK);
    EXPECT_EQ(tuning.hwconfig.fullbit_threshold, 9u);
    EXPECT_EQ(tuning.misc.cct_source, 2u);
    EXPECT_THAT(tuning.d65gain.gain, GainNear({1024, 512, 768}));
}

TEST_F(Nvram, AnExchangeHandsTheEarlierBlockBack)
{
    push();
    block.chip.gain_max = 4095;
    block.nonbayer.matrices.m2[3] = 99;
    // Of the flag only bit 0 counts, and the matrices go back to the identity.
    for (const auto& [flag, non_bayer, previous_max] : {std::tuple(2u, 0u, 8191), std::tuple(3u, 1u, 4095)}) {
        // A fresh copy for each round, because the call overwrites it with the block that was in
        // force.
        awb_nvram_main_t given = block;
        EXPECT_EQ(awb_tune_param_exchange(inst, blocks, flag, given), E_LIBAWB_NULL_POINTER);
        // The first round returns the 8191 of the plain push, the second the 4095 that the first
        // round put in force.
        EXPECT_EQ(given.chip.gain_max, previous_max);
        EXPECT_EQ(tuning.chip.gain_max, 4095);
        EXPECT_EQ(tuning.nonbayer.matrices.enable, non_bayer);
        EXPECT_THAT(tuning.nonbayer.matrices.m2, testing::ElementsAre(1024, 0, 0, 0, 1024, 0, 0, 0, 1024));
    }
}

TEST_F(Nvram, TheFaceFieldsInSpareBytesFindTheirPlaces)
{
    // Stored blocks fix these positions.
    awb_nvram_face_t& face = block.face;
    face.common[76] = 150;
    face.assist[37] = 1;
    // The length is given because the bytes contain zeros. The distinct values tie positions to
    // fields: 3 at byte 1365 arrives as `face_limit`, 0x40 at 1368 as `calcp3_y_wei` and 0x30 at
    // 1373 as `pose_pen_gain`.
    std::memcpy(&face.assist[1364], "\1\3\0\0\x40\0\0\0\1\x30\0\0", 12);
    tuning.facecmn.aifa_en = 1;
    push();
    EXPECT_EQ(tuning.facecmn.face_limit, 3);
    EXPECT_EQ(tuning.facecmn.aifa_en, 0);
    EXPECT_EQ(tuning.facepref.speed, 100);
    EXPECT_EQ(tuning.faceast.speed, 150);
    EXPECT_EQ(tuning.faceast.gm_offset_disable, 1);
    EXPECT_EQ(tuning.faceast.calcp3_y_wei, 0x40);
    EXPECT_EQ(tuning.faceast.pose_pen_mode, 1);
    EXPECT_EQ(tuning.faceast.pose_pen_gain, 0x30);
    EXPECT_EQ(tuning.faceast.unused_interp_by_lv, 1);

    // Neither speed byte held the 100 checked above, so a speed is not always the stored byte as
    // it stands. The round trip therefore uses two values that come back unchanged.
    face.common[76] = 20;
    face.common[77] = 30;
    push();
    const awb_nvram_face_t back = face_param_to_nvram(tuning);
    EXPECT_EQ(std::memcmp(&back, &face, sizeof face), 0);
}

TEST_F(Nvram, TestToolsAreToldOfUnusualValuesOnTheFirstGeneration)
{
    inst.switches.auto_test = 1;
    // 461 and 563 both lie 51 from 512 and still pass; the 460 and 564 set further down are one
    // step too far.
    sim::fill(block.prefergain.gain, awb_gain_t{461, 512, 563});
    for (awb_prefer_factors_t& factors : block.prefercolor.factors) {
        sim::fill(factors.above, awb_rb_factor_t{512, 512});
        sim::fill(factors.below, awb_rb_factor_t{512, 512});
    }
    push();
    EXPECT_THAT(log.text(), HasSubstr("ChkResult:0 NvramChk:PASS"));

    block.prefergain.gain[7][22] = {460, 512, 564};
    block.dayprob.probability[0][0] = -1;
    block.convergency.speed = 101;
    block.prefercolor.p2[2].below[10] = 257;
    block.prefercolor.factors[1].below[10].b = 600;
    push();
    // Six values were spoiled, as the gain cell above has two, its red and its blue.
    EXPECT_THAT(log.text(), HasSubstr("ChkResult:6 NvramChk:FAIL"));

    generation.id = Generation::Id::kSecond;
    // The block still holds the unusual values, so without this the message from the last push
    // would be found.
    log.clear();
    push();
    EXPECT_THAT(log.text(), Not(HasSubstr("NvramChk")));
}

TEST_F(Nvram, ARefreshDerivesTheCommonVariables)
{
    block.spatgain.gain[AWB_SPAT_TEMPORAL] = {512, 512, 1536}; // half the red gain of D65 and twice the blue
    block.calibrate.gain[AWB_LAMP_CWF] = {900, 512, 950};
    block.convergency.speed = 25;
    push();
    inst.calibration.pregain_h = {640, 512, 512};
    inst.host.sensor.rc_cnv = 2;
    inst.host.sensor.algo_rate = 15;
    awb_refresh_sensor_info(inst);
    update_common_var(inst);

    EXPECT_EQ(calls, "t");
    // The pregain scales the D65 gain: 1024 * 640 / 512 = 1280 for red, while green and blue are
    // multiplied by one.
    EXPECT_THAT(inst.common.OutputCal, GainNear({1280, 512, 768}));
    // Half the red and twice the blue are equal and opposite steps on a log scale, so the point
    // moves along the first axis alone. A gain equal to that of D65 lies at the origin.
    EXPECT_THAT(inst.common.spatial_points[AWB_SPAT_TEMPORAL], testing::FieldsAre(-512, 0));
    EXPECT_THAT(inst.common.spatial_points[AWB_SPAT_HIGH], testing::FieldsAre(0, 0));
    EXPECT_THAT(inst.common.asd_cwf_gain, GainNear({900, 512, 950}));
    EXPECT_EQ(inst.gains.speed, 25);
    EXPECT_EQ(std::pair(inst.common.RcCnv, inst.common.algo_rate), std::pair(0u, 15u));
}

TEST_F(Nvram, ARefreshGuardsTheCacheThresholds)
{
    tuning.misc.cache_enable = 1;
    tuning.misc.cache_thresholds = {10, 5, 30};
    update_common_var(inst);
    // The total is lowered from 30 in the tuning itself, which is why the message below prints 20.
    EXPECT_EQ(tuning.misc.cache_thresholds.total, 20);
    EXPECT_EQ(tuning.misc.cache_enable, 1);

    tuning.misc.cache_thresholds.green = 0;
    update_common_var(inst);
    EXPECT_EQ(tuning.misc.cache_enable, 0);
    EXPECT_THAT(log.text(), HasSubstr("force disable CDet - thr(0, 5, 20)"));
}

TEST(MulDivRound, DividesFirstWhenTheProductIsLarge)
{
    EXPECT_EQ(awb_mul_div_round(600, 512, 1000), 307);
    EXPECT_EQ(awb_mul_div_round(1 << 20, 512, 1000), 1049 * 512);
    // Dividing first rounds 600 / 1000 to 1 and gives 1 * 1024, where multiplying first would give
    // 614. Callers lose that precision once the product is large.
    EXPECT_EQ(awb_mul_div_round(600, 1024, 1000), 1024);
    EXPECT_EQ(awb_mul_div_round(600, 512, 0), 0);
}

} // namespace
} // namespace awb::test
