/*
 * Checks the last part of the way to the host: moving the current gain towards the target,
 * estimating its temperature and tint, and reformatting it with the calibrations. The Output
 * fixture fills the gains that these steps share in the instance, and each test calls one step
 * directly, so no estimate has to run first. The remaining tests cover the reset of an output
 * record, the developer's override and the numbered dump files.
 */
#include <cstring>

#include "core/output/cct.h"
#include "core/output/debug_steps.h"
#include "core/output/output_steps.h"
#include "core_fixture.h"
#include "hdrwb/handle.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

/// Without rotation, X is 256 for each octave of R gain over B gain: these lie at -512, -256, 0, 256 and 512.
constexpr awb_gain_t kLadder[]{{256, 512, 1024}, {512, 512, 1024}, kUnityGain, {1024, 512, 512}, {1024, 512, 256}};

class Output : public CoreFixture {
protected:
    // The distance from output to target is 400 in red and 200 in blue. With a speed of 25 a first
    // step covers 100 and 50 of it.
    Output()
    {
        inst.common.StatCal = {1024, 512, 768};
        inst.tuning.chip = {512, 8191, 256};
        inst.tuning.cct = {{2000, 3000, 4000, 5000, 8000}, {-512, -256, 0, 256, 512}};
        inst.frame.speed_mode = AWB_SPEED_MODE_SMOOTH;
        output = {400, 512, 600};
        inst.gains.output_no_pref[0] = kUnityGain;
        inst.gains.target = {800, 512, 400};
        inst.gains.target_no_pref = {612, 512, 512};
        inst.gains.speed = 25;
    }

    awb_gain_t step()
    {
        convergence_speed_ctrl(inst);
        return output;
    }

    // The entry that the smoothing test sees moving, while the capture entry stays at zero.
    awb_gain_t& output = inst.gains.output[0];
};

TEST_F(Output, SmoothingCoversItsShareOfTheWayUntilItIsNearEnough)
{
    // With StatCal applied the distances are 800, 300, then 600, 225, then 450, 168.
    inst.tuning.convergency.stable_threshold = 500 * 500;
    EXPECT_THAT(step(), GainNear({500, 512, 550}));
    EXPECT_THAT(inst.gains.output_no_pref[0], GainNear({537, 512, 512}));
    EXPECT_THAT(step(), GainNear({575, 512, 512}));
    EXPECT_EQ(inst.gains.stable, 0u);
    EXPECT_THAT(step(), GainNear({800, 512, 400}));
    EXPECT_EQ(inst.gains.stable, 1u);
    EXPECT_THAT(inst.gains.output[AWB_STAT_KIND_CAPTURE], GainNear({0, 0, 0}));
}

TEST_F(Output, TheHostsSpeedTheMinimumStepAndTheRelativeThresholdEachHaveTheirSay)
{
    // A speed of 0 from the host replaces the 25 and stops all movement, until the minimum step
    // moves each channel by 1.
    inst.host.speed_ctrl = {.enable = 1, .speed = 0};
    EXPECT_THAT(step(), GainNear({400, 512, 600}));
    inst.tuning.convergency.min_step = 1;
    EXPECT_THAT(step(), GainNear({401, 512, 599}));
    // Without relative_enable this threshold changes nothing. Once enabled, it lets the gain jump
    // to the target despite the host's speed of 0.
    inst.tuning.convergency.relative_threshold = 900 * 900;
    EXPECT_THAT(step(), GainNear({402, 512, 598}));
    inst.tuning.convergency.relative_enable = 1;
    EXPECT_THAT(step(), GainNear({800, 512, 400}));
}

TEST_F(Output, AOneShotIsDampedInDimLightUnlessTheModeOrTheStrobeExplainsIt)
{
    // Between the light values 20 and 60 the share of the way grows from nothing to all of it: at
    // 30 it is 10 / 40, so red goes from 400 to 500. A change of mode or a strobe takes the whole
    // way even at 10.
    const struct {
        int32_t smooth_enable, light_value;
        bool mode_changed, strobe;
        uint32_t red;
    } cases[] = {
        {0, 0, false, false, 800},  {1, 10, false, false, 400}, {1, 30, false, false, 500},
        {1, 90, false, false, 800}, {1, 10, true, false, 800},  {1, 10, false, true, 800},
    };
    inst.frame.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    for (const auto& [smooth_enable, light_value, mode_changed, strobe, red] : cases) {
        // Each step moves the output, so every case has to start from 400 again.
        output.r = 400;
        inst.tuning.oneshot = {smooth_enable, 20, 60};
        inst.frame.light_value = light_value;
        inst.frame.strobe_fired = strobe;
        inst.host.mode_changed = mode_changed;
        EXPECT_EQ(step().r, red);
        // The step uses up the change of mode, and a one-shot counts as stable even where it was
        // held back.
        EXPECT_FALSE(inst.host.mode_changed);
        EXPECT_EQ(inst.gains.stable, 1u);
    }
}

TEST_F(Output, TheTemperatureFollowsTheAnchorsInMired)
{
    const auto cct = [&](const awb_gain_t& gain) { return awb_calc_gain_cct(gain, {256, 0}, inst.tuning.cct).cct; };
    // X would be -768 here, beyond the first anchor, so the result stays at 2000.
    EXPECT_EQ(cct({128, 512, 1024}), 2000);
    EXPECT_EQ(cct(kLadder[1]), 3003); // 333 mired
    EXPECT_EQ(cct(kLadder[2]), 4000);
    // X is 128, halfway between 250 and 200 mired. The tolerance of 25 is narrow enough to exclude
    // 4500, the middle in kelvin.
    EXPECT_NEAR(cct({724, 512, 512}), 1e6 / 225, 25);
    EXPECT_EQ(cct(kLadder[4]), 8000);
}

TEST_F(Output, TheTintRunsFromCoolWhiteToTriBandAndFromDaylightFluorescentToD65)
{
    // The point is measured from D65, so TL84 lies at -21, CWF at -100 and DF at -41. F_Idx falls
    // from 100 at TL84 through 0 at -60 to -100 at CWF, so -80 gives -50. DF_Idx falls from 100 at
    // D65 through 0 at -20 to -100 at DF. Both are held at their ends.
    awb_calibrate_Param lamps{};
    lamps.xy[AWB_LAMP_D65].y = -400;
    lamps.xy[AWB_LAMP_TL84].y = -421;
    lamps.xy[AWB_LAMP_CWF].y = -500;
    lamps.xy[AWB_LAMP_DF].y = -441;
    const struct {
        int32_t y, f, df;
    } cases[] = {{5, 100, 100}, {-10, 100, 50}, {-20, 100, 0}, {-60, 0, -100}, {-80, -50, -100}, {-150, -100, -100}};
    for (const auto& [y, f, df] : cases) {
        awb_cct_info_t info{};
        info.point.y = y;
        awb_cct_tint(lamps, info);
        EXPECT_EQ(std::pair(info.F_Idx, info.DF_Idx), std::pair(f, df)) << y;
    }
}

TEST_F(Output, TheTuningSaysWhichGainTheTemperatureDescribes)
{
    output = kLadder[0];
    inst.gains.full_wb = kLadder[3];
    inst.gains.output_no_pref[0] = kLadder[4];
    // Source 1 describes the full gain and 2 the one without preference; 0 and the unknown 3 both
    // describe the output. The temperature of the full gain is kept up to date whichever is
    // chosen.
    for (const auto& [source, cct] : {std::pair{0u, 2000}, {1u, 5000}, {2u, 8000}, {3u, 2000}}) {
        inst.tuning.misc.cct_source = source;
        estimate_cct(inst);
        EXPECT_EQ(inst.gains.cct_info.cct, cct);
        EXPECT_EQ(inst.gains.full_wb_cct, 5000);
    }

    inst.frame.awb_mode = AWB_MODE_MWB;
    inst.manual.cct = 3456;
    estimate_cct(inst);
    EXPECT_EQ(inst.gains.cct_info.cct, 3456);
    // While the window has no extent, the host's own temperature is reported. With a half range
    // the gain may differ from the request, so the temperature is calculated from the output
    // again.
    inst.tuning.mwb.half_range.y = 1;
    estimate_cct(inst);
    EXPECT_EQ(inst.gains.cct_info.cct, 2000);
}

TEST_F(Output, AValidShortExposureGainGetsATemperatureToo)
{
    inst.tuning.hdr.hdrconfig.se_hdr_enable = 1;
    inst.modules.hdrwb = make_owned<hdrwb_handle_t>();
    hdrwb_handle_t& hdr = *inst.modules.hdrwb;
    hdr.se_hdr_en = true;
    hdr.se_output_gain = kLadder[3];
    estimate_cct(inst);
    EXPECT_EQ(hdr.se_cct, 0);
    // The gain was there before; this flag alone decides whether it gets a temperature.
    hdr.se_output_valid = true;
    estimate_cct(inst);
    EXPECT_EQ(hdr.se_cct, 5000);
}

TEST_F(Output, ReformattingAppliesBothCalibrationsAndLiftsTheSmallestChannelToUnity)
{
    inst.calibration.pregain_h = {640, 512, 512};
    inst.gains.target = {128, 512, 512};
    inst.gains.full_wb = {600, 512, 600};
    const ReformattedGains gains = reformat_awb_gain(inst, AWB_MODE_AUTO);
    // StatCal doubles red and the pregain adds a factor of 1.25, so 400 becomes 1000. The full
    // gain and the one without preference leave out the pregain, except for the field that is
    // named as calibrated.
    EXPECT_THAT(gains.awb, GainNear({1000, 512, 900}));
    EXPECT_THAT(gains.pregain_removed, GainNear({800, 512, 900}));
    EXPECT_THAT(gains.full_wb, GainNear({1200, 512, 900}));
    EXPECT_THAT(gains.target, GainNear({512, 819, 1229})); // {320, 512, 768} times 1.6
    EXPECT_THAT(gains.no_pref, GainNear({1024, 512, 768}));
    EXPECT_THAT(gains.calibrated_no_pref, GainNear({1280, 512, 768}));
}

TEST_F(Output, OnlyAnAutomaticModeHasAFullGainAndAnAdjustmentOfItsOwn)
{
    // The hook adds 100 to red, which makes it visible where it ran: the MWB2 gain shows 900, the
    // MWB gain stays at 800. In MWB the full gain simply repeats the output's.
    generation.adjust_output_gains = [](awb_inst_t&, awb_gain_t& gain, awb_gain_t&, awb_gain_t&, awb_gain_t&) {
        gain.r += 100;
    };
    EXPECT_THAT(reformat_awb_gain(inst, AWB_MODE_MWB2).awb, GainNear({900, 512, 900}));
    const ReformattedGains manual = reformat_awb_gain(inst, AWB_MODE_MWB);
    EXPECT_THAT(manual.awb, GainNear({800, 512, 900}));
    EXPECT_THAT(manual.full_wb, GainNear({800, 512, 900}));
}

TEST_F(Output, ANonBayerSensorsGainPassesTheSecondMatrix)
{
    // The first matrix doubles red and the second halves it again, so the sensor's red needs twice the gain.
    inst.tuning.nonbayer.matrices = {1, {2048, 0, 0, 0, 1024, 0, 0, 0, 1024}, {512, 0, 0, 0, 1024, 0, 0, 0, 1024}};
    inst.frame.non_bayer = 1;
    EXPECT_THAT(reformat_awb_gain(inst, AWB_MODE_AUTO).awb, GainNear({1600, 512, 900}, 0.2));
    // The matrices change the returned gain, while the copy kept in the instance remains the one
    // before them.
    EXPECT_THAT(inst.gains.reformatted.awb, GainNear({800, 512, 900}, 0.2));
}

TEST_F(Output, WithoutTuningTheGainsAreUnity)
{
    // One missing channel is enough to count as no tuning.
    inst.common.StatCal.b = 0;
    const ReformattedGains gains = reformat_awb_gain(inst, AWB_MODE_AUTO);
    for (const awb_gain_t& gain : {gains.awb, gains.pregain_removed, gains.full_wb, gains.target, gains.no_pref})
        EXPECT_THAT(gain, GainNear(kUnityGain));
}

TEST(OutputRecord, AResetLeavesWhatIsNoGainToTheCaller)
{
    awb_output_t out;
    // Bytes of 1 make an untouched field recognisable as 0x01010101, as the temperature shows at
    // the end.
    std::memset(&out, 1, sizeof out);
    awb_reset_output_gain(out);
    for (const awb_gain_t& gain :
         {out.pv_awb_gain, out.pv_strobe_raw_pregain2, out.awb_info.raw_pregain, out.awb_sync_input_dx2.target_gain,
          out.awb_sync_output_dx2.gains[1], out.se_output_gain})
        EXPECT_THAT(gain, GainNear(kUnityGain));
    EXPECT_THAT(out.private_info[0].words, testing::Each(0u));
    EXPECT_EQ(out.awb_info.cct, 0x01010101);
}

TEST_F(Output, ADeveloperOverridesTheGainsThatTheOptionNames)
{
    const ScopedProperty red("vendor.debug.awb.gainR", "600");
    inst.switches.gain_option = kOverridePreviewGain;
    // Reads the properties, so it has to come after they are set. Green and blue have none and
    // become 512; they are not taken from the gain passed in.
    awb_update_dbg_gain_option(inst);
    EXPECT_THAT(debug_set_awbgain(inst, kOverridePreviewGain, kLadder[0]), GainNear({600, 512, 512}));
    EXPECT_THAT(debug_set_awbgain(inst, kOverrideCaptureGain, kLadder[0]), GainNear(kLadder[0]));
}

TEST_F(Output, DumpsAreNumberedFromTheFrameThatSwitchedThemOn)
{
    const DebugRoot root;
    const auto dump = [&](const char* name) { return read_file(root.path() / "data/vendor/awb" / name); };
    const auto run = [&](int32_t enable, char mark) {
        inst.switches.dump_enable = enable;
        inst.debug.info.header.exif_version = inst.debug.data.grid.size = mark;
        dbg_proc(inst);
    };
    // The count starts over when dumping is switched on: b goes to file 0, c to file 1, and e
    // replaces b in file 0.
    run(0, 'a'), run(1, 'b'), run(1, 'c'), run(0, 'd'), run(1, 'e');

    const std::string file = dump("awb_debug_1.dat");
    ASSERT_EQ(file.size(), 14204u);
    // The file begins with two little-endian offsets, 8 and 0x1f20 = 7968, and the mark is found
    // at both. The length of 9 is given because the text contains zero bytes.
    EXPECT_EQ(file.substr(0, 9), std::string("\x08\0\0\0\x20\x1f\0\0c", 9));
    EXPECT_EQ(file[7968], 'c');
    EXPECT_EQ(dump("awb_debug_0.dat").at(8), 'e');

    // Without the directory the file cannot be opened. The number in the message shows that
    // counting went on from e.
    std::filesystem::remove_all(root.path() / "data");
    run(1, 'f');
    EXPECT_THAT(log.text(), HasSubstr("fail to open file to save file: /data/vendor/awb/awb_debug_1.dat"));
}

} // namespace
} // namespace awb::test
