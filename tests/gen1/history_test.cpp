#include <gtest/gtest.h>

#include "gen1/prediction/history.h"

namespace awb {
namespace {

void remember(TemporalHistory& history, int32_t light_value, int32_t pb_count, int32_t x)
{
    history.push({light_value, pb_count, {{x, 0}, {-x, 0}}});
}

TEST(TemporalHistory, RecallsTheFourNearestFramesByTheirNeutralBlocks)
{
    TemporalHistory history;
    remember(history, 52, 100, 16);
    remember(history, 120, 768, 9999);
    remember(history, 47, 400, 1600);
    EXPECT_FALSE(recall_points(history, 50));
    remember(history, 50, 50, 32);
    remember(history, 60, 200, 160);

    const PointPair recalled = recall_points(history, 50).value();
    EXPECT_EQ(recalled.preferred.x, 1600 / 2 + 160 / 4 + 16 / 8 + 32 / 8);
    EXPECT_EQ(recalled.plain.x, -recalled.preferred.x);
}

TEST(TemporalHistory, ForgetsItsOldestFrame)
{
    TemporalHistory history;
    remember(history, 50, 768, 1600);
    for (int frame = 1; frame < kRememberedFrames; ++frame)
        remember(history, 80, 100, 0);
    EXPECT_EQ(recall_points(history, 50).value().preferred.x, 800);
    remember(history, 80, 100, 0);
    EXPECT_EQ(recall_points(history, 50).value().preferred.x, 0);
}

} // namespace
} // namespace awb
