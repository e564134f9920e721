// What a host can ask of an instance, and the inputs that the answers depend on.
#include <memory>

#include "instance/slot.h"
#include "support/console.h"
#include "support/environment.h"
#include "support/printing.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;
using testing::ElementsAre;
using testing::FieldsAre;

// Taken from the simulated sensor and not from an instance, so that a comparison with them checks
// the answer and does not echo it.
const awb_gain_t kD50 = sim::kSampleSensor.gain(Light::kD50);
const awb_gain_t kD65 = sim::kSampleSensor.gain(Light::kD65);

// The block holds the record's address, and callers pass temporaries, so the instance must take
// what it needs before the call returns. The size can be given apart from the type, which lets a
// test send a negative one or only the front of a record.
template <typename Record>
awb_result_t tell(sim::Camera& camera, uint32_t index, const Record& record, int32_t size = sizeof(Record))
{
    return camera.set(AWB_ALGO_CTRL_SET_EXTERNAL_INFO, awb_external_info_t{index, &record, size});
}

/// A module whose red is 5 % weak under daylight and 10 % under warm light.
sim::Setup calibrated_module()
{
    return {.before_init = [](sim::Camera& camera) {
        const awb_gain_t golden{1000, 512, 1000};
        // The unit's gain stands before the golden one in each pair. Red is 1050 against 1000 in
        // the first two pairs and 1100 against 1000 in the last; green and blue are equal, so only
        // red is ever corrected.
        camera.set(
            AWB_ALGO_CTRL_SET_OTP_GAIN,
            awb_otp_gain_info_t{3, {1050, 512, 1000}, golden, {1050, 512, 1000}, golden, {1100, 512, 1000}, golden});
    }};
}

TEST(Queries, ReportTheLastFrame)
{
    sim::Camera camera(from_nvram());
    // Both inputs go in before the frame is shot, because the queries below give back what that
    // frame ran with.
    camera.input.light_value = 95;
    camera.input.hdr_mode = 8;
    const awb_gain_t gain = camera.shoot(grey_card(Light::kD50)).pv_awb_gain;
    // The answers below are compared with this gain, so a wrong one ends the test here instead of
    // failing each of them.
    ASSERT_THAT(gain, GainNear(kD50, 3));

    EXPECT_NEAR(camera.get<int32_t>(AWB_ALGO_CTRL_GET_CCT), 5000, 200);
    EXPECT_EQ(camera.get<int32_t>(AWB_ALGO_CTRL_GET_SCENE_LV), 95);
    EXPECT_EQ(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_MODE), 8u);
    EXPECT_EQ(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_RATIO), 100u);
    EXPECT_EQ(camera.get<awb_light_prob_t>(AWB_ALGO_CTRL_GET_LIGHT_PROB).p[AWB_LIGHT_D], 100);
    EXPECT_THAT(camera.get<awb_out_info_t>(AWB_ALGO_CTRL_GET_AWB_OUT_INFO), FieldsAre(gain, gain));
    const awb_gain_t cwf = sim::kSampleSensor.gain(Light::kCoolWhite);
    // Red and blue come at a quarter of their gain, so 1000 would read 250, in the order frame,
    // D65, cool white. Green is not reported.
    EXPECT_THAT(camera.get<awb_asd_info_t>(AWB_ALGO_CTRL_GET_ASD_INFO),
                FieldsAre(gain.r / 4, gain.b / 4, kD65.r / 4, kD65.b / 4, cwf.r / 4, cwf.b / 4, 1));

    // The record goes in already filled: the query writes its own fields and must leave the
    // reserved word at 77.
    const auto display = camera.get(AWB_ALGO_CTRL_GET_RTDBG_INFO, awb_rtdbg_info_t{.reserved0 = 77});
    EXPECT_EQ(display.awb_gain, gain);
    EXPECT_EQ(display.p_final[AWB_LIGHT_D], 100);
    EXPECT_EQ(display.reserved0, 77u);

    const auto debug_info = std::make_unique<awb_dbg_info_t>();
    // The request only carries the address of the host's buffer. The answer is therefore read from
    // that buffer, and what get() returns is ignored.
    camera.get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{.info = debug_info.get()});
    EXPECT_EQ(debug_info->header.light_value, 95);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments. The text must end within the 21 bytes for the comparison to stop.
    EXPECT_STREQ((camera.get<std::array<char, 21>>(AWB_ALGO_CTRL_GET_VERSION).data()), "6.1.0");
}

TEST(Queries, DescribeEachLightAndTheWholeFrame)
{
    sim::Camera camera(from_nvram());
    const sim::Color cool = sim::kSampleSensor.grey(Light::kD50);
    const sim::Color warm = sim::kSampleSensor.grey(Light::kTungsten);
    // The warm paint covers a quarter of the frame, which the counts and the mix below rely on.
    camera.shoot(sim::Scene(cool).paint({.x = 96}, warm));

    const auto lights = camera.get<awb_cust_info_t>(AWB_ALGO_CTRL_GET_AWB_INFO);
    EXPECT_EQ(lights.pb_total, 768u);
    // One count for each light: 192 warm blocks and 576 cool ones add up to the total of 768, so
    // no block is lost or counted twice.
    EXPECT_THAT(lights.pb_count, ElementsAre(0, 192, 0, 0, 0, 576, 0, 0));
    EXPECT_THAT(lights.stat_gain[AWB_LIGHT_D], NeutralWithin(3, cool));
    EXPECT_THAT(lights.stat_gain[AWB_LIGHT_T], NeutralWithin(3, warm));
    EXPECT_THAT(lights.pref_gain[AWB_LIGHT_T], GainNear(kUnityGain));

    const auto frame = camera.get<awb_frm_info_t>(AWB_ALGO_CTRL_GET_AWB_FRM_INFO);
    EXPECT_EQ(frame.error_rate, 0u);
    // The gain of the whole frame neutralises the average of its colours, and 192 / 768 gives the
    // warm one its weight of 0.25.
    EXPECT_THAT(frame.gain, NeutralWithin(3, sim::mix(cool, warm, 0.25)));

    awb_avg_xryr_point_t points{};
    // A failed call would leave the points at zero and make the comparisons below meaningless,
    // hence the assertion.
    ASSERT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT, nullptr, 0, &points, sizeof points), AWB_OK);
    const awb_rotation_t rotation = sim::sample_tuning().stat_config.rotation;
    // The points lie in the rotated plane of the tuning, so the expected one has to be turned by
    // the same rotation.
    EXPECT_NEAR(points.light[AWB_LIGHT_T].x, sim::chromaticity(warm, rotation).x, 10);
    // Warm light lies at the lower x. The target of a mixed frame has to fall strictly between its
    // two lights.
    EXPECT_GT(points.target.x, points.light[AWB_LIGHT_T].x);
    EXPECT_LT(points.target.x, points.light[AWB_LIGHT_D].x);
}

TEST(Queries, ConvertBetweenGainsAndTemperatures)
{
    sim::Camera camera(calibrated_module());
    awb_gain_t gain{};
    // Type 1 yields no gain for the same 5000 that type 0, the default below, turns into the D50
    // gain.
    camera.exchange(AWB_ALGO_CTRL_DO_INFO_CONVERT, awb_info_convert_t{.type = 1, .value = 5000}, gain);
    EXPECT_EQ(gain, awb_gain_t{});
    camera.exchange(AWB_ALGO_CTRL_DO_INFO_CONVERT, awb_info_convert_t{.value = 5000}, gain);
    EXPECT_THAT(gain, GainNear(kD50, 1));

    // The gain counts as relative to D65, so unity is the last anchor.
    awb_info_t info{.light_value = 33};
    camera.exchange(AWB_ALGO_CTRL_CAL_AWB_INFO, kUnityGain, info);
    EXPECT_EQ(info.cct, 6500);
    EXPECT_EQ(info.no_pref_gain, kUnityGain);
    // The light value is the caller's own: the request fills in its results around it and leaves
    // the 33 alone.
    EXPECT_EQ(info.light_value, 33);

    // The light and the gain go in and the result comes out in one record, so each call starts
    // from a fresh one.
    const auto uncompensated = [&](uint32_t light) {
        return camera.get(AWB_ALGO_CTRL_INV_COMP_GAIN, awb_inv_comp_gain_t{light, {1100, 512, 700}}).output;
    };
    // Daylight is the reference. Its own 5 % stays, and the warm 10 % is exchanged for it: 1100 *
    // 1.05 / 1.10 = 1050. For daylight the two factors cancel and the gain comes back as it was.
    EXPECT_THAT(uncompensated(AWB_LIGHT_T), GainNear({1050, 512, 700}, 0.2));
    EXPECT_THAT(uncompensated(AWB_LIGHT_D), GainNear({1100, 512, 700}));
}

TEST(CustomGain, GoesIntoTheOutputOfTheFramesKind)
{
    sim::Camera camera(calibrated_module());
    camera.show(grey_card(Light::kD50));
    const awb_gain_t custom{1050, 512, 700};
    // Shoots a frame first, so that a changed input or mode has taken effect, and then hands over
    // a zeroed output. A field that the request does not write therefore reads as zero.
    const auto written = [&] {
        camera.shoot();
        awb_output_t out{};
        EXPECT_EQ(camera.exchange(AWB_ALGO_CTRL_UPDATE_CUST_GAIN, custom, out), AWB_OK);
        return out;
    };

    EXPECT_EQ(written().pv_awb_gain, custom);
    // The raw pregain is without the module's correction: 1050 / 1.05 = 1000 in red, while green
    // and blue stay.
    EXPECT_THAT(written().pv_strobe_raw_pregain2, GainNear({1000, 512, 700}, 0.2));
    camera.input.strobe_fired = 1;
    EXPECT_EQ(written().pv_strobe_awb_gain, custom);
    // The strobe is still fired here, and a capture frame takes the custom gain into its capture
    // field all the same.
    camera.input.stat_kind = AWB_STAT_KIND_CAPTURE;
    EXPECT_EQ(written().cp_awb_gain, custom);
    camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(Light::kShade));
    // Under a preset the request writes no capture gain, so the field keeps the zero that it was
    // given.
    EXPECT_EQ(written().cp_awb_gain, awb_gain_t{});
}

TEST(TuningReadback, FollowsTheIsoAndTheHdrExposure)
{
    sim::Tuning tuning = sim::sample_tuning();
    tuning.hwstat.hwconfig.low_threshold[1] = 7;
    // The fixed value is 3, far from the table's 50 to 100, so the readback shows which of the two
    // was used.
    tuning.hwstat.hwparam = {.value = 3, .hdr_scaling = 1};
    // The count is beyond the table, whose last points repeat.
    auto& table = tuning.hwstat.hwparamtbl = {.enable = 1, .count = 200};
    for (int point = 0; point < AWB_HW_ISO_POINT_NUM; ++point) {
        // Only the first point differs. ISO 100 has 10, 4000 and 50; ISO 300 and every later point
        // have 20, 3000 and 100. Interpolation thus shows between the first two points alone.
        const int step = point != 0;
        table.iso[point] = 100 + 200 * point;
        table.low_threshold[1][point] = 10 + 10 * step;
        table.high_threshold[2][point] = 4000 - 1000 * step;
        table.value[point] = 50 + 50 * step;
    }
    sim::Camera camera(tuning);
    // Reads the configuration anew at each use, since what the host tells in between changes it.
    const auto config = [&] { return camera.get_param<awb_hwconfig_Param>(AWB_PARAM_HW_CONFIG); };
    // As long as no ISO has been told, the fixed configuration answers, although the table is
    // enabled.
    EXPECT_EQ(config().low_threshold[1], 7);

    // A negative size is refused, even though the record behind it is valid.
    EXPECT_NE(tell(camera, AWB_EXTERNAL_INFO_ISO, 200, -4), AWB_OK);
    ASSERT_EQ(tell(camera, AWB_EXTERNAL_INFO_ISO, 200), AWB_OK);
    // ISO 200 is halfway from 100 to 300, so each value is halfway too: 10 to 20 gives 15, 4000 to
    // 3000 gives 3500 and 50 to 100 gives 75.
    EXPECT_EQ(config().low_threshold[1], 15);
    EXPECT_EQ(config().high_threshold[2], 3500);
    EXPECT_EQ(camera.get_param<int32_t>(AWB_PARAM_HW_PARAM), 75);

    // An ISO beyond the table takes the values of its last point, 20 and 3000, and does not
    // extrapolate.
    tell(camera, AWB_EXTERNAL_INFO_ISO, 100000);
    tell(camera, AWB_EXTERNAL_INFO_HDR_EXPOSURE, awb_hdr_exposure_t{.hdr_ratio = 400, .digital_gain = 6144});
    // A digital gain of 6144 is 6 * 1024, and the high threshold grows sixfold, from 3000 to
    // 18000. The low threshold below stays at the table's 20.
    EXPECT_EQ(config().high_threshold[2], 3000 * 6);
    EXPECT_EQ(config().low_threshold[1], 20);
}

TEST(TuningReadback, GivesEachPartAtItsOwnSizeOnly)
{
    sim::Tuning tuning = sim::sample_tuning();
    // Four different bytes, so that a swapped pair would show. They are read back from the highest
    // down, and the 2 comes out as 200.
    tuning.normal.info.sun_assist_version = 0x01020304;
    tuning.normal.calibrate.rotation_extra[1] = 42;
    tuning.normal.sky.enable = 1;
    sim::Camera camera(tuning);
    EXPECT_THAT(camera.get_param<awb_assist_version_t>(AWB_PARAM_SUN_ASSIST_VERSION).model, ElementsAre(1, 200, 3, 4));
    EXPECT_EQ(camera.get_param<awb_feature_tuning_t>(AWB_PARAM_FEATURES).sky.enable, 1);
    EXPECT_THAT((camera.get_param<std::array<int32_t, 3>>(AWB_PARAM_DB_ROTATION)),
                ElementsAre(tuning.normal.calibrate.rotation.angle, 0, 42));
    EXPECT_THAT((camera.get_param<std::array<int32_t, 4>>(AWB_PARAM_CONVERGENCY)), ElementsAre(25, 225, 1, 0));

    // The exact size of each part, by its index. A 0 marks an index that is given at no size.
    const uint32_t sizes[] = {0, 128, 128, 16, 88, 12, 64, 24, 24, 2484, 0, 6280, 708, 1440, 3520, 12};
    const auto read = [&](uint32_t index, uint32_t size) {
        // The buffer is exactly as long as the request says, so a part that is written at a larger
        // size runs past its end, where the sanitizers see it.
        std::vector<std::byte> bytes(size);
        awb_param_req_t request{index, bytes.data(), size};
        return camera.control(AWB_ALGO_CTRL_GET_PARAM, nullptr, 0, &request, sizeof request) == AWB_OK;
    };
    for (uint32_t index = 0; index < std::size(sizes); ++index) {
        EXPECT_EQ(read(index, sizes[index]), sizes[index] != 0) << index;
        // Four bytes too many are refused as well, except for the convergency, which also goes
        // into a longer buffer.
        EXPECT_EQ(read(index, sizes[index] + 4), index == AWB_PARAM_CONVERGENCY) << index;
    }
}

TEST(DatabasePath, TakesEffectAtTheNextLoadAndNeverLeavesAFrameWithoutTuning)
{
    // With a preset the gain comes from the tuning and not from the green wall, so each frame
    // tells which tuning is loaded.
    sim::Camera camera({.awb_mode = preset_of(Light::kD50)});
    camera.show(green_wall());
    console_output([&] {
        EXPECT_NE(camera.set(AWB_ALGO_CTRL_SET_DB_PATH, awb_db_paths_t{"/nowhere/map.db", "/nowhere/awb.db"}), AWB_OK);
    });
    // The failed load has left the former tuning in place, and the next frame runs with it.
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(kD50, 0.5));
    EXPECT_EQ((camera.get_param<std::array<int32_t, 3>>(AWB_PARAM_DB_ROTATION))[2], 0);

    const sim::Database other(sim::sample_tuning(sim::kSecondSensor));
    ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_DB_PATH, other.awb_paths()), AWB_OK);
    // The new paths were accepted, but nothing has been loaded from them yet: the gain is still
    // that of the first sensor.
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(kD50, 0.5));
    // The refresh asks for a load, and only now does the second sensor's tuning take over.
    camera.set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1});
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(sim::kSecondSensor.gain(Light::kD50), 0.5));
}

TEST(HdrQueries, AnswerFromTheTuningWhileTheModuleIsOff)
{
    sim::Tuning tuning = sim::sample_tuning();
    tuning.normal.misc.vgamma_en = 1;
    sim::Camera camera(tuning, from_nvram());
    // Neither query answers 9, so a value that was never written cannot pass for an answer.
    uint32_t answer = 9;
    // The query reports a failure and still writes what the tuning says, here the 1 of vgamma_en.
    // A host that looks only at the result would miss it.
    EXPECT_NE(camera.control(AWB_ALGO_CTRL_GET_HDR_WB_METHOD, nullptr, 0, &answer, sizeof answer), AWB_OK);
    EXPECT_EQ(answer, 1u);
    EXPECT_NE(camera.control(AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG, nullptr, 0, &answer, sizeof answer), AWB_OK);
    EXPECT_EQ(answer, 0u);

    const auto exif = std::make_unique<awb_dbg_info_t>();
    awb_hw_info_t remapped{};
    camera.exchange(AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT,
                    awb_ai_remap_input_t{.hdr_ratio = 400, .bit_depth = 16, .exif = exif.get()}, remapped);
    EXPECT_EQ(exif->header.hdr_mode, 101u);
    EXPECT_EQ(exif->gen1.hdr.remap_bit_depth, 16u);
    EXPECT_EQ(exif->gen1.hdr.remap_hdr_ratio, 400u);
}

TEST(HdrQueries, LeaveThePackedRecordsOfTheSecondGenerationAlone)
{
    sim::Camera camera({.generation = sim::Generation::kSecond});
    // Starts out as zeros, so a record that is no longer zero afterwards was written by the remap.
    const auto exif = std::make_unique<awb_dbg_info_t>();
    awb_hw_info_t remapped{};
    camera.exchange(AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT,
                    awb_ai_remap_input_t{.hdr_ratio = 400, .bit_depth = 16, .exif = exif.get()}, remapped);
    EXPECT_EQ(exif->header.hdr_mode, 101u);
    EXPECT_THAT(exif->gen2.records, testing::Each(0));
}

TEST(ContextInputs, AreKeptForTheNextFrame)
{
    sim::Camera camera(from_nvram());
    // Read straight from the slot, since these inputs are checked where they are kept and not
    // through a query.
    const awb_inst_t& inst = *awb_get_inst(0);

    // Each ratio is a copy that the request rewrites, so the sign it was given is saved first. 500
    // comes back as 512 and -500 as -512, while the instance keeps 512 for both.
    for (int32_t ratio : {500, -500}) {
        const int32_t given = ratio;
        camera.control(AWB_ALGO_CTRL_SET_RGBW_INFO, &ratio, sizeof ratio);
        EXPECT_EQ(ratio, given > 0 ? 512 : -512);
        EXPECT_EQ(inst.host.rgbw_ratio, 512);
    }

    tell(camera, AWB_EXTERNAL_INFO_LIGHT_RATIOS, awb_light_ratios_t{1, 2, 3, 4});
    // Eight bytes are two of the four ratios. The first two are replaced, and 3 and 4 stay from
    // the call before.
    tell(camera, AWB_EXTERNAL_INFO_LIGHT_RATIOS, awb_light_ratios_t{5, 6, 7, 8}, 8);
    EXPECT_THAT(inst.host.light_ratios, FieldsAre(5, 6, 3, 4));

    camera.set(AWB_ALGO_CTRL_SET_SPEED_CTRL, awb_speed_ctrl_t{.enable = 7, .speed = 250});
    // The switch is reduced to 0 or 1, and a speed of 250 is limited to 100.
    EXPECT_THAT(inst.host.speed_ctrl, FieldsAre(1, 100));

    const AssistInputs& inputs = inst.assist_inputs;
    camera.set(AWB_ALGO_CTRL_SET_CS_INFO, awb_cs_info_t{.cct = 3000, .direction = AWB_CS_INVERSE});
    // Direction 2 belongs to neither sensor: the front one gets no reading, and the inverse one
    // keeps its 3000.
    camera.set(AWB_ALGO_CTRL_SET_CS_INFO, awb_cs_info_t{.cct = 4000, .direction = 2});
    EXPECT_FALSE(inputs.color_sensors[AWB_CS_FRONT].is_new);
    EXPECT_EQ(inputs.color_sensors[AWB_CS_INVERSE].reading.cct, 3000);

    camera.set(AWB_ALGO_CTRL_SET_SA_INFO, awb_sa_info_t{});
    EXPECT_EQ(inputs.sun.is_new, 1u);
    // Freeing the working buffers also withdraws a reading that no frame has used yet.
    camera.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
    EXPECT_EQ(inputs.sun.is_new, 0u);
}

/// Each image asked for has its line while there are few of them; then one line says how many more there were.
TEST(DebugControl, RefusesEachImageThatIsAskedFor)
{
    // Declared before the camera and so destroyed after it: the lines of the camera's own end
    // still find a capture.
    LogCapture log;
    const ScopedProperty log_on("vendor.debug.awb.enable", "1");
    sim::Camera camera({.hooks = kCapturingHooks});
    camera.shoot(green_wall());
    const std::string request = "[0][awb_algo_dbg_ctrl] Ctrl(65537), in_sz(16), out_sz(0)\n";
    const std::string refused = "[0][AWB_ALGO_CTRL_GET_DBG_IMG] Unsupport mode! err_code(0x80000303)\n";
    struct Case {
        int32_t count;
        int refused_lines;
        std::string rest;
    };
    // Counts below 1 ask for nothing and succeed. 16 is the last count with a line for each image:
    // 17 leaves 1 for the closing line, and 1000 leaves 984.
    const Case cases[] = {
        {INT32_MIN, 0, ""},
        {0, 0, ""},
        {1, 1, ""},
        {2, 2, ""},
        {16, 16, ""},
        {17, 16, "[0][AWB_ALGO_CTRL_GET_DBG_IMG] 1 more asked for, each unsupported\n"},
        {1000, 16, "[0][AWB_ALGO_CTRL_GET_DBG_IMG] 984 more asked for, each unsupported\n"},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.count);
        log.clear();
        awb_dbg_image_req_t image_request{.count = test_case.count};
        EXPECT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_IMAGE, &image_request, sizeof image_request, nullptr, 0),
                  test_case.count < 1 ? AWB_OK : E_LIBAWB_UNSUPPORT);
        // The request itself is logged first, then the refusals, then the remainder if there is
        // one. The comparison is for the entire log, so any other line fails it.
        std::vector<std::string> expected{request};
        expected.insert(expected.end(), test_case.refused_lines, refused);
        if (!test_case.rest.empty())
            expected.push_back(test_case.rest);
        EXPECT_THAT(log.lines(), testing::ElementsAreArray(expected));
    }
}

TEST(DebugControl, SetsTheSimulationFlagEvenWithoutAnInstance)
{
    // Only the lowest bit counts: 3 sets the flag and 2 clears it. In this order the flag, which
    // belongs to no instance, is also off again at the end.
    for (uint8_t flag : {3, 2}) {
        EXPECT_EQ(awb_algo_dbg_ctrl(9, AWB_ALGO_DBG_CTRL_SET_SIM_MODE, &flag, 1, nullptr, 0),
                  E_LIBAWB_INVALID_INSTANCE);
        EXPECT_EQ(awb_get_is_sim(), flag & 1u);
    }
}

} // namespace
} // namespace awb::test
