#include <gtest/gtest.h>

#include "gen1/extra_color/sources.h"
#include "support/printing.h"

namespace awb {
namespace {

/// Expects the light within 10 of the origin: 200 percent up to a distance of 100, 100 at 200 and 0 from 300 on.
class ColorSourcesTest : public testing::Test {
protected:
    ColorSourcesTest()
    {
        entry.detection.box = {10, -10, 10, -10};
        entry.sources = {.weight = {1, 3, 0},
                         .confidence = {{0, 100}, {50, 100}, {0, 100}},
                         .distance = {100, 200, 300},
                         .distance_value = {200, 100, 0},
                         .spread = {0, 100},
                         .spread_value = {100, 0}};
    }

    FusedSources fuse() const { return fuse_sources(entry, common, readings); }

    awb1_extra_color_entry_t entry;
    awb_color_common_t common{.face_confidence = {0, 1000}, .face_factor = {100, 100}};
    SourceReadings readings;
};

TEST_F(ColorSourcesTest, OnlyTheSourcesThatAreAskedAndPresentCount)
{
    readings.estimates[AWB_COLOR_SOURCE_SENSOR] = {{0, 0}, 100};
    EXPECT_FALSE(fuse().valid);
    EXPECT_EQ(fuse().distance_confidence, 0);

    readings.estimates[AWB_COLOR_SOURCE_MAP] = {{254, 0}, 80};
    const FusedSources fused = fuse();
    EXPECT_EQ(fused.point, (awb_xy_t{254, 0}));
    EXPECT_EQ(fused.spread_confidence, 60) << "a single source gives its own confidence";
    EXPECT_EQ(fused.distance_confidence, 50) << "the estimate of the distance is 250";
}

TEST_F(ColorSourcesTest, TwoSourcesAreWeighedAndJudgedByTheirSpread)
{
    readings.estimates[AWB_COLOR_SOURCE_FACE] = {{-60, 0}, 100};
    readings.estimates[AWB_COLOR_SOURCE_MAP] = {{40, 0}, 75};
    const FusedSources fused = fuse();
    EXPECT_EQ(fused.point, (awb_xy_t{0, 0})) << "weights of 1 x 100 and 3 x 50";
    EXPECT_NEAR(fused.spread_confidence, 50, 1);
    EXPECT_EQ(fused.distance_confidence, 200);
}

TEST_F(ColorSourcesTest, ALargeFaceMovesTheConfidenceAwayFromUndecided)
{
    common.face_factor = {100, 200};
    readings.face_size = 1000;
    readings.estimates[AWB_COLOR_SOURCE_FACE] = {{254, 0}, 100};
    EXPECT_EQ(fuse().distance_confidence, 35) << "50 over 1.4";
    readings.estimates[AWB_COLOR_SOURCE_FACE] = {{153, 0}, 100};
    EXPECT_EQ(fuse().distance_confidence, 210) << "150 times 1.4";
    readings.face_size = 0;
    EXPECT_EQ(fuse().distance_confidence, 150);
}

} // namespace
} // namespace awb
