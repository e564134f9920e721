// The sun assist: the host's segmentation of the scene into classes such as sky.
#include "api/util/util_if.h"
#include "assists/sun/sun_assist.h"
#include "gen2/estimate/exif_simulation.h"
#include "support/environment.h"
#include "support/log_capture.h"
#include "system/assists/assisted_camera.h"

namespace awb::test {
namespace {

/// A third of the frame is blue sky, to the left so that a turn shows. The rest looks like fluorescent light.
class SunAssistedCamera : public AssistedCamera {
protected:
    // 64 x 64 blocks out of 128 x 96 are exactly a third, which is where the probability of 1024 /
    // 3 = 341 in these tests comes from.
    static constexpr sim::Rect kSky{.width = 64, .height = 64};

    SunAssistedCamera() { sim::tune_sun_assist(tuning); }

    // The enable is posted to the running camera, so it has to follow start(). No map is posted
    // yet, and the first frame of a test is therefore unassisted.
    void start_outdoors(const sim::Setup& setup = kFromNvram)
    {
        start(sim::Scene(grey(kTriBand)).paint(kSky, sim::kSampleSensor.see(sim::kBlueSky, kD65)), setup);
        camera->input.light_value = 120;
        enable(true);
    }

    void enable(bool on) { post(AWB_ALGO_CTRL_SET_SA_ENABLE, uint32_t{on}); }

    awb_gain_t shoot_with(const sim::SegmentationMap& map)
    {
        post(AWB_ALGO_CTRL_SET_SA_INFO, map.info());
        return shoot();
    }

    // Marks as sky the same blocks that are blue in the scene.
    const sim::SegmentationMap sky = sim::SegmentationMap().paint(kSky, SA_CLASS_SKY);
};

// Only the map is turned and the scene stays as it is, so the assist has to turn the map back
// before its sky meets the blue blocks. The target is the D65 gain, reached from the fluorescent
// one.
TEST_F(SunAssistedCamera, TheSkyTakesTheGainToItsTargetHoweverThePhoneIsHeld)
{
    for (const int degrees : {0, 90, 180, 270}) {
        start_outdoors(degrees == 0 ? sim::Setup{} : kFromNvram);
        EXPECT_THAT(shoot(), GainNear(gain_of(kTriBand), 2));
        EXPECT_THAT(shoot_with(sky.turned(degrees)), GainNear(gain_of(kD65), 1)) << degrees << " degrees";
        EXPECT_EQ(debug().gen1.sun_assist.scene_prob[0], 1024U / 3) << degrees << " degrees";
    }
}

// The unknown class sits in the bottom right corner, far from the sky, and still the gain falls
// back to the unassisted one. The map is painted on a copy, since the fixture's own is const.
TEST_F(SunAssistedCamera, AnUnknownClassSpoilsTheWholeMap)
{
    start_outdoors();
    const awb_gain_t unassisted = shoot();
    shoot_with(sky);
    EXPECT_THAT(shoot_with(sim::SegmentationMap(sky).paint({127, 95}, SA_CLASS_NONE)), GainNear(unassisted));
    EXPECT_EQ(debug().gen1.sun_assist.support_code, 3U);
}

// Right after the switch-off the state is 4 while the gain is on its way back. After 30 more
// frames it is 0 and the gain has arrived.
TEST_F(SunAssistedCamera, ASwitchOffFadesBackToTheUnassistedGain)
{
    // The scene probability then moves the gain too, and would go on doing so if it froze.
    sim::fill(tuning.aisa.aisanvram.data.day_prob, 0);
    start_outdoors();
    const awb_gain_t unassisted = shoot();
    shoot_with(sky);
    post(AWB_ALGO_CTRL_SET_SA_INFO, sky.info());
    camera->film();

    enable(false);
    camera->film();
    EXPECT_EQ(debug().gen1.sun_assist.effective_state, 4U);

    EXPECT_THAT(camera->film(30).pv_awb_gain, GainNear(unassisted, 0.2));
    EXPECT_EQ(debug().gen1.sun_assist.effective_state, 0U);
}

// The confidence rises from 0 at a probability of 100 to 1 at 300, so 341 gives the predictor full
// weight. Its D50 gain is neither the sky's target nor the scene's own, which shows where the
// result came from.
TEST_F(SunAssistedCamera, TheSecondGenerationGetsTheOutdoorProbability)
{
    awb2_ig_param_t& outdoors = tuning.normal2.integrator.predictors[1];
    outdoors.conf =
        sim::confidence_from(sim::add_lut(tuning.normal2, sim::Curve{{100, 0}, {300, 1}}), AWB2_PROP_SA_OUTDOOR_PROB);
    outdoors.gain = sim::fixed_gain(tuning.normal2, gain_of(kD50));
    sim::set_predictor_levels(tuning.normal2, {{1}, {0}});
    start_outdoors(kSecondGeneration);
    EXPECT_THAT(shoot_with(sky), GainNear(gain_of(kD50), 1));
    EXPECT_EQ(debug_field<int16_t>(kDbgSunProbability), 1024 / 3);

    enable(false);
    EXPECT_THAT(shoot(), GainNear(gain_of(kTriBand), 2));
}

// With a crop of 2, a strobe frame leaves out columns 30 and 31 of the 32, so column 29 is the
// last one inside. Row 23 is at the bottom, below the sky, and holds plain fluorescent grey.
// Dividing by 16 takes 12-bit levels to 8 bits.
TEST_F(SunAssistedCamera, ACustomMultiWbRunShowsItTheSameLevelsInsideTheStrobeMargins)
{
    tuning.normal2.misc.strobe_crop_x = 2;
    start_outdoors(kSecondGeneration);
    shoot_with(sky);
    const auto green_at = [](int column) { return sa_get_block_stat(0, column, 23).value().mean.g; };
    const double level = grey(kTriBand).g / 16;
    EXPECT_NEAR(green_at(31), level, 1);

    camera->input.strobe_fired = 1;
    // Posts statistics without processing a frame, so that the multi-WB run below is what passes
    // them to the assist.
    camera->post_statistics();
    post(AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG,
         awb_custom_multi_wb_config_t{.input = &camera->input, .output = &camera->output});
    EXPECT_NEAR(green_at(29), level, 1);
    EXPECT_LE(green_at(31), level + 1) << "the margin still has the 12-bit sums of the frame before";
}

// The recording says 900 where the posted map would give 341, so the values show which of the two
// was used.
TEST_F(SunAssistedCamera, TheSecondGenerationReplaysARecordedProbabilityAndClasses)
{
    start_outdoors(kSecondGeneration);
    const std::vector<uint8_t> classes(32 * 24, SA_CLASS_SKY);
    const ExifSunAssist recorded{700, 900, classes.data(), 32, 24};
    const ExifItem item{AWBSIM_SET_EXIF_IN_AISA, &recorded, sizeof recorded};
    ASSERT_EQ(awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(ExifItems{1, &item})), AWB_OK);
    shoot_with(sky);
    EXPECT_EQ(debug_field<int16_t>(kDbgSunProbability), 900);
    EXPECT_EQ(debug_field<awb2_dbg_sun_assist_t>(kDbgSunSummary).value().strength, 700);
    const auto words = debug_field<std::array<uint32_t, 128>>(kDbgSunClassMap).value();
    // Six classes to a word make 128 words for 32 x 24 blocks. The lowest five bits of the last
    // word are block 127 * 6 = 762, which is column 26 of the bottom row.
    EXPECT_EQ(words.back() & 31, SA_CLASS_SKY) << "the posted map has no sky at the bottom";
}

// On a grid of 16 x 12 the blocks are 8 wide, so the sky's 64 columns end after block 7.
TEST_F(SunAssistedCamera, TheSecondGenerationTellsItOfANewGrid)
{
    using ClassMap = std::array<uint32_t, 128>; // six classes of five bits to a word
    start_outdoors(kSecondGeneration);
    post(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{16, 12, 8, 8});
    shoot_with(sky);
    const ClassMap classes = debug_field<ClassMap>(kDbgSunClassMap).value();
    // Looks up a block of the top row: column 7 is in word 1, shifted by 7 % 6 * 5 = 5 bits.
    const auto class_of = [&](int column) { return classes[column / 6] >> column % 6 * 5 & 31; };
    EXPECT_EQ(class_of(7), SA_CLASS_SKY);
    EXPECT_NE(class_of(8), SA_CLASS_SKY);
}

// The host switches the assist off, but the mode property keeps it running, which the logged map
// line proves. The properties are in place before the camera starts.
TEST_F(SunAssistedCamera, ItsDebugPropertiesReachItInBothGenerations)
{
    const ScopedProperty logging("vendor.debug.awb.sa.log.enable", "1");
    const ScopedProperty forced_on("vendor.debug.awb.sa.mode", "1");
    for (sim::Setup setup : {kFromNvram, kSecondGeneration}) {
        const LogCapture log;
        setup.hooks = kCapturingHooks;
        start_outdoors(setup);
        enable(false);
        shoot_with(sky);
        EXPECT_THAT(log.text(), testing::HasSubstr("OBJ(16), Count(341), AvgCV(255)"));
    }
}

TEST_F(SunAssistedCamera, ItsDebugPropertiesHoldUntilTheyAreSetAgain)
{
    constexpr const char* kMapLine = "OBJ(16), Count(341), AvgCV(255)";
    // Has the properties read again at each frame, so that a later change can take effect in a
    // running camera.
    const ScopedProperty reread("vendor.debug.awb.perframe.prop_check", "1");
    for (sim::Setup setup : {kFromNvram, kSecondGeneration}) {
        LogCapture log;
        setup.hooks = kCapturingHooks;
        {
            const ScopedProperty logging("vendor.debug.awb.sa.log.enable", "1");
            const ScopedProperty forced_on("vendor.debug.awb.sa.mode", "1");
            start_outdoors(setup);
            enable(false);
            // Runs a frame while the properties still exist, because they are removed at the end
            // of this block.
            shoot();
        }
        log.clear();
        shoot_with(sky);
        EXPECT_THAT(log.text(), testing::HasSubstr(kMapLine)) << "the properties are gone, but were not set to 0";

        const ScopedProperty silent("vendor.debug.awb.sa.log.enable", "0");
        // Lets the camera pick up the 0 before the log is cleared for the frame that counts.
        shoot();
        log.clear();
        shoot_with(sky);
        EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr(kMapLine)));
    }
}

// The lists have one, two or three entries in turn and the classes shift with each reload. The map
// shows the last entry of the new list: reload 4 has length 2 with classes 5 and 6, and paints 4 +
// 2 = 6. A wrong length or an old list would miss it.
TEST_F(SunAssistedCamera, EachReloadBringsItsOwnSceneList)
{
    start_outdoors();
    auto& list = tuning.aisa.aisanvram.data.scenes[0];
    const sa_obj_item_t item = list[0];
    for (int reload = 0; reload < 12; ++reload) {
        const int length = 1 + reload % 3;
        for (int i = 0; i < 4; ++i) {
            list[i] = item;
            // The unused places get the class that stands for none, which ends the list.
            list[i].object_class = i < length ? 1 + reload + i : int{SA_CLASS_NONE};
        }
        // The reload passes pointers into these blocks, so they stay alive until the reload and
        // the frame after it are done.
        const auto blocks = std::make_unique<awb_init_input_t>(sim::nvram_init_input(tuning));
        post(AWB_ALGO_CTRL_SET_TUNE_PARAM,
             awb_tune_param_t{.main = &blocks->nvram, .sun_assist = &blocks->sun_assist_nvram});
        camera->get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{.output = &camera->output});
        shoot_with(sim::SegmentationMap().paint(kSky, reload + length));
        EXPECT_EQ(debug().gen1.sun_assist.scene_prob[0], 1024U / 3) << "reload " << reload;
    }
}

} // namespace
} // namespace awb::test
