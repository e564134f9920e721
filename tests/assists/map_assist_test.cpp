/*
 * Drives the moonast interface with synthetic colour maps and checks the gains, confidences and
 * block changes that come back. The usual path hands over calibration and tuning, posts a map,
 * runs the assist and reads the result, because a run works on what was posted before it. Tests
 * edit the tuning in place, and the next hand-over passes the edit on. The instance keeps its
 * state between runs within a test, which the smoothing test relies on, and the fixture builds a
 * new one for each test. Many block checks start from one daylight block and measure how far it
 * moves toward the warm light.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "assists/map/map_assist.h"
#include "runtime/groundkit/scramble.h"
#include "simulator/assist_inputs.h"
#include "simulator/tuning/assists.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using sim::ColorMap;
using enum sim::Light;
using testing::Each;

// The log lines that the tests search for start with this number in brackets, so changing it means
// changing those strings too.
constexpr uint32_t kSensor = 3;
constexpr sim::Color kWarm{800, 1000, 400}; // a tungsten light
// Gains are scaled so that 512 is unity, and each is green over the channel: 512 * 1000 / 800 =
// 640 for red and 512 * 1000 / 400 = 1280 for blue. The cool light swaps red and blue, so its
// gains swap as well.
constexpr awb_gain_t kWarmGain{640, 512, 1280};
constexpr sim::Color kCool{400, 1000, 800};
constexpr awb_gain_t kCoolGain{1280, 512, 640};

class MapAssist : public testing::Test {
protected:
    MapAssist()
    {
        sim::tune_map_assist(*all_);
        moonast_construct(kSensor, {.logger = log.logger()});
        moonast_init(kSensor);
        moonast_set_enable(kSensor, true);
    }
    ~MapAssist() override { moonast_destroy(kSensor); }

    // Passes the tuning as it stands now, so an edit to `tuning` or `nvram` has to come before
    // this call.
    void load()
    {
        moonast_calib_t calib{.chip = {512, 8191, 256}, .calibration_gain = kUnityGain, .rotation = sensor.rotation};
        std::copy(sensor.areas.begin(), sensor.areas.end(), calib.areas.light);
        moonast_set_nvram(kSensor, calib, &nvram);
    }

    // Static, so that a second thread can post maps without touching the fixture.
    static void post(const ColorMap& map, int32_t lv = 80)
    {
        const awb_ma_info_t info = map.info(lv);
        moonast_set_input(kSensor, &info);
    }

    // Loads the tuning again on each call, which lets a test change a field and simply call this
    // again. Earlier runs are not cleared, so smoothing can carry over from them.
    moonast_nn_info_t run(const ColorMap& map, uint32_t speed_mode = 0, int32_t lv = 80)
    {
        load();
        post(map, lv);
        moonast_run(kSensor, speed_mode);
        return moonast_get_nn_info(kSensor);
    }

    /// A parent block of 16 blocks under 6500 K.
    awb_pb_stat_t daylight_block() const
    {
        const awb_xy_t point = sensor.point(kD65);
        return {429, 1000, 781, 16, AWB_LIGHT_D, point.x, point.y};
    }

    /// How far that block is moved toward the warm light, in percent.
    double moved_percent()
    {
        // The call changes the block in place and returns the reduction, which is kept in the
        // member for a later check. A red of 429 is 0 percent and a red of 800 is 371 * 100 / 371
        // = 100 percent.
        awb_pb_stat_t block = daylight_block();
        reduction = moonast_get_block_gain(kSensor, 0, 0, block, SA_CLASS_NONE);
        return (block.R - 429.0) * 100 / (800 - 429);
    }

    LogCapture log;
    const sim::Calibration sensor{sim::kSampleSensor};
    // Must stay above the two references below, which bind into this object while the members are
    // initialised in order of declaration.
    std::unique_ptr<sim::Tuning> all_ = std::make_unique<sim::Tuning>();
    awb_aimanvram_Param& nvram = all_->aima.aimanvram;
    awb_ma_tuning_t& tuning = nvram.data;
    int32_t reduction = 0;
};

TEST_F(MapAssist, ActsOnlyWithEnableTuningAndAConvertedMap)
{
    moonast_set_enable(kSensor, false);
    run(ColorMap(kWarm));
    moonast_set_enable(kSensor, true);
    // No map is posted after enabling, so this run has only the one that came while the assist was
    // off.
    moonast_run(kSensor, 0);
    EXPECT_FALSE(moonast_is_supported(kSensor)) << "the map came while the assist was off";
    EXPECT_EQ(moonast_predict_gain(kSensor, kCoolGain), kCoolGain);

    run(ColorMap(kWarm));
    EXPECT_EQ(moonast_predict_gain(kSensor, kCoolGain), kWarmGain);

    const awb_ma_info_t no_map{};
    moonast_set_input(kSensor, &no_map);
    EXPECT_FALSE(moonast_is_supported(kSensor));
    EXPECT_EQ(moved_percent(), 0);

    for (uint32_t* word : {&nvram.nvram_enable, &nvram.time_key}) {
        // Clears one word at a time and restores it at the end of the pass, so the second pass
        // tests the other word alone.
        const uint32_t kept = std::exchange(*word, 0);
        run(ColorMap(kWarm));
        EXPECT_FALSE(moonast_is_supported(kSensor));
        *word = kept;
    }
}

TEST_F(MapAssist, GivesItsSupportCodeBeforeItConvertsAMap)
{
    const ScopedProperty logging("vendor.debug.aiawb.ga.log.enable", "1");
    moonast_destroy(kSensor);
    moonast_construct(kSensor, {.logger = log.logger(), .property_get = awb_default_property_get});
    moonast_init(kSensor);
    moonast_set_enable(kSensor, true);
    load();
    // Drops what the set-up logged, leaving only the lines that posting the map produces.
    log.clear();
    post(ColorMap(kWarm));
    const auto lines = log.lines();
    const auto first = [&](const char* start) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.starts_with(start); });
    };
    const auto support = first("[3][ma_set_support_code] support_code:0,");
    const auto conversion = first("[3][ma_gainmap_convert] model_info:(16, 12, 2)");
    // Without this check a missing conversion line would be the end iterator, and any support line
    // would compare as earlier. A missing support line needs no check of its own, since the end
    // iterator fails the comparison below.
    ASSERT_NE(conversion, lines.end());
    EXPECT_LT(support, conversion);
}

TEST_F(MapAssist, TakesScrambledTuning)
{
    tuning.config.settings[26] = 0x01020304;
    std::vector<uint32_t> words(sizeof tuning / 4);
    std::memcpy(words.data(), &tuning, sizeof tuning);
    // Source and destination are the same buffer, so the words are scrambled in place before they
    // go back into the tuning.
    share_scramble_words(&nvram.time_key, words.data(), words.size(), words.data());
    std::memcpy(&tuning, words.data(), sizeof tuning);

    EXPECT_EQ(run(ColorMap(kWarm)).confidence, 100);
    EXPECT_EQ(moonast_get_config(kSensor).settings[26], 0x01020304U);
}

TEST_F(MapAssist, RatesTheWholeMap)
{
    struct Case {
        const char* what;
        ColorMap map;
        awb_gain_t gain;
        int32_t confidence;
    };
    const Case cases[] = {
        {"so bright that green x 512 exceeds 32 bits", ColorMap(kWarm * 30), kWarmGain, 100},
        {"green halfway up its ramp", ColorMap(kWarm * 0.055), kWarmGain, 50},
        {"variance a quarter down its ramp", ColorMap(kWarm, 200), kWarmGain, 75},
        {"no blue", ColorMap({1000, 1000, 0}), kUnityGain, 0},
        {"negative red", ColorMap({-5, 1000, 1000}), kUnityGain, 0},
    };
    for (const Case& c : cases) {
        const moonast_nn_info_t info = run(c.map);
        EXPECT_EQ(info.gain, c.gain) << c.what;
        EXPECT_EQ(info.confidence, c.confidence) << c.what;
    }

    // The right half of the 16 columns is cool, so the two halves disagree and the confidence
    // falls.
    const ColorMap split = ColorMap(kWarm).paint({.x = 8}, kCool);
    EXPECT_LT(run(split).confidence, 50);
    tuning.blend_to_mean = 100;
    EXPECT_EQ(run(split).confidence, 100);
}

TEST_F(MapAssist, ResizesToAnyGridWithoutLeavingTheCells)
{
    const ColorMap map =
        ColorMap({100, 1000, 500}).paint({1, 0, 1, 1}, {500, 1000, 500}).paint({15, 11}, {900, 1000, 500});
    const auto red = [&](int32_t columns, int32_t rows, int32_t x, int32_t y) {
        moonast_set_pb_config(kSensor, columns, rows);
        run(map);
        // The row stride is the fixed grid width, whatever number of columns was configured.
        return moonast_get_debug(kSensor)->blocks[y * AWB_MA_GRID_WIDTH + x].r;
    };
    EXPECT_EQ(red(32, 24, 1, 1), 100);
    EXPECT_EQ(red(32, 24, 3, 1), 500);
    EXPECT_EQ(red(24, 18, 2, 0), 500);
    // Block 1 of 24 spans map columns 0.67 to 1.33, half over red 100 and half over red 500, which
    // averages 300.
    EXPECT_EQ(red(24, 18, 1, 0), 300);
    // This block straddles two map rows as well, and only one of its four cells is 500: (500 + 3 *
    // 100) / 4 = 200.
    EXPECT_EQ(red(24, 18, 1, 1), 200);
    // The last two checks expect the red painted into the map's last cell, (15, 11).
    EXPECT_EQ(red(32, 18, 29, 17), 900);
    EXPECT_EQ(red(24, 24, 23, 23), 900);
}

TEST_F(MapAssist, SmoothsFromTheSecondRunAndOnlyInSpeedModeOne)
{
    EXPECT_EQ(run(ColorMap(kWarm), 1).gain, kWarmGain);

    // At a confidence of 50 the speed of 50 % drops by a quarter.
    const moonast_nn_info_t info = run(ColorMap(kCool, 300), 1);
    // The speed is 50 * 0.75 = 37.5 %. The gains lie 640 apart, so each moves by 240, and the
    // confidence falls by 37.5 % of 50, rounded to 19.
    EXPECT_EQ(info.gain, (awb_gain_t{640 + 240, 512, 1280 - 240}));
    EXPECT_EQ(info.confidence, 100 - 19);

    EXPECT_EQ(run(ColorMap(kCool), 2).gain, kCoolGain);
    tuning.version = 29;
    EXPECT_EQ(run(ColorMap(kWarm), 1).gain, kWarmGain);
}

TEST_F(MapAssist, MovesABlockIntoTheLightOfTheMap)
{
    run(ColorMap(kWarm));
    awb_pb_stat_t block = daylight_block();
    EXPECT_EQ(moonast_get_block_gain(kSensor, 31, 23, block, SA_CLASS_NONE), 0);
    EXPECT_THAT((std::array{block.R, block.G, block.B}), testing::ElementsAre(800, 1000, 400));
    EXPECT_EQ(block.light, AWB_LIGHT_T);
    EXPECT_EQ(block.count, 25);

    PerLight<int32_t> probability{};
    probability[AWB_LIGHT_T] = 100;
    awb1_dbg_map_assist_t record;
    ma_cal_dbginfo(kSensor, record, probability);
    EXPECT_EQ(record.gain, kWarmGain);
    EXPECT_EQ(record.lights[0].final_weight, 10000U);
    EXPECT_EQ(record.overall_weight, 10000U / 768);

    moonast_reset_conf_map(kSensor);
    EXPECT_EQ(moved_percent(), 100) << "a new pass keeps the confidences";
}

TEST_F(MapAssist, EachTermShortensTheMove)
{
    const awb_xy_t at = sensor.point(kD65);
    const awb_xy_t light = sensor.point(kWarm);
    // Distance is the sum of the two axis differences. Ramps that end at twice this value put the
    // block exactly halfway: a weight from 100 to 20 gives 60, and a reduction from 0 to 32 gives
    // 16.
    const int32_t distance = std::abs(at.x - light.x) + std::abs(at.y - light.y);
    struct Case {
        const char* what;
        std::function<void()> tune;
        double percent;
        int32_t reduction = 0;
    };
    const Case cases[] = {
        {"the map's light", [&] { sim::fill(tuning.c4_nn_light_wt.by_light[AWB_LIGHT_T], 60); }, 60},
        {"the block's light", [&] { sim::fill(tuning.block_light_weights.by_light[AWB_LIGHT_D], 30); }, 30},
        {"distance",
         [&] {
             tuning.distance_term_enable = 1, tuning.distance_term = {{0, 2 * distance}, 20};
         },
         60},
        {"window", [&] { tuning.window = {1, -2000, at.x - 25, 2000, -2000, 1, 100, 1, 1}; }, 75},
        {"special scale",
         [&] {
             tuning.special = {1, AWB_MA_SPECIAL_SCALE, {0, 10}, 50, 256};
         },
         25},
        {"special reduction",
         [&] {
             tuning.special = {.enable = 1, .mode = 1, .reduce_distance = {0, 2 * distance}, .reduction = {0, 32}};
         },
         100, 16},
        {"mismatch", [&] { tuning.special = {.enable = 1, .mode = 4, .mismatch_reduction = 9}; }, 100, 9},
        {"below the threshold",
         [&] { tuning.special = {.enable = 1, .mode = 5, .threshold = 101, .mismatch_reduction = 9}; }, 100},
    };
    for (const Case& c : cases) {
        // Tunes afresh before the case applies its own term, so that terms do not pile up; the
        // other order would wipe out the term under test.
        sim::tune_map_assist(*all_);
        c.tune();
        run(ColorMap(kWarm));
        EXPECT_NEAR(moved_percent(), c.percent, 1.1) << c.what;
        // Set by moved_percent() in the line above, so the two checks must keep their order.
        EXPECT_EQ(reduction, c.reduction) << c.what;
    }
}

TEST_F(MapAssist, OlderTuningsRateEachBlockByItself)
{
    // Only the first cell has the variance of 300, which halves its confidence. The whole map
    // still rates high, so the block at (0, 0) shows which of the two ratings is used.
    const ColorMap map = ColorMap(kWarm).paint({0, 0, 1, 1}, kWarm, 300);
    run(map);
    EXPECT_EQ(moved_percent(), 100);
    tuning.version = 29;
    run(map);
    EXPECT_NEAR(moved_percent(), 50, 0.5);
}

TEST_F(MapAssist, BadlyExposedBlocksLowerTheWeight)
{
    tuning.exposure_mask = {.enable = 1, .luma = {10, 4000}, .count = {0, 6}, .few_weight = 100};
    tuning.exposure_mask.applies_to[AWB_LIGHT_T] = 1;
    run(ColorMap(kWarm));

    // Two rows of two, with a third block in each that is not part of the frame.
    const awb_blk_stat_t dark{5, 5, 5, 0}, blown{4095, 4095, 4095, 0}, good{500, 500, 500, 0};
    const awb_blk_stat_t blocks[] = {dark, good, dark, blown, {500, 500, 500, AWB_LIGHT_INVALID}, dark};
    // Dark, blown and invalid blocks make three, halfway along the count range of 0 to 6, hence
    // the 50 % below. Counting the third column too would make five.
    moonast_cal_expo_mask(kSensor, blocks, 2, 2, 3);
    EXPECT_NEAR(moved_percent(), 50, 0.5);
}

TEST_F(MapAssist, LightsThatTheMapDoesNotShowLoseProbability)
{
    run(ColorMap(kWarm));
    EXPECT_THAT(moonast_get_light_eqv_weight(kSensor), Each(100));

    tuning.eqv_weight = {.enable = 1, .light_weights = tuning.c4_nn_light_wt, .floor = 20, .confidence = {0, 100}};
    run(ColorMap(kWarm, 300));
    // The map's own light keeps 100. At a confidence of 50 the others stand halfway between 100
    // and the floor of 20, which is 60.
    EXPECT_EQ(moonast_get_light_eqv_weight(kSensor), (PerLight<int32_t>{60, 100, 60, 60, 60, 60, 60, 60}));
}

TEST_F(MapAssist, TheLastEnabledFeatureBoxDecidesTheGain)
{
    load();
    post(ColorMap(kWarm));
    moonast_run(kSensor, 0);
    EXPECT_EQ(moonast_get_feature_gain(kSensor, kCoolGain), kCoolGain);

    const awb_ma_feature_box_t grass{1, 12,  -2000,     2000, 2000, -2000,  {0, 40},
                                     0, 100, {60, 100}, 0,    0,    {0, 2}, {50, 100}};
    tuning.feature_boxes[0] = tuning.feature_boxes[2] = grass;
    tuning.feature_boxes[0].scene_class = -1;
    moonast_init(kSensor);
    moonast_set_enable(kSensor, true);
    load();
    post(ColorMap(kWarm));
    EXPECT_EQ(moonast_get_feature_gain(kSensor, kCoolGain), kCoolGain) << "there has been no run";

    moonast_run(kSensor, 0);
    // The gain calls are made for their side effect of counting blocks by scene class. Class 12
    // matches the box at index 2 and class 5 does not, giving one block of two.
    for (const int32_t scene_class : {12, 5}) {
        awb_pb_stat_t block = daylight_block();
        moonast_get_block_gain(kSensor, 0, 0, block, scene_class);
    }
    // One block of two gives 75 %, and the light value halves that.
    EXPECT_THAT(moonast_get_feature_gain(kSensor, kCoolGain), GainNear({1280 - 240, 512, 640 + 240}, 0.5));
}

TEST_F(MapAssist, ARunNeverSeesHalfOfAMap)
{
    load();
    // Posted before the thread starts, so that even the first run has a map.
    post(ColorMap(kWarm));
    std::atomic<bool> done = false;
    std::thread host([&] {
        const ColorMap maps[] = {ColorMap(kWarm), ColorMap(kCool)};
        for (int i = 0; !done; ++i) {
            post(maps[i % 2]);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 50; ++i) {
        moonast_run(kSensor, 0);
        // Each map is uniform and rates 100, while a mixture of both lights would rate lower, as
        // the split map does. This must not become an ASSERT, because returning early would
        // destroy a thread that is still joinable and end the program.
        EXPECT_EQ(moonast_get_nn_info(kSensor).confidence, 100);
    }
    // Has to come before the join, since the thread's loop ends only on this flag.
    done = true;
    host.join();
}

} // namespace
} // namespace awb::test
