// The sun assist from its tuning and its map to the scene probability.
#include <functional>
#include <string>
#include <utility>

#include "sun_fixture.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

// Follows the assist from loading a tuning, through placing and checking a map, to the scene
// probability and the replies of the control entry. Most tests load, estimate one or more frames
// and compare the outdoor probability, where 1024 is certain and a half map of sky gives 512. In
// this first test, each round proves that the good tuning works, zeroes one word, reloads, and
// expects 0 although the host enables the assist. The word is put back for the next round.
TEST_F(SunAssist, ARefusedTuningLeavesItOffEvenWhenTheHostEnablesIt)
{
    const std::pair<uint32_t*, const char*> cases[] = {{&nvram.config_id, "Wrong configuration (0)"},
                                                       {&nvram.enable, "SA disable by NVRAM"},
                                                       {&nvram.key, "SA NVRAM fail"}};
    for (const auto& [word, line] : cases) {
        load();
        ASSERT_EQ(estimate(half(SA_CLASS_SKY)), 512);

        const uint32_t kept = std::exchange(*word, 0);
        load();
        sa_set_enable(kSensor, true);
        EXPECT_EQ(estimate(half(SA_CLASS_SKY)), 0);
        EXPECT_THAT(log.text(), HasSubstr(line));
        *word = kept;
    }
}

TEST_F(SunAssist, ReloadsKeepTheClassesOfTheNewList)
{
    const sa_obj_item_t sky = tuning.scenes[0][0];
    for (int8_t reload = 0; reload < 30; ++reload) {
        const int8_t first = reload % 12;
        const int length = 1 + reload % 3;
        // Rewrites every entry, with `SA_CLASS_NONE` after the chosen length, so a class from an
        // earlier list can only come back if the assist itself kept it.
        for (int i = 0; i < SA_SCENE_ITEM_NUM; ++i) {
            tuning.scenes[0][i] = sky;
            tuning.scenes[0][i].object_class = i < length ? first + i : int{SA_CLASS_NONE};
        }
        load();
        // One class fills the whole map at a time, so each entry must reach the full 1024 alone. A
        // class lost in a reload would show up with its entry number.
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(estimate(blank().paint({}, first + i)), 1024) << "reload " << int{reload} << ", entry " << i;
    }
}

TEST_F(SunAssist, TurnedMapsLandOnTheSameCells)
{
    load();
    // Version 0 stores classes directly and version 3 stores codes, so the same sky is painted
    // with two different values.
    for (const uint8_t version : {0, 3}) {
        // Code 1 of a coded map is the sky.
        const sim::SegmentationMap map = blank().paint({2, 1, 3, 1}, version == 0 ? SA_CLASS_SKY : 1, 77);
        for (const int degrees : {0, 90, 180, 270}) {
            // The map is turned and its orientation goes along in the input, so the assist has to
            // turn it back. The patch, columns 2 to 4 of row 1, is off centre, so a wrong
            // direction or a mirrored axis would move it.
            const sim::SegmentationMap turned = map.turned(degrees);
            sa_map_input_t input = input_for(turned);
            input.map_version = version;
            set(SA_CTRL_SET_MAP, input);
            for (int32_t y = 0; y < kRows; ++y) {
                for (int32_t x = 0; x < kColumns; ++x) {
                    const bool sky = y == 1 && x >= 2 && x < 5;
                    ASSERT_EQ(sa_get_map_class(kSensor, x, y), sky ? SA_CLASS_SKY : 0) << degrees << " degrees";
                    ASSERT_EQ(sa_get_map_conf(kSensor, x, y), sky ? 77 : 0);
                }
            }
        }
    }
}

TEST_F(SunAssist, ACodedMapIsPlacedByItsCrop)
{
    load();
    const sim::SegmentationMap map = half(1);
    sa_map_input_t input = input_for(map);
    input.map_version = 10;
    // A crop of 160 x 80 at (80, 32) on a 320 x 160 sensor. The zoom is 320 / 160 = 2, stored as
    // 2048. In windows of 16 it spans columns 80 / 16 = 5 to 240 / 16 = 15 and rows 2 to 7.
    input.config = {320, 160, 80, 32, 160, 80, kColumns, kRows};
    // The sky covers 25 of the 200 windows, but the share is taken of the crop's 50, hence 512.
    EXPECT_EQ(estimate(input), 512);

    const awb1_dbg_sun_assist_t record = debug();
    EXPECT_EQ(record.zoom_ratio, 2048U);
    EXPECT_THAT((std::array{record.stat_roi.x0, record.stat_roi.x1, record.stat_roi.y0, record.stat_roi.y1}),
                testing::ElementsAre(5, 15, 2, 7));
    // The map's 20 columns shrink onto 10 windows, so its left half lands on windows 5 to 9.
    // Windows outside the crop read as class 0.
    for (int32_t x = 0; x < kColumns; ++x)
        EXPECT_EQ(sa_get_map_class(kSensor, x, 2), x >= 5 && x < 10 ? SA_CLASS_SKY : 0) << x;
}

TEST_F(SunAssist, ACoarseMapIsNotReadPastItsEdge)
{
    load();
    const sim::SegmentationMap coarse = sim::SegmentationMap(10, 5).paint({9, 4}, SA_CLASS_SKY);
    sa_map_input_t input = input_for(coarse);
    input.map = coarse.info().map; // too small for the whole grid, so the caller would have dropped it
    input.config = {320, 160, 0, 0, 320, 160, 10, 5};
    set(SA_CTRL_SET_MAP, input);
    // Each map cell covers 2 x 2 windows, so window (19, 9) must round down to the last cell, (9,
    // 4). Rounding up would leave the map.
    EXPECT_EQ(sa_get_map_class(kSensor, kColumns - 1, kRows - 1), SA_CLASS_SKY);
}

TEST_F(SunAssist, ARefusedMapGivesItsSupportCode)
{
    const sim::SegmentationMap map = half(SA_CLASS_SKY);
    // Only the very last cell is bad, so the check has to look at the whole map to refuse it.
    const sim::SegmentationMap unknown = blank().paint({19, 9}, SA_CLASS_NONE);
    const std::tuple<const char*, std::function<void(sa_map_input_t&)>, uint32_t> cases[] = {
        {"no map", [](auto& in) { in.map = nullptr; }, 2},
        {"class 22", [&](auto& in) { in.map = unknown.info().map; }, 3},
        {"code 16", [](auto& in) { in.map_version = 15; }, 3},
        {"45 degrees", [](auto& in) { in.orientation = 45; }, 4},
        {"binning 3", [](auto& in) { in.auto_align = false, in.config.sensor_width *= 3; }, 4},
        {"a crop that is no multiple of the map", [](auto& in) { in.config.crop_width = 300 - 1; }, 4},
        {"a crop of negative height", [](auto& in) { in.config.crop_height = INT32_MIN; }, 4},
    };
    load();
    for (const auto& [what, spoil, code] : cases) {
        // A good frame goes first, so the code must come from the spoiled input and no gain target
        // may survive from the frame before.
        estimate(map);
        sa_map_input_t input = input_for(map);
        spoil(input);
        estimate(input);
        EXPECT_EQ(debug().support_code, code) << what;
        EXPECT_EQ(sa_apply_gain_target(kSensor, kUnityGain, kUnityGain), kUnityGain) << what;
    }
}

TEST_F(SunAssist, ABlockTakesItsCommonestClassAndTheLowerOfTwo)
{
    load();
    // In the first block, classes 5 and 3 have 10 cells each and the background 5, so the tie goes
    // to 3. In the second, class 9 has 15 cells against 10.
    estimate(blank().paint({0, 0, 5, 2}, 5).paint({0, 2, 5, 2}, 3).paint({5, 0, 5, 3}, 9));
    EXPECT_EQ(sa_get_block_type(kSensor, 0, 0, BlockTypeQuery::kStored), 3);
    EXPECT_EQ(sa_get_block_type(kSensor, 1, 0, BlockTypeQuery::kStored), 9);

    std::array<uint32_t, 128> words{};
    awb2_dbg_sun_assist_t summary{};
    int16_t outdoor = -1;
    SunDebugFields fields{&summary, &outdoor, words.data()};
    sa_ctrl(kSensor, SA_CTRL_GET_DBG_INFO_V2, {}, output_of(fields));
    // Each block type takes five bits of the word, starting with the first column in the lowest.
    EXPECT_EQ(words[0], 3U | 9U << 5);
    EXPECT_EQ(summary.strength, 1024);

    // Five cells to a block make the last of 32 start past the map.
    EXPECT_EQ(sa_get_block_type(kSensor, 31, 0, BlockTypeQuery::kRecompute), SA_CLASS_NONE);
}

TEST_F(SunAssist, TheOutdoorProbabilityIsTheProductOfItsTerms)
{
    sa_obj_item_t& sky = tuning.scenes[0][0];
    // Light value 120 selects entry 12 of the tables. A failed box or level check halves the
    // result instead of clearing it: 512 becomes 256, and 128 when both fail. The weight of 4096
    // would quadruple 512, but the result stops at 1024.
    const std::tuple<const char*, std::function<void()>, int32_t> cases[] = {
        {"the sky's share", [] {}, 512},
        {"a weight that overshoots", [&] { sky.weight = 4096; }, 1024},
        {"the item's light value", [&] { sky.lv_weight[12] = 50; }, 256},
        {"the strength's light value", [&] { tuning.p1_table[12] = 25; }, 128},
        {"in the box", [&] { sky.xy_check = 1, sky.box = kEverywhere; }, 512},
        {"outside the box", [&] { sky.xy_check = 1; }, 256},
        {"too bright as well",
         [&] {
             sky.xy_check = sky.luma_check = 1, sky.luma = {0, 99};
         },
         128},
    };
    for (const auto& [what, tune, probability] : cases) {
        // Restores the tuning first, because the cases edit it in place and would otherwise pile
        // up.
        sim::tune_sun_assist(*all_);
        tune();
        load();
        // The second map shows that nothing adds up from frame to frame.
        EXPECT_EQ(estimate(half(SA_CLASS_SKY)), probability) << what;
        EXPECT_EQ(estimate(half(SA_CLASS_SKY)), probability) << what;
    }
    sim::tune_sun_assist(*all_);
    load();
    EXPECT_EQ(estimate(blank().paint({}, SA_CLASS_SKY, 32)), 256) << "the network's confidence";
}

TEST_F(SunAssist, TakesAWholeGridOfBlocksAtOnce)
{
    sa_obj_item_t& sky = tuning.scenes[0][0];
    sky.luma_check = 1;
    sky.luma = {90, 110};
    load();
    const sim::SegmentationMap map = half(SA_CLASS_SKY);
    set(SA_CTRL_SET_MAP, input_for(map));

    // These sums have four bits more than a single block's. Only the upper row has the sky's level.
    SunGrid<sa_block_stat_t> blocks{};
    // The mean is the sum over 16 x 25, so this row has level 100 and the next one 200.
    blocks[0].fill({0, 16 * 25 * 100, 0, 25, AWB_LIGHT_D, 200, 0});
    blocks[1].fill({0, 16 * 25 * 200, 0, 25, AWB_LIGHT_D, 200, 0});
    set(SA_CTRL_SET_BLOCK_STAT_ALL, blocks);
    // The two upper sky blocks count in full and the two lower ones half, as 200 is outside 90 to
    // 110: 3 of 8 blocks, or 384.
    EXPECT_EQ(get<SceneProbabilities>(SA_CTRL_CALC_SCENE_PROB)[0], 512 * 3 / 4);
    EXPECT_EQ(sa_get_block_stat(kSensor, 3, 1).value().mean.g, 200);
    EXPECT_EQ(sa_get_block_stat(kSensor, 4, 1).value().mean.g, 0) << "it lies outside the grid";
}

TEST_F(SunAssist, StrengthAndProbabilityFollowOverTime)
{
    load();
    smooth(true);
    const sim::SegmentationMap sky = blank().paint({}, SA_CLASS_SKY);

    // The strength goes half of its way in each frame, and the probability half of its way to the strength.
    EXPECT_EQ(estimate(sky), 256);
    EXPECT_EQ(debug().stable_cv, 0U);
    EXPECT_EQ(estimate(sky), 512);
    EXPECT_EQ(debug().stable_cv, 1024U);
    EXPECT_EQ(estimate(sky), 704);
    EXPECT_EQ(estimate(sky), 832);
    EXPECT_EQ(debug().effective_state, 1U);

    // The fifth frame starts from the mean of the last four results, 576, and not from 832: (576 +
    // 992) / 2 = 784.
    EXPECT_EQ(estimate(sky), ((256 + 512 + 704 + 832) / 4 + 992) / 2);
    EXPECT_EQ(debug().effective_state, 3U);
}

TEST_F(SunAssist, ALargerRecordStillStepsTheSceneProbabilities)
{
    load();
    smooth(true);
    const sim::SegmentationMap sky = blank().paint({}, SA_CLASS_SKY);
    ASSERT_EQ(estimate(sky), 256) << "half of the way to the strength of 512";

    // Each step goes half of the way again, and the fourth in the ring starts from the mean of the four.
    std::array<int32_t, 3> larger;
    larger.fill(-1);
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_CALC_SCENE_PROB, {}, output_of(larger)), AssistResult::kOk);
    EXPECT_THAT(larger, testing::Each(-1));
    // The strength stays at 512, as no new frame comes in. The steps are 256, 384, 448 and 480
    // with a mean of 392, so this call returns (392 + 512) / 2 = 452.
    EXPECT_EQ(get<SceneProbabilities>(SA_CTRL_CALC_SCENE_PROB)[0], ((256 + 384 + 448 + 480) / 4 + 512) / 2);

    EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_CALC_SCENE_PROB), AssistResult::kBadArgument);
    EXPECT_THAT(log.text(), HasSubstr("[5]Ctrl(7) - nullptr or size mismatch (0, 8)"));
}

TEST_F(SunAssist, TheForceModeOutranksTheHost)
{
    load();
    // Mode 2 forces the assist off and mode 1 forces it on, both against the host's wish. Mode 0
    // comes last, to show that the host's "off" counts again after a forced "on".
    for (const auto& [mode, asked, acts] : {std::tuple{2, true, false}, {1, false, true}, {0, false, false}}) {
        set(SA_CTRL_SET_LOG, SunLogSwitches{.force_mode = mode});
        sa_set_enable(kSensor, asked);
        estimate(blank());
        EXPECT_EQ(sa_is_enabled(kSensor), acts) << "mode " << mode;
    }
}

TEST_F(SunAssist, ARefusedRecordIsLoggedWithTheSizeThatTheRequestWants)
{
    // A tool reads the wanted size from the line: the size a request is known by, not that of the record kept here.
    const std::pair<sa_ctrl_id_t, int> wanted_sizes[] = {
        {SA_CTRL_GET_DBG_INFO, 32},       {SA_CTRL_SET_BLOCK_GRID, 16}, {SA_CTRL_GET_MAP, 24},
        {SA_CTRL_CALC_SCENE_PROB, 8},     {SA_CTRL_DISABLE_FEATURE, 4}, {SA_CTRL_SET_BLOCK_STAT_ALL, 21504},
        {SA_CTRL_GET_DBG_INFO_V2, 15548}, {SA_CTRL_SET_SPEED_MODE, 4},  {SA_CTRL_GET_FOV_STATE, 12},
        {SA_CTRL_GET_EXTRA_INFO, 2192},   {SA_CTRL_SET_BUF, 24},
    };
    for (const auto& [id, size] : wanted_sizes) {
        // Leaves only this request's line in the log, so an earlier line cannot satisfy the check.
        log.clear();
        EXPECT_EQ(sa_ctrl(kSensor, id), AssistResult::kBadArgument) << "id " << id;
        EXPECT_THAT(log.text(), HasSubstr("[5]Ctrl(" + std::to_string(id) + ") - nullptr or size mismatch (0, " +
                                          std::to_string(size) + ")\n"));
    }
}

TEST_F(SunAssist, TheControlEntryChecksItsRecords)
{
    const uint8_t byte = 0;
    // Sensor numbers end below `AWB_MAX_SENSORS`, so this is the first one without a handle.
    EXPECT_EQ(sa_ctrl(AWB_MAX_SENSORS, SA_CTRL_RESET_STAT), AssistResult::kNoHandle);
    EXPECT_EQ(sa_ctrl(kSensor, sa_ctrl_id_t{19}), AssistResult::kBadArgument);
    // A map record of the wrong size is accepted without a log line, unlike the block grid below.
    EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_MAP, input_of(byte)), AssistResult::kOk);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
    EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_BLOCK_GRID, input_of(byte)), AssistResult::kBadArgument);
    EXPECT_THAT(log.text(), HasSubstr("[5]Ctrl(5) - nullptr or size mismatch (1, 16)"));

    set(SA_CTRL_SET_STAT_FOV, fov);
    // The fixture has already set this same field of view, so setting it again is no change.
    // Moving the origin by 2 is one.
    EXPECT_FALSE(get<SunFovState>(SA_CTRL_GET_FOV_STATE).changed);
    fov.origin_y = 2;
    set(SA_CTRL_SET_STAT_FOV, fov);
    EXPECT_TRUE(get<SunFovState>(SA_CTRL_GET_FOV_STATE).changed);
}

} // namespace
} // namespace awb::test
