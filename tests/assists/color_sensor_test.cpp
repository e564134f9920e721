/*
 * Drives the colour sensor module through its csast_ calls and checks its confidences, gains and
 * blending ratios. The base fixture builds the module over a sample tuning, and its helpers play a
 * frame's steps in order. DoubleColorSensor adds the inverse sensor and a whole block pass;
 * SecondGenerationColorSensor builds the module in its other form, with its own tuning and
 * requests. The module keeps state between calls, so a check may depend on the readings before it.
 * Tests change the tuning through references, and a change acts once it is sent again.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "assists/color_sensor/color_sensor.h"
#include "simulator/assist_inputs.h"
#include "simulator/tuning/assists.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using sim::color_reading;
using sim::fill;
using testing::ElementsAre;
using enum csast_support_code;

constexpr uint32_t kSensor = 7;

class ColorSensor : public testing::Test {
protected:
    explicit ColorSensor(ColorSensorForm form = ColorSensorForm::kFirstGeneration)
    {
        sim::tune_color_sensor(*all_);
        csast_construct(kSensor, {form, log.logger(), awb_default_property_get});
        csast_init(kSensor);
    }
    // Runs before the members go, so the log and the tuning still exist while the module is
    // destroyed.
    ~ColorSensor() override { csast_destroy(kSensor); }

    template <typename T>
    static T get(csast_ctrl_id_t id)
    {
        T record{};
        EXPECT_NE(csast_ctrl(kSensor, id, {}, output_of(record)), AssistResult::kBadArgument);
        return record;
    }

    static void post(const awb_cs_info_t& reading) { csast_ctrl(kSensor, CSAST_CTRL_SET_INFO, input_of(reading)); }
    static awb1_dbg_color_sensor_t debug() { return get<awb1_dbg_color_sensor_t>(CSAST_CTRL_GET_DBG_INFO); }
    static const ColorSensorState& state() { return csast_get_state(kSensor); }

    /// The first generation's steps up to its pass over the blocks.
    AssistResult take(const awb_cs_info_t& reading)
    {
        // The tuning goes in each time, so a test's changes to it act from the next take. The
        // returned result is that of the confidence step; those of the other steps are dropped.
        csast_set_nvram(kSensor, tuning, {.rotation = sensor.rotation});
        post(reading);
        const AssistResult result = csast_ctrl(kSensor, CSAST_CTRL_CALC_CONF);
        csast_ctrl(kSensor, CSAST_CTRL_MAP_XRYR);
        csast_notify(kSensor, kAssistEventLightStat);
        return result;
    }

    /// 100 blocks that lie `distance` from the front sensor's neutral.
    static void add_blocks(int32_t light, int32_t distance, const Rgb& sum = {1000, 1000, 1000})
    {
        // Measures from the front sensor's current point, so a take has to come first. The sign of
        // distance picks the side.
        csast_cal_block_weight(kSensor, state().sensors[AWB_CS_FRONT].point.x + distance);
        csast_acc_light_stat(kSensor, light, sum, 100);
    }

    /// IR classes at 10, 20 and 30, in which lights within 0.01 of the black body are believed by half or more.
    void describe_infrared()
    {
        tuning.front_ir = tuning.inverse_ir = {10, 20, 30};
        tuning.p1_lut_mod = 1;
        fill(tuning.p2_by_lv_difference, 100);
        for (awb_cs_duv_band_t& band : tuning.front_cct_duv.bands) {
            fill(band.inner, 50);
            fill(band.outer, 150);
        }
        tuning.inverse_cct_duv = tuning.front_cct_duv;
    }

    LogCapture log;
    const sim::Calibration sensor{sim::kSampleSensor};
    std::unique_ptr<sim::Tuning> all_ = std::make_unique<sim::Tuning>();
    // Bound to what all_ points to, so it has to stay declared after it.
    awb_colorsensor_Param& tuning = all_->normal.colorsensor;
    awb_cs_basic_tuning_t& basic = tuning.basic;
};

TEST_F(ColorSensor, RefusesImplausibleReadings)
{
    // An x of 1 with a y of 0 passes while 1.0001 does not, so the limit is inclusive. Infinite
    // values pass but NaN fails, which a check written only as below 0 or above 1 would miss, as
    // NaN compares false with both.
    const std::tuple<const char*, std::function<void(awb_cs_info_t&)>, csast_support_code> cases[] = {
        {"no CCT", [](auto& r) { r.cct = 0; }, kAbnormal},
        {"a negative channel", [](auto& r) { r.w = -1; }, kAbnormal},
        {"no channel", [](auto& r) { r.r = r.g = r.b = r.c = r.w = 0; }, kAbnormal},
        {"one dark channel", [](auto& r) { r.b = 0; }, kInUse},
        {"x at its limit", [](auto& r) { r.x = 1, r.y = 0; }, kInUse},
        {"x past it", [](auto& r) { r.x = 1.0001F; }, kAbnormal},
        {"y that is no number", [](auto& r) { r.y = NAN; }, kAbnormal},
        {"negative infrared", [](auto& r) { r.ir_ratio = -1; }, kAbnormal},
        {"endless values", [](auto& r) { r.cct = r.lux = r.ir_ratio = INFINITY; }, kInUse},
    };
    for (const auto& [what, spoil, code] : cases) {
        awb_cs_info_t reading = color_reading(5000);
        spoil(reading);
        take(reading);
        EXPECT_THAT(get<PerSensor<csast_support_code>>(CSAST_CTRL_GET_SUP_CODE), ElementsAre(code, kNoReading)) << what;
        EXPECT_EQ(csast_is_supported(kSensor), code == kInUse) << what;
    }
    const awb_cs_info_t sideways{.cct = 5000, .direction = 2};
    EXPECT_EQ(csast_ctrl(kSensor, CSAST_CTRL_SET_INFO, input_of(sideways)), AssistResult::kBadArgument);
}

TEST_F(ColorSensor, OnlyAnAcceptedTuningOrTheForceModeDecidesTheEnable)
{
    const auto acts_with = [&](uint32_t revision) {
        const auto block = std::make_unique<awb_nvram_color_sensor_t>(awb_nvram_color_sensor_t{revision, basic});
        csast_set_nvram(kSensor, *block, {});
        post(color_reading(5000));
        csast_ctrl(kSensor, CSAST_CTRL_CALC_CONF);
        csast_notify(kSensor, kAssistEventLightStat);
        return csast_is_supported(kSensor);
    };
    EXPECT_TRUE(acts_with(AWB_CS_NVRAM_REVISION));
    // Follows an accepted tuning, so a refused one must also end the enable that came before it.
    EXPECT_FALSE(acts_with(AWB_CS_NVRAM_REVISION - 1));
    {
        const ScopedProperty off("vendor.debug.awb.cs.mode", "2");
        EXPECT_FALSE(acts_with(AWB_CS_NVRAM_REVISION));
    }
    const ScopedProperty unforced("vendor.debug.awb.cs.mode", "0");
    basic.cs_ir_scaling_factor = 0;
    EXPECT_FALSE(acts_with(AWB_CS_NVRAM_REVISION));
    EXPECT_THAT(log.text(), testing::HasSubstr("IR descriptor should not be all zero"));
}

TEST_F(ColorSensor, ATuningSwitchesItByTheLowByteOfItsEnableWord)
{
    // The debug word holds the enable byte as a signed value, with the double-sensor word shifted in above it.
    // A light without blocks has a P5 of 100 less the blending ratio of 40; a sensor that is not used leaves it 100.
    struct Case {
        int32_t word;
        int32_t doublecs;
        uint8_t enable;
        int32_t shown;          ///< straight after the tuning
        int32_t shown_resolved; ///< once the light-statistics event has resolved the enable from the whole word
        int32_t p5;             ///< with the front sensor's earlier reading still in use
        bool supported_by_reading;
    };
    // 257 is 0x101: its low byte 1 gives an enable of 1 and a P5 of 60, but the whole word is not
    // 1, so a new reading is not used. 0x80 reads as -128 when signed, and a doublecs of 1 adds 2
    // to make -126.
    const Case cases[] = {
        {1, 0, 1, 1, 1, 60, true},
        {1, 1, 1, 3, 3, 60, true},
        {2, 0, 2, 2, 1, 100, false},
        {2, 1, 2, 2, 3, 100, false},
        {0x80, 0, 0x80, -128, 1, 100, false},
        {0x80, 1, 0x80, -126, 3, 100, false},
        {257, 0, 1, 1, 1, 60, false},
        {257, 1, 1, 3, 3, 60, false},
        {256, 0, 0, 0, 1, 100, false},
        {256, 1, 0, 2, 3, 100, false},
        {0, 0, 0, 0, 0, 100, false},
        {0, 1, 0, 2, 2, 100, false},
    };
    fill(basic.p5_ratio, 40);
    for (const Case& c : cases) {
        const std::string row = "enable word " + std::to_string(c.word) + ", doublecs " + std::to_string(c.doublecs);
        // The take with a word of 1 leaves a reading in use, so that the word under test decides
        // P5 afterwards.
        basic.enable = 1;
        tuning.doublecs = c.doublecs;
        take(color_reading(5000));
        basic.enable = c.word;
        // Sends the tuning alone; take would also raise the light-statistics event, and with it
        // resolve the enable before it is checked.
        csast_set_nvram(kSensor, tuning, {.rotation = sensor.rotation});
        EXPECT_EQ(state().enable, c.enable) << row;
        EXPECT_EQ(debug().flags, c.shown) << row;
        EXPECT_EQ(csast_is_supported(kSensor), c.enable != 0) << row << ": any enable byte but 0 lets it run";
        EXPECT_EQ(csast_cal_p5_prob(kSensor)[AWB_LIGHT_D], c.p5) << row << ": P5 needs an enable byte of 1";

        csast_notify(kSensor, kAssistEventLightStat);
        EXPECT_EQ(debug().flags, c.shown_resolved) << row;
        post(color_reading(5000));
        EXPECT_EQ(csast_is_supported(kSensor), c.supported_by_reading) << row << ": a reading is used at a word of 1";
    }
}

TEST_F(ColorSensor, GivesItsGainRelativeToD65)
{
    take(color_reading(6500));
    EXPECT_EQ(get<csast_result_v1_t>(CSAST_CTRL_GET_RESULT).gain, kUnityGain);

    take(color_reading(2856));
    const auto result = get<csast_result_v1_t>(CSAST_CTRL_GET_RESULT);
    // Light at 2856 K has 0.786 / 0.429 = 1.83 times the red of D65 and about half its blue, and
    // the gain must even that out. neutral.r gives the same red ratio in percent, about 183.
    EXPECT_THAT(result.gain, NeutralWithin(1, sim::Color{0.786 / 0.429, 1, 0.393 / 0.781}));
    EXPECT_NEAR(result.neutral.r, 100 * 0.786 / 0.429, 2);
}

TEST_F(ColorSensor, RatesAReadingFromTheTables)
{
    // 5000 K lies a third of the way from node 10 to node 11.
    for (int32_t i = 0; i < AWB_CS_CCT_NODES; ++i)
        basic.p0_cct[i] = basic.p1_cct[i] = 1900 + 300 * i;
    basic.cs_ir_scaling_factor = 2;
    fill(basic.p0[2], 0);
    basic.p0[3][10] = 70;
    fill(basic.p1[8], 50);
    // 200 lux lies halfway between the nodes 100 and 300, whose values are 0 and 100, which gives
    // the P2 of 50.
    basic.p2[8] = {{0, 100, 300, 400, 500, 600, 700, 800, 900}, {0, 0, 100}};

    awb_cs_info_t reading = color_reading(5000);
    reading.ir_ratio = 50;
    reading.lux = 200;
    reading.x = 0.3127F;
    reading.y = 0.3290F;
    take(reading);
    const awb1_dbg_color_sensor_t record = debug();
    EXPECT_NEAR(record.front.duv, 32, 1) << "that of D65";
    EXPECT_EQ(record.p0, 40);
    EXPECT_EQ(record.p1, 50 + 5 * (record.front.duv - 30));
    EXPECT_EQ(record.p2, 50);
    // A duv of 32 makes P1 50 + 5 * 2 = 60. P0 of 40 % and P2 of 50 % leave a fifth of that, 12.
    EXPECT_EQ(record.confidence, record.p1 / 5);
}

TEST_F(ColorSensor, RatesAReadingByItsIrClass)
{
    describe_infrared();
    fill(tuning.front_cct_duv.bands[2].center, 500);
    const auto p1_at = [&](float ir_ratio) {
        awb_cs_info_t reading = color_reading(4500);
        reading.ir_ratio = ir_ratio;
        take(reading);
        return debug().p1;
    };
    EXPECT_EQ(p1_at(19), 100);
    EXPECT_EQ(p1_at(20), 0) << "the middle threshold takes the high class";
    // 23 is three tenths of the way from 20 to 30, so the result is seven tenths of 100 and three
    // tenths of 0.
    EXPECT_EQ(p1_at(23), 70);

    tuning.digger_windows[5].cct = {0, 4000, 5000};
    tuning.digger_windows[15].lv = {20, 90, 100};
    EXPECT_EQ(p1_at(5), 25);

    tuning.p2_by_lv_difference[5] = 40;
    awb_cs_info_t shaded = color_reading(4500);
    shaded.lux /= 2;
    take(shaded);
    EXPECT_NEAR(debug().p2, 40, 6) << "the sensor sees one stop less than the camera";

    // With p1_lut_mod at 0 the thresholds alone no longer describe the infrared, and the scale
    // that could is 0 as well.
    tuning.p1_lut_mod = basic.cs_ir_scaling_factor = 0;
    EXPECT_EQ(take(shaded), AssistResult::kNoIrDescription);
    EXPECT_FALSE(csast_is_supported(kSensor));
}

TEST_F(ColorSensor, APartDescriptorWithoutAScaleDescribesNoInfrared)
{
    const ScopedProperty logging("vendor.debug.awb.cs.log.enable", "1");
    // take raises its event last, so this earlier one lets the log property act before the lines
    // that are counted. Clearing the log then drops what was written up to here.
    csast_notify(kSensor, kAssistEventLightStat);
    tuning.front_ir = {10, 20, 0};
    basic.cs_ir_scaling_factor = 0;
    log.clear();
    EXPECT_EQ(take(color_reading(5000)), AssistResult::kNoIrDescription);
    EXPECT_EQ(get<PerSensor<csast_support_code>>(CSAST_CTRL_GET_SUP_CODE)[AWB_CS_FRONT], kNotEnabled);

    // Once where the infrared is classified, and once where it is rated.
    const auto lines = log.lines();
    const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("[AWB_CS] IR descriptor not filled! please fill it. \n"), 2);
    EXPECT_EQ(count("[AWB_CS] IR descriptor: [10 20 0]  IR scaler:[0]\n"), 2);
}

TEST_F(ColorSensor, BlocksLoseWeightWithTheirDistance)
{
    // The weight loses 0, 50 and 100 at distances 100, 200 and 400, with straight lines between:
    // 150 loses 25 and 300 loses 75. Only the size of the distance counts, so -150 is the same as
    // 150.
    basic.front_weights = {{0, 100}, {100, 200, 400}, {0, 50, 100}};
    fill(basic.p5_ratio, 40);
    basic.neutral_gain_ratio[5] = 30;
    take(color_reading(5000));
    // Light 2 ends at a P5 of 100 - 40 + 40 * 75 / 100 = 90. Light 4, whose blocks weigh nothing,
    // stays at 60 like a light without blocks.
    for (const auto& [light, distance] : {std::pair{1, 50}, {2, -150}, {3, 300}, {4, 500}})
        add_blocks(light, distance);
    csast_cal_r_value(kSensor);

    // The weights are 100, 75, 25 and 0, and the sensor decides 40 % of a light's probability.
    EXPECT_EQ(csast_cal_p5_prob(kSensor), (PerLight<int32_t>{60, 100, 90, 70, 60, 60, 60, 60}));
    // All four lights have 100 blocks, so this is the plain mean, (100 + 75 + 25 + 0) / 4.
    EXPECT_EQ(state().r_value[kFrontSet], 50);
    csast_cal_postlight_prob(kSensor, AWB_LIGHT_T, 80);
    EXPECT_EQ(csast_get_postlight_prob(kSensor, AWB_LIGHT_T), 24);
}

TEST_F(ColorSensor, ReweighsALightsGain)
{
    constexpr awb_gain_t kCamera{600, 512, 900};
    take(color_reading(5000));
    // At the larger scale one green sum is 2,000,000,000, and two together pass what 32 bits
    // signed can hold.
    for (const int32_t scale : {1, 1'000'000}) {
        csast_notify(kSensor, kAssistEventLightStat);
        add_blocks(AWB_LIGHT_D, 0, {500 * scale, 2000 * scale, 2000 * scale});
        add_blocks(AWB_LIGHT_D, 900, {1500 * scale, 2000 * scale, 0});
        add_blocks(AWB_LIGHT_T, 900, {2000, 1000, 500});
        // Over all blocks green to red is 2 and over the weighted ones 4, so red becomes 600 * 4 /
        // 2 = 1200. For blue the ratios are 2 and 1, which gives 900 * 1 / 2 = 450.
        EXPECT_THAT(calc_sta_gain(kSensor, AWB_LIGHT_D, kCamera), GainNear({1200, 512, 450}, 0.1)) << scale;
        EXPECT_EQ(calc_sta_gain(kSensor, AWB_LIGHT_T, kCamera), kCamera) << "none of its blocks has a weight";
    }
}

TEST_F(ColorSensor, RatiosGoByIrLevelOrByIrClass)
{
    describe_infrared();
    constexpr int32_t kAtLightValue80 = 12;
    basic.daylight_ratio[2][AWB_LIGHT_F][kAtLightValue80] = 20;
    basic.sta_gain_ratio[0][AWB_LIGHT_F][kAtLightValue80] = 35;
    basic.light_windows[3].cct = {1000, 3000, 4500};
    tuning.dlp_lut_mode = 1;
    awb_cs_info_t reading = color_reading(5000);
    // 25 is halfway from 20 to 30, so the high class's ratio of 20 counts for half and the result
    // of 60 lies midway between it and 100.
    reading.ir_ratio = 25;
    take(reading);
    EXPECT_EQ(get_dl_bldratio(kSensor, AWB_LIGHT_F), 60);
    EXPECT_EQ(get_sta_gain_bldratio(kSensor, AWB_LIGHT_F), 35) << "a descriptor sets the scaled ratio to 0";
    EXPECT_EQ(csast_get_light_cct_prob(kSensor, 3), 50);

    take(color_reading(0));
    EXPECT_EQ(csast_get_light_cct_prob(kSensor, 3), 0);
    EXPECT_EQ(csast_get_light_cct_prob(kSensor, 4), 100) << "a window without ranges needs no reading";
}

class DoubleColorSensor : public ColorSensor {
protected:
    DoubleColorSensor()
    {
        describe_infrared();
        tuning.doublecs = 1;
        // Only a block at the reference has weight, as the penalty is already 100 at a distance of
        // 1. The scene's R value is thus the share of blocks that match the reference.
        tuning.scene_weights = {.distance = {0, 1, 2}, .penalty = {0, 100, 100}};
        tuning.double_cct_term = {100, {0, 2000}};
        tuning.double_scene_share_term = {100, {0, 100}};
        tuning.double_history_term = {100, {0, 1000}};
        for (awb_cs_term_t* term : {&tuning.double_inverse_share_term, &tuning.double_distance_term,
                                    &tuning.double_ir_term, &tuning.double_lv_term})
            term->peak = 100;
        fill(tuning.p6, 100);
        tuning.enqueue_limits = {1501, 1, 1, 101};
    }

    /// A frame whose neutral blocks lie at these X.
    void estimate(float inverse_cct, const std::vector<int32_t>& xs)
    {
        // Both readings must be in place before the confidences are worked out, so the front
        // sensor's take runs again after the inverse reading. The blocks are walked twice, because
        // the reference has to be known before a block is weighed against it. The pair is queued
        // last, so that a frame is not compared with itself.
        take(color_reading(4000));
        post(color_reading(inverse_cct, AWB_CS_INVERSE));
        take(color_reading(4000));
        for (const int32_t x : xs)
            csast_push_block_value(kSensor, x);
        csast_cal_block_value_ref(kSensor);
        for (const int32_t x : xs) {
            csast_cal_block_weight(kSensor, x);
            csast_acc_light_stat(kSensor, AWB_LIGHT_D, {1, 1, 1}, 1024);
        }
        csast_norm_light_stat(kSensor, AWB_LIGHT_D);
        csast_cal_r_value(kSensor);
        csast_cal_double_conf(kSensor);
        csast_enqueue_double_temp(kSensor);
    }
};

TEST_F(DoubleColorSensor, TheScenesReferenceIsItsMeanOrMedian)
{
    estimate(5000, {50, 10, 30, 30, 30});
    // The mean of these five is 30, and three of them lie on it: 60 %.
    EXPECT_EQ(state().r_value[kSceneSet], 60);
    estimate(5000, {90, 10, 30, 20});
    EXPECT_EQ(state().r_value[kSceneSet], 0);
    tuning.median_mode = 1;
    estimate(5000, {90, 10, 30, 20});
    // The mean of 37.5 matched no block, but the median is one of the blocks, and one in four is
    // 25 %.
    EXPECT_EQ(state().r_value[kSceneSet], 25);
    estimate(5000, std::vector<int32_t>(800, 30));
    EXPECT_EQ(state().r_value[kSceneSet], 100) << "more blocks than any grid has";
}

TEST_F(DoubleColorSensor, BelievesTheInverseSensorWhenItDisagreesSteadily)
{
    estimate(5000, {0});
    // 4000 K and 5000 K differ by 1000, half of the 2000 at which the CCT term reaches 0.
    EXPECT_THAT(state().double_terms, ElementsAre(50, 100, 100, 100, 100, 100, 100));
    EXPECT_THAT(get<csast_result_v1_t>(CSAST_CTRL_GET_RESULT).gain,
                NeutralWithin(1, sim::Color{0.496 / 0.429, 1, 0.659 / 0.781}));
    csast_cal_postlight_prob(kSensor, AWB_LIGHT_D, 80);
    EXPECT_EQ(csast_get_postlight_prob(kSensor, AWB_LIGHT_D), 40);

    estimate(5501, {0});
    EXPECT_EQ(debug().queued_inverse.cct, 5000) << "a difference at its limit is not remembered";
    for (int frame = 0; frame < 7; ++frame)
        estimate(5000, {0});
    estimate(5350, {0});
    // 5350 K is 350 away from what is remembered, and the history term falls from 100 to 0 over
    // 1000.
    EXPECT_EQ(state().double_terms[5], 65);
    estimate(5000, {0});
    // The remembered 350 counts 4 of 14, which makes an average difference of 100 and costs 10.
    EXPECT_EQ(state().double_terms[5], 90) << "the ninth pair took slot 0, which weighs 4 of 14";

    estimate(0, {0});
    EXPECT_EQ(state().double_confidence, 0);
    EXPECT_FALSE(csast_is_double_supported(kSensor));
}

class SecondGenerationColorSensor : public ColorSensor {
protected:
    SecondGenerationColorSensor() : ColorSensor(ColorSensorForm::kSecondGeneration)
    {
        // Smoothing is in 1024ths: 768 keeps three quarters of the old CCT, so 5000 after 4000
        // gives 4250.
        front = {.enable = 1,
                 .node_count = 2,
                 .cct = {2800, 6500},
                 .x = {0, 1000},
                 .smoothing = 768,
                 .stable_count = {0, 10}};
    }

    OneSensorResult run(const awb_cs_info_t& reading, uint32_t speed_mode = 0)
    {
        csast_ctrl(kSensor, CSAST_CTRL_SET_PARAM, input_of(all_->normal2.colorsensor2));
        csast_ctrl(kSensor, CSAST_CTRL_SET_SPEED_MODE, input_of(speed_mode));
        post(reading);
        csast_ctrl(kSensor, CSAST_CTRL_MAP_XRYR, input_of(sensor.rotation));
        return get<csast_result_t>(CSAST_CTRL_GET_RESULT)[reading.direction];
    }

    awb_cs2_sensor_tuning_t& front = all_->normal2.colorsensor2.sensors[AWB_CS_FRONT];
    awb_cs2_sensor_tuning_t& inverse = all_->normal2.colorsensor2.sensors[AWB_CS_INVERSE];
};

TEST_F(SecondGenerationColorSensor, MapsTheSmoothedCctByItsReciprocal)
{
    // In reciprocals, (1/2800 - 1/4000) / (1/2800 - 1/6500) is 0.527 of the curve's 1000. Straight
    // in kelvin it would be 1200 / 3700, or 324.
    EXPECT_EQ(run(color_reading(4000)).point.x, 527);
    EXPECT_EQ(run(color_reading(5000)).smoothed_cct, 4250);
    front.smoothing = 0;
    EXPECT_EQ(run(color_reading(2000)).point.x, 0);
    EXPECT_EQ(run(color_reading(6500)).point.x, 1000);

    front.node_count = 0;
    EXPECT_EQ(run(color_reading(2000)).point.x, 1000) << "without a curve the point stays";
    // A count past the table is cut to its size, so the last node answers.
    front.node_count = 999;
    front.x[AWB_CS2_CURVE_NODES - 1] = 77;
    EXPECT_EQ(run(color_reading(7000)).point.x, 77);
}

TEST_F(SecondGenerationColorSensor, ConfidenceBuildsUpAndOutlastsABadReading)
{
    // stable_count runs to 10, so each good frame adds 10 until the cap of 100, which the eleventh
    // frame checks.
    for (int frame = 1; frame <= 11; ++frame)
        EXPECT_EQ(run(color_reading(4000), 1).stable_conf, std::min(10 * frame, 100));
    // In speed mode 1 a bad reading costs one step and leaves the CCT in place.
    const OneSensorResult held = run(color_reading(0), 1);
    EXPECT_EQ(held.stable_conf, 90);
    EXPECT_EQ(held.cct, 4000);

    run(color_reading(0), 0);
    EXPECT_EQ(run(color_reading(0), 0).cct, 0);
}

TEST_F(SecondGenerationColorSensor, TheInverseSensorHasItsOwnEnable)
{
    EXPECT_THAT(run(color_reading(2856, AWB_CS_INVERSE)).gain, GainNear(sensor.gain(sim::Light::kTungsten), 1));
    inverse.enable = 0;
    EXPECT_EQ(run(color_reading(2856, AWB_CS_INVERSE)).stable_conf, 0);

    // This form takes the rotation with the request, where the first generation gets it with the
    // tuning and sends the request bare.
    EXPECT_EQ(csast_ctrl(kSensor, CSAST_CTRL_MAP_XRYR), AssistResult::kBadArgument);
    EXPECT_THAT(log.text(), testing::HasSubstr("Ctrl(5) - Nullptr or size mismatch data_in"));
}

} // namespace
} // namespace awb::test
