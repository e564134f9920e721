// From create to the first frames: the gains to start with, and the ways in which tuning arrives.
#include <algorithm>
#include <array>

#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using enum sim::Light;
using sim::kSampleSensor;
using testing::Contains;
using testing::HasSubstr;

/// Rounding through the XY domain costs a unit or two.
constexpr double kRounding = 0.4;

// Starts the library a second time on the sensor that the camera already runs, without a new
// sim::Camera. The output pointer leads back to camera.output, so a caller can check the new start
// gains there and go on shooting with the same object and its old input values.
awb_result_t init_again(sim::Camera& camera, const awb_init_input_t& in)
{
    awb_init_output_t out{.output = &camera.output};
    return awb_algo_init(camera.sensor_index(), &in, &out);
}

// Sends the id twice, as both ids of the request, which is how the tests here ask for one set. The
// result starts as zeros and the status is checked with EXPECT, so after a failed call the caller
// still gets a record it can compare.
awb_param_load_result_t load_set(sim::Camera& camera, int32_t id, bool refresh = true)
{
    awb_param_load_result_t result{};
    EXPECT_EQ(camera.exchange(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{refresh, id, id}, result), AWB_OK);
    return result;
}

/// The lines that name `what`.
long lines_with(const LogCapture& log, std::string_view what)
{
    // begin() and end() have to come from one vector, hence the local. The count is of lines, not
    // of hits: a line that holds the text twice counts once.
    const std::vector<std::string> lines = log.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(what) != std::string::npos; });
}

TEST(FirstGenerationStart, VideoGoesStraightFromDaylightToTheLight)
{
    sim::Camera camera(from_nvram());
    awb_gain_t before = camera.output.pv_awb_gain;
    EXPECT_THAT(before, GainNear(kSampleSensor.gain(kD50), kRounding));

    camera.show(grey_card(kTungsten));
    // The first frame may not yet claim to be stable. With the 19 frames of the loop, the light
    // has 20 frames to be reached, and only then is stable expected to be 1.
    EXPECT_EQ(camera.film().awb_info.stable, 0);
    for (int frame = 1; frame < 20; ++frame) {
        const awb_gain_t now = camera.film().pv_awb_gain;
        EXPECT_LE(now.r, before.r) << frame;
        EXPECT_GE(now.b, before.b) << frame;
        // Moving the mark on each frame makes this a check from frame to frame. Compared with the
        // start gain alone, a red gain that fell, rose a little and fell again would pass.
        before = now;
    }
    EXPECT_EQ(camera.output.awb_info.stable, 1);
    EXPECT_THAT(before, NeutralWithin(2, kSampleSensor.grey(kTungsten)));
}

TEST(FirstGenerationStart, APresetIsReachedFromDaylightWithoutADetour)
{
    sim::Tuning tuning = sim::sample_tuning();
    tuning.stat_config.light_bounds = {};
    sim::Camera camera(tuning, from_nvram(preset_of(kHorizon)));
    const awb_gain_t daylight = kSampleSensor.gain(kD50);
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(daylight));

    // The scene is bluer than D50 while the preset is far warmer, so the two pull in opposite
    // directions. A start that followed the scene even briefly would lift red above the daylight
    // gain and fail in the loop.
    camera.show(grey_card(kD65));
    for (int frame = 0; frame < 25; ++frame)
        EXPECT_LE(camera.film().pv_awb_gain.r, daylight.r) << frame;
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(kSampleSensor.gain(kHorizon), kRounding));
    EXPECT_EQ(camera.output.awb_info.panel_sat_ratio, 100) << "a preset must not drain the picture of colour";
}

TEST(FirstGenerationStart, WithNvramTuningAChosenTemperatureChangesNothing)
{
    // The camera is a temporary that dies at the end of this statement, so the gain is copied out
    // by value and not bound to a reference.
    const awb_gain_t automatic = sim::Camera(from_nvram()).shoot(grey_card(kTungsten)).pv_awb_gain;
    sim::Camera camera(from_nvram(AWB_MODE_MWB2));
    // 7000 K is far from tungsten. If the chosen temperature had any effect, the gain could not
    // match the automatic one on the same card.
    ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_MWB2_CCT, uint32_t{7000}), AWB_OK);
    EXPECT_THAT(camera.shoot(grey_card(kTungsten)).pv_awb_gain, GainNear(automatic));
}

TEST(FirstGenerationStart, TakesTheHostsGainsOnlyWhenAllAreValid)
{
    const awb_gain_t warm = kSampleSensor.gain(kTungsten);
    const awb_gain_t daylight = kSampleSensor.gain(kD50);
    struct Case {
        const char* what;
        awb_init_gain_t given;
        awb_gain_t expected;
        // The default lets the rows leave the mode out, and Case remains an aggregate that braces
        // can fill.
        uint32_t awb_mode = AWB_MODE_AUTO;
    };
    // A gain is listed as red, green, blue, so {512, 0, 512} lacks only its green. The two other
    // gains of that row are as good as in the first one, and still daylight is expected.
    const Case cases[] = {
        {"valid", {1, warm, warm, warm}, warm},
        {"valid, in a preset", {1, warm, warm, warm}, warm, preset_of(kTungsten)},
        {"not asked for", {0, warm, warm, warm}, daylight},
        {"a zero channel", {1, warm, {512, 0, 512}, warm}, daylight},
    };
    for (const Case& c : cases) {
        // A new camera for each row, since gains accepted in one row would otherwise still be in
        // the output when a later row expects daylight.
        sim::Camera camera(from_nvram(c.awb_mode));
        awb_init_output_t out{.output = &camera.output};
        ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_INIT_DONE, c.given, out), AWB_OK);
        EXPECT_THAT(camera.output.cp_awb_gain, GainNear(c.expected, kRounding)) << c.what;
    }
}

TEST(FirstGenerationStart, VideoGoesOnFromTheHostsGains)
{
    const awb_gain_t warm = kSampleSensor.gain(kTungsten);
    sim::Camera camera(from_nvram());
    awb_init_output_t out{.output = &camera.output};
    camera.exchange(AWB_ALGO_CTRL_INIT_DONE, awb_init_gain_t{1, warm, warm, warm}, out);
    // No frame has been run yet, so this temperature can come only from the gains just handed in.
    EXPECT_NEAR(camera.output.awb_info.cct, sim::info(kTungsten).cct, 57);
    // One video frame is enough here. From daylight the same card takes many frames, so a match on
    // the first one shows that the filter starts at the host's gains and does not merely end
    // there.
    EXPECT_THAT(camera.film(grey_card(kTungsten)).pv_awb_gain, GainNear(warm, 1));
}

TEST(FirstGenerationStart, ASecondInitForgetsTheFramesBefore)
{
    sim::Camera camera(from_nvram());
    // The light value is what tells the two outcomes on the green wall apart. At 120 a scene
    // without greys falls back to D65 when there is no history, and to tungsten when there is one.
    // It is set on the camera's input and so outlasts the second init.
    camera.input.light_value = 120;
    for (int frame = 0; frame < 5; ++frame)
        camera.shoot(grey_card(kTungsten));
    // The precondition of the test: the wall has to show the remembered tungsten first, or the D65
    // after the second init would prove nothing about forgetting.
    ASSERT_THAT(camera.shoot(green_wall()).pv_awb_gain, GainNear(kSampleSensor.gain(kTungsten), 1));

    awb_init_input_t in = sim::nvram_init_input(sim::sample_tuning());
    in.awb_mode = AWB_MODE_AUTO;
    ASSERT_EQ(init_again(camera, in), AWB_OK);
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(kSampleSensor.gain(kD50), kRounding));
    // The same wall as before at the same light value, now answered with D65. The tri-band card
    // after it shows that the tuning works again and that only the history went.
    EXPECT_THAT(camera.shoot(green_wall()).pv_awb_gain, GainNear(kSampleSensor.gain(kD65), 1));
    EXPECT_THAT(camera.shoot(grey_card(kTriBand)).pv_awb_gain, NeutralWithin(2, kSampleSensor.grey(kTriBand)));
}

TEST(FirstGenerationStart, AnInitFromNvramLeavesNothingOfAnEarlierDatabase)
{
    sim::Camera camera;
    // The capture has to exist before the init, because the line about the colour sensor is
    // written while the init runs.
    const LogCapture log;
    awb_init_input_t in = sim::nvram_init_input(sim::sample_tuning(sim::kSecondSensor));
    in.awb_mode = AWB_MODE_AUTO;
    // This init bypasses the camera's own setup, so the printers and the level that the log check
    // depends on are handed over in the input itself.
    in.printers = {LogCapture::print, LogCapture::print_err};
    in.log_level = 1;
    in.color_sensor_nvram.revision = 77;
    ASSERT_EQ(init_again(camera, in), AWB_OK);

    EXPECT_THAT(log.text(), HasSubstr("[AWBCS] enable: 0 revision:77"));
    const sim::Color grey = sim::kSecondSensor.grey(kTungsten);
    // The grey is that of the second sensor, with the second sensor's tuning in the input. Tuning
    // left over from the first start would not make it neutral.
    EXPECT_THAT(camera.shoot(sim::Scene(grey)).pv_awb_gain, NeutralWithin(2, grey));
}

TEST(FirstGenerationStart, ARefusedBlockLeavesTheTuningAndTheWindows)
{
    sim::Camera camera(from_nvram());
    awb_init_input_t in = sim::nvram_init_input(sim::sample_tuning(sim::kSecondSensor));
    in.awb_mode = AWB_MODE_AUTO;
    // The block carries a complete tuning for the second sensor with this one value wrong. The
    // grey of the first sensor must still come out neutral, so a refusal may not leave part of the
    // new tuning behind.
    in.nvram.chip.rotation_unit = 255;
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PARAM, in), E_LIBAWB_INVALID_PARAM);
    EXPECT_THAT(camera.shoot(grey_card(kTungsten)).pv_awb_gain, NeutralWithin(2, kSampleSensor.grey(kTungsten)));

    // Nothing else in the block changes, and now it is accepted and takes effect. That pins the
    // refusal on the rotation unit alone.
    in.nvram.chip.rotation_unit = 256;
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PARAM, in), AWB_OK);
    const sim::Color grey = sim::kSecondSensor.grey(kTungsten);
    EXPECT_THAT(camera.shoot(sim::Scene(grey)).pv_awb_gain, NeutralWithin(2, grey));
}

using Start = OnEachGeneration;
// Runs each TEST_P of Start once per generation, with the generation's name as suffix. The prefix
// is empty on purpose: the tests are then listed under Start itself, without anything in front.
INSTANTIATE_TEST_SUITE_P(, Start, Start::values(), Start::name);

TEST_P(Start, HandsOutTheModulesPregainsAndAGainThatIncludesThem)
{
    sim::Camera camera({.generation = GetParam()});
    // Copied before the module data is sent, since the output changes with it.
    const awb_gain_t golden = camera.output.pv_awb_gain;
    // The module needs 1088 where the golden one needs 1024, which is 17/16 in red, while blue is
    // the same in both. A pregain of 1.0 is 512, so red becomes 512 * 17 / 16 = 544.
    camera.set(AWB_ALGO_CTRL_SET_OTP_GAIN,
               awb_otp_gain_info_t{.CalibLightNum = 1, .high_unit = {1088, 512, 640}, .high_golden = {1024, 512, 640}});

    awb_gain_t high{};
    awb_gain_t low{};
    // The pointers are optional one by one: the third is null and the two around it still have to
    // be filled. Only high data was sent, and the low pregain is expected to equal the high one.
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{&camera.output, &high, nullptr, &low});
    EXPECT_THAT(high, GainNear({544, 512, 512}));
    EXPECT_THAT(low, GainNear(high));
    // The gain shown contains the pregain, so its red is 17/16 of the golden one. The raw gain
    // checked next leaves the pregain out and stays golden.
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear({golden.r * 17 / 16, 512, golden.b}, kRounding));
    EXPECT_THAT(camera.output.pv_raw_pregain2, GainNear(golden));
    EXPECT_EQ(camera.output.awb_sync_input_dx2.state, 2);
}

TEST_P(Start, WritesNothingThroughARecordThatIsCutShort)
{
    // With 64-bit pointers, 16 bytes take in the first two members, among them output, but not
    // raw_pregain_l. Even the pointer that lies within the stated size may not be written through.
    for (const uint32_t out_size : {16u, 0u}) {
        SCOPED_TRACE(out_size);
        sim::Camera camera({.generation = GetParam()});
        camera.shoot(grey_card(kTungsten));
        const awb_gain_t shown = camera.output.pv_awb_gain;
        awb_gain_t pregain{};
        awb_init_output_t out{.output = &camera.output, .raw_pregain_l = &pregain};

        // The short record costs only the output. The step itself succeeds, and the state read at
        // the end is that of a finished init.
        ASSERT_EQ(camera.control(AWB_ALGO_CTRL_INIT_DONE, nullptr, 0, &out, out_size), AWB_OK);
        EXPECT_THAT(camera.output.pv_awb_gain, GainNear(shown));
        EXPECT_EQ(out.raw_pregain_l, &pregain);
        EXPECT_EQ(pregain.g, 0);
        EXPECT_EQ(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_AWB_STATE), AWB_ALGO_STATE_INIT_DONE);
    }
}

TEST_P(Start, AnEmptyLoadRequestIsOneOfZeros)
{
    sim::Camera camera({.generation = GetParam(), .log_level = 1, .hooks = kCapturingHooks});
    awb_param_map_key_t keys{};
    awb_param_load_result_t by_zeros{.changed = 9};
    ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, keys, by_zeros), AWB_OK);
    // Filled with nines so that the zeros expected below must have been written by the call. Keys
    // of zero were loaded just before, so a request of length 0 that counts as zeros finds nothing
    // to change.
    awb_param_load_result_t again{9, 9, 9};
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, &keys, 0, &again, sizeof again), AWB_OK);
    EXPECT_THAT(again, testing::FieldsAre(0, 0, by_zeros.current_id));

    camera.input.log_level = 1;
    camera.shoot(grey_card(kTungsten));
    const LogCapture log;
    // The buffer holds ones but its length is given as 0. The log then names the ids as (0, 0),
    // which shows that the buffer was not read, and the refusal is about the ids and not about the
    // size.
    awb_param_id_input_t ids{1, 1, 1};
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_PARAM_ID, &ids, 0), E_LIBAWB_INVALID_PARAM);
    EXPECT_THAT(log.text(), HasSubstr("input param-id(0, 0) incorrect"));
    EXPECT_THAT(log.text(), testing::Not(HasSubstr("size incorrect")));
}

TEST_P(Start, ARepeatedDatabaseStepDoesNotLeaveTheModulesUntuned)
{
    sim::Camera camera({.generation = GetParam()});
    // Only the first and the last step of a start are repeated, with no new tuning between them.
    // What the modules were given when the camera was created has to survive.
    camera.set(AWB_ALGO_CTRL_INIT, awb_init_param_t{.awb_mode = AWB_MODE_AUTO});
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{.output = &camera.output});

    // Only an adaptor that has its tuning takes the blown-out pixels out of a block.
    const sim::Color grey = kSampleSensor.grey(kTungsten);
    EXPECT_THAT(camera.shoot(sim::Scene(grey).paint({}, grey, 0.25)).pv_awb_gain, NeutralWithin(2, grey));
}

TEST_P(Start, ALoadReportsWhatItChanged)
{
    using testing::FieldsAre;
    sim::Camera camera({.generation = GetParam()});
    camera.database().put(2, sim::sample_tuning());
    EXPECT_THAT(load_set(camera, 2), FieldsAre(1, 1, 2));
    // Asking for the set already in force changes nothing, and the middle field is then 0. The
    // reload further down counts as a change although the id stays 2, so there the middle field
    // and the current id are both 2.
    EXPECT_THAT(load_set(camera, 2), FieldsAre(0, 0, 2));

    awb_param_load_result_t result{};
    camera.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.reload = 1}, result);
    EXPECT_THAT(result, FieldsAre(1, 2, 2));
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, 0, 7}), E_LIBAWB_INVALID_PARAM);
}

TEST_P(Start, WithoutADatabaseOnlyTheFirstGenerationReportsAFailedLoadById)
{
    sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram});
    // The 9 makes sure that the 0 expected below is written by the call and not left over.
    awb_param_load_result_t result{.changed = 9};
    EXPECT_EQ(camera.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{}, result), AWB_OK);
    EXPECT_EQ(result.changed, 0);
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, 1, 1}),
              GetParam() == sim::Generation::kFirst ? E_LIBAWB_NULL_POINTER : AWB_OK);
}

TEST_P(Start, ALoadWithoutARefreshTakesFullEffectAtInitDone)
{
    sim::Camera camera({.generation = GetParam()});
    const sim::Tuning other = sim::sample_tuning(sim::kSecondSensor);
    const auto d65_red = [&] { return camera.get<awb_asd_info_t>(AWB_ALGO_CTRL_GET_ASD_INFO).d65_r; };
    camera.database().put(2, other);
    // The statistics are switched to the second sensor's configuration by hand, as the load is to
    // be made without a refresh. The frames are then measured for the sensor whose grey is shown,
    // and only the estimate still lacks its tuning.
    camera.set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &other.stat_config});
    const sim::Scene scene(sim::kSecondSensor.grey(kTungsten));

    ASSERT_EQ(load_set(camera, 2, false).changed, 1);
    camera.shoot(scene);
    // The load has reported a change and a frame has run, yet the old D65 gain is still in use.
    // The info gives a quarter of the gain, so 1.0 is 128 there and not 512.
    EXPECT_EQ(d65_red(), kSampleSensor.gain(kD65).r / 4);

    // An empty output record suffices. The step is wanted for the refresh it carries out, not for
    // what it hands back.
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    EXPECT_EQ(d65_red(), sim::kSecondSensor.gain(kD65).r / 4);
    EXPECT_THAT(camera.shoot(scene).pv_awb_gain, NeutralWithin(2, sim::kSecondSensor.grey(kTungsten)));
}

TEST_P(Start, NvramHasASayOnlyWithoutAParameterSet)
{
    const awb_init_input_t other = sim::nvram_init_input(sim::sample_tuning(sim::kSecondSensor));
    for (const sim::TuningSource source : {sim::TuningSource::kNvram, sim::TuningSource::kDatabase}) {
        sim::Camera camera({.generation = GetParam(), .source = source, .awb_mode = preset_of(kHorizon)});
        // The push is answered with AWB_OK in both cases, even where a database makes it void.
        // Only the picture can tell whether it was used.
        ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_TUNE_PARAM, awb_tune_param_t{.main = &other.nvram}), AWB_OK);
        camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
        const sim::Sensor& tuned = source == sim::TuningSource::kNvram ? sim::kSecondSensor : kSampleSensor;
        // The wall offers no greys, so the preset rests on its own tuned point, and that point
        // differs between the two sensors.
        EXPECT_THAT(camera.shoot(green_wall()).pv_awb_gain, NeutralWithin(1, tuned.grey(kHorizon)));
    }
}

TEST_P(Start, OnlyTheLowestBitOfTheSensorsFlagMakesNvramNonBayer)
{
    const awb_init_input_t nvram = sim::nvram_init_input(sim::sample_tuning());
    // The host's byte, and whether the pushed tuning then takes the non-Bayer path.
    const std::pair<int8_t, uint32_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {-2, 0}};
    for (const auto& [flag, non_bayer] : cases) {
        sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram});
        // The flag goes first, because it decides how the push that follows is taken in.
        camera.set(AWB_ALGO_CTRL_SET_SENSOR_INFO, awb_sensor_info_t{.non_bayer = flag});
        ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_TUNE_PARAM, awb_tune_param_t{.main = &nvram.nvram}), AWB_OK);
        EXPECT_EQ(camera.shoot(green_wall()).awb_info.non_bayer, non_bayer) << int{flag};
    }
}

TEST_P(Start, AnEmptyNvramPushIsOneWithoutBlocks)
{
    // The intake tells test tools of the pregains it calibrates, and on the first generation of the tuning's ranges.
    const ScopedProperty test_tools("vendor.autotesttool.enable", "1");
    sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram, .hooks = kCapturingHooks});
    // Uses up the refresh that is still pending from the creation, so that each later Pregain1Chk
    // line can be put down to the push.
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    LogCapture log;
    awb_tune_param_t blocks{};
    ASSERT_EQ(camera.control(AWB_ALGO_CTRL_SET_TUNE_PARAM, &blocks, sizeof blocks), AWB_OK);
    const std::vector<std::string> without_blocks = log.lines();
    ASSERT_EQ(lines_with(log, "Pregain1Chk:"), 1);
    EXPECT_EQ(lines_with(log, "NvramChk:"), GetParam() == sim::Generation::kFirst ? 1 : 0);

    log.clear();
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    EXPECT_EQ(lines_with(log, "Pregain1Chk:"), 1) << "the push asks for a refresh";
    log.clear();
    // A refresh is carried out once. This second step finds none pending, and so the line is
    // missing.
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    EXPECT_EQ(lines_with(log, "Pregain1Chk:"), 0);

    ASSERT_EQ(camera.control(AWB_ALGO_CTRL_SET_TUNE_PARAM, &blocks, 0), AWB_OK);
    // The log was not cleared after the last step, so this also requires that a step without a
    // refresh logs nothing at all.
    EXPECT_EQ(log.lines(), without_blocks);
    log.clear();
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    EXPECT_EQ(lines_with(log, "Pregain1Chk:"), 1);
}

TEST_P(Start, AnNvramPushWithoutARecordOrLongerThanOneIsRefused)
{
    const ScopedProperty test_tools("vendor.autotesttool.enable", "1");
    sim::Camera camera(
        {.generation = GetParam(), .source = sim::TuningSource::kNvram, .log_level = 1, .hooks = kCapturingHooks});
    camera.input.log_level = 1;
    camera.shoot(grey_card(kTungsten));
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    std::array<std::byte, sizeof(awb_tune_param_t) + 1> longer{};
    // A null pointer is refused even with length 0, while the test before passes the same length
    // with a valid pointer and is accepted. The last entry is a single byte too long.
    const std::pair<void*, uint32_t> refused[] = {
        {nullptr, 0}, {nullptr, sizeof(awb_tune_param_t)}, {&longer, sizeof longer}};
    for (const auto& [in, size] : refused) {
        SCOPED_TRACE(size);
        const LogCapture log;
        EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_TUNE_PARAM, in, size), E_LIBAWB_INVALID_PARAM);
        EXPECT_THAT(log.lines(), Contains("[0][AWB_ALGO_CTRL_SET_TUNE_PARAM] input size incorrect or nullptr\n"));
        camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
        // A refused push must not leave a refresh behind, or the next INIT_DONE would calibrate
        // the pregains again and log it.
        EXPECT_EQ(lines_with(log, "Pregain1Chk:"), 0) << "nothing to refresh";
    }
}

TEST_P(Start, AnEmptyNvramPushAfterALoadIsLoggedAndIgnored)
{
    const ScopedProperty test_tools("vendor.autotesttool.enable", "1");
    sim::Camera camera({.generation = GetParam(), .log_level = 1, .hooks = kCapturingHooks});
    camera.database().put(3, sim::sample_tuning(sim::kSecondSensor));
    // The loaded id has to be 3, because the message expected below quotes it.
    ASSERT_EQ(load_set(camera, 3).current_id, 3);
    camera.input.log_level = 1;
    camera.shoot(grey_card(kTungsten));
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});

    const LogCapture log;
    awb_tune_param_t blocks{};
    // Ignoring the push is not an error: the host gets AWB_OK and only the log tells. The check at
    // the end shows that no refresh was asked for either.
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_TUNE_PARAM, &blocks, 0), AWB_OK);
    EXPECT_THAT(log.lines(), Contains("[0][AWB_ALGO_CTRL_SET_TUNE_PARAM] DB is ready, do not update parameter from "
                                      "NVRAM, awb_ParamID(3)\n"));
    camera.get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    EXPECT_EQ(lines_with(log, "Pregain1Chk:"), 0);
}

} // namespace
} // namespace awb::test
