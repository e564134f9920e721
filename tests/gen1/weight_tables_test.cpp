#include <algorithm>

#include <gmock/gmock.h>

#include "gen1/input/weight_tables.h"
#include "support/log_capture.h"

namespace awb {
namespace {

using testing::HasSubstr;

class WeightTablesTest : public testing::Test {
protected:
    /// A refresh and a frame.
    void rebuild(const awb_zoom_t& zoom = {}, int32_t zoom_level = 0)
    {
        get_radial_dist_tbl(tables, grid.size);
        get_preset_weight_tbl(tables, grid, &tuning);
        get_roi_weight_tbl(tables, grid, &tuning);
        pb_weight_prepare(tables, grid, zoom, zoom_level);
    }

    int weight(int x, int y) const { return tables.blocks[y][x].combined; }

    test::LogCapture capture;
    Logger log = capture.logger();
    WeightGrid grid{{32, 24, 4, 4}, 0, log};
    WeightTables tables;
    awb_weightcontrol_Param tuning{
        .preset_width = 32, .preset_height = 24, .roi_enable = 1, .roi_width = 32, .roi_height = 24};
};

TEST_F(WeightTablesTest, InclusiveRegionsKeepTheLargestWeightAndExclusiveOnesCapIt)
{
    tuning.inclusive[0] = {200, 0, 3, 0, 3};
    tuning.inclusive[1] = {50, 2, 7, 0, 3};
    tuning.inclusive[2] = {128, 20, 32, 0, 3};
    tuning.exclusive[0] = {28, 0, 31, 3, 3};
    rebuild();
    EXPECT_THAT((std::array{weight(3, 0), weight(4, 0), weight(8, 0), weight(3, 3), weight(4, 3), weight(20, 0)}),
                testing::ElementsAre(128, 50, 0, 100, 50, 0));
    EXPECT_THAT(capture.text(), HasSubstr("[0][get_roi_weight_tbl] Inclusive(2) X(20, 32) Y(0, 3)"));

    std::fill_n(tuning.inclusive, AWB_WEIGHT_ROI_NUM, awb_weight_roi_t{});
    tuning.exclusive[1] = {100, 4, 4, 0, 23};
    rebuild();
    EXPECT_THAT((std::array{weight(8, 0), weight(3, 3), weight(4, 3)}), testing::ElementsAre(128, 100, 28));
}

TEST_F(WeightTablesTest, TablesForAnotherGridGiveFullWeights)
{
    tuning.preset_enable = 1;
    tuning.preset_weights[32 + 5] = 77;
    tuning.exclusive[0] = {100, 0, 0, 0, 0};
    rebuild();
    EXPECT_EQ(weight(5, 1), 77);

    tuning.preset_width = tuning.roi_width = 16;
    rebuild();
    EXPECT_EQ(weight(5, 1), 128);
    EXPECT_EQ(weight(0, 0), 128);
    EXPECT_THAT(capture.text(), HasSubstr("PresetTble WH(16, 24) Stat(32, 24)"));
    EXPECT_THAT(capture.text(), HasSubstr("Error - PB size mismatch ROIWH(16, 24) PBWH(32, 24)"));
}

TEST_F(WeightTablesTest, ZoomFadesWhatLiesBeyondThePicture)
{
    // The block at the left edge lies at 789 thousandths of the corner's distance, those by the centre at 35.
    const struct {
        uint32_t ratio;
        int32_t level, edge, corner;
    } cases[] = {
        {2000, 1, 54, 0}, // 128 x (1 - 289 / 500)
        {2000, 2, 17, 0},    {2000, 9, 0, 0},
        {2000, 0, 128, 128}, {1300, 1, 125, 70}, // visible up to 774, at a strength of 450
        {1100, 4, 128, 128}, {10002, 4, 128, 128},
    };
    for (const auto& c : cases) {
        tables = {};
        rebuild({.offset_x = (c.ratio - 1000) / 2, .width = 1000}, c.level);
        EXPECT_NEAR(weight(0, 11), c.edge, 1) << c.ratio << " at level " << c.level;
        EXPECT_EQ(weight(31, 23), c.corner) << c.ratio << " at level " << c.level;
        EXPECT_EQ(weight(15, 11), 128);
    }
    EXPECT_EQ(tables.blocks[11][0].radius, 789);
    EXPECT_EQ(tables.blocks[11][15].radius, 35);
}

} // namespace
} // namespace awb
