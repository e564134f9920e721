/*
 * Checks how the window layout of the statistics turns into a grid of parent blocks, a sensor size
 * and areas for the presets. Each test passes a configuration or a grid to the instance and reads
 * back what is in force, which can be smaller than what was asked for. The hook that adds a g to
 * the shared string shows when a new grid was announced.
 */
#include "core/tuning/common_variables.h"
#include "core_fixture.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class StatConfig : public CoreFixture {
protected:
    std::array<int, 4> grid() const
    {
        const awb_pb_config_t in_force = inst.window.grid();
        return {in_force.num_x, in_force.num_y, in_force.filter_x, in_force.filter_y};
    }
};

TEST_F(StatConfig, ARefreshDerivesAGridThatFitsTheArrays)
{
    // The arrays hold 32 x 24 blocks. For 128 rows a filter of 5 would give 25, so it becomes 6,
    // with 21 blocks and two rows left over. Without windows the filters stay at 1, so they can
    // still be divided by.
    const struct {
        int32_t columns, rows;
        std::array<int, 4> grid;
    } cases[] = {
        {128, 96, {32, 24, 4, 4}},  {120, 90, {24, 18, 5, 5}}, {64, 48, {32, 24, 2, 2}}, {100, 100, {25, 20, 4, 5}},
        {128, 128, {32, 21, 4, 6}}, {33, 24, {16, 24, 2, 1}},  {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& [columns, rows, expected] : cases) {
        ASSERT_EQ(set_windows(columns, rows), AWB_OK);
        update_common_var(inst);
        EXPECT_EQ(grid(), expected) << columns << " x " << rows;
    }
}

TEST_F(StatConfig, TheGridInForceFollowsTheWindowsAndEveryChangeIsAnnounced)
{
    set_windows(128, 96);
    EXPECT_EQ(calls, "");
    set_windows(64, 48);
    // The filter of 4 stays and the counts shrink to 64 / 4 and 48 / 4. In the next step 48 rows
    // do not fill one block of 200, which leaves 0.
    EXPECT_THAT(grid(), ElementsAre(16, 12, 4, 4));
    EXPECT_EQ(set_parent_grid(inst, {32, 24, 2, 200}), AWB_OK);
    EXPECT_THAT(grid(), ElementsAre(32, 0, 2, 200));
    EXPECT_EQ(calls, "gg");
}

TEST_F(StatConfig, CountsOutOfRangeChangeNothing)
{
    EXPECT_EQ(set_windows(129, 96), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(set_windows(128, -1), E_LIBAWB_INVALID_PARAM);
    for (const awb_pb_config_t refused :
         {awb_pb_config_t{33, 24, 1, 1}, {32, 25, 1, 1}, {-1, 24, 1, 1}, {32, -1, 1, 1}})
        EXPECT_EQ(set_parent_grid(inst, refused), E_LIBAWB_INVALID_PARAM);
    // The windows and the grid from before the refused calls are still in force.
    EXPECT_EQ(inst.window.window_count(), 128 * 96);
    EXPECT_THAT(grid(), ElementsAre(32, 24, 4, 4));
}

TEST_F(StatConfig, TheSensorSizeIsDerivedUnlessBothSidesAreGiven)
{
    awb_stat_config_t config = windows(128, 96);
    config.origin_x = 8;
    config.origin_y = 2;
    // The origin counts as a margin on both sides: 8 + 128 * 16 + 8 = 2064 and 2 + 96 * 16 + 2 =
    // 1540. The height of 1080 is ignored because the width is missing.
    set_awb_stat_config(inst, config, 0, 1080);
    EXPECT_EQ(std::pair(inst.window.sensor_width, inst.window.sensor_height), std::pair(2064, 1540));
    set_awb_stat_config(inst, config, 1920, 1080);
    EXPECT_EQ(std::pair(inst.window.sensor_width, inst.window.sensor_height), std::pair(1920, 1080));
}

TEST_F(StatConfig, OnlyAManualModeHandsTheAreasToThePresets)
{
    awb_stat_config_t config = windows(128, 96);
    config.light_bounds.x_max[0] = 77;
    set_awb_stat_config(inst, config, 0, 0);
    EXPECT_EQ(inst.preset.info.neutral_area.x_max, 0);
    awb_set_mode(inst, AWB_MODE_PRESET_FIRST);
    // The same configuration is passed again, now in a manual mode, and this time the area
    // arrives.
    set_awb_stat_config(inst, config, 0, 0);
    EXPECT_EQ(inst.preset.info.neutral_area.x_max, 77);
}

TEST_F(StatConfig, TestToolsAreToldWhatTheIspCannotTake)
{
    // Which thresholds are looked at depends on the platform: the pair that 5 objects to passes on
    // 8, which objects to two others.
    const struct {
        uint32_t isp_platform;
        void (*change)(awb_stat_config_t&);
        const char* verdict;
    } cases[] = {
        {5, [](awb_stat_config_t&) {}, "ChkResult:0 WinX:16 WinY:16 PitX:16 PitY:16 ConfigChk:PASS"},
        {5, [](auto& c) { c.win_size_x = 3, c.win_size_y = 5; },
         "ChkResult:3 WinX:3 WinY:5 PitX:16 PitY:16 ConfigChk:FAIL"},
        {5, [](auto& c) { c.rotation.cos = 257, c.pitch_y = 14; }, "ChkResult:2 "},
        {5, [](auto& c) { c.low_threshold[0] = -1, c.high_threshold[2] = 4097; }, "ChkResult:2 "},
        {8, [](auto& c) { c.low_threshold[0] = -1, c.high_threshold[2] = 4097; }, "ChkResult:0 "},
        {8, [](auto& c) { c.high_threshold[0] = -1, c.aux_threshold[5] = 4097; }, "ChkResult:2 "},
    };
    inst.switches.auto_test = 1;
    for (const auto& [isp_platform, change, verdict] : cases) {
        awb_stat_config_t config = windows(128, 96);
        change(config);
        inst.host.isp_platform = isp_platform;
        // The verdict is searched for in the whole log, so an earlier case must not be left in it.
        log.clear();
        set_awb_stat_config(inst, config, 0, 0);
        EXPECT_THAT(log.text(), HasSubstr(verdict));
    }
}

} // namespace
} // namespace awb::test
