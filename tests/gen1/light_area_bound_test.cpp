#include <gmock/gmock.h>

#include "gen1/statistics/light_area_bound.h"

namespace awb {
namespace {

using testing::ElementsAre;

/// Four columns of 100, split at Y = 0.
constexpr awb_awbarea_Param kStacked{{{},
                                      {100, 0, 100, 0},
                                      {100, 0, 0, -100},
                                      {200, 100, 100, 0},
                                      {200, 100, 0, -100},
                                      {300, 200, 100, 0},
                                      {400, 300, 100, -100},
                                      {300, 200, 0, -100}}};

TEST(LightAreaBound, ALightReachesToItsNearestNeighbourOrItsOwnCorner)
{
    const LightWeightTable table = calc_light_area_bound(kStacked, {.margin = {0, 2, 20, 30, 8, 10, 12, 900}});
    EXPECT_EQ(table.inner[AWB_LIGHT_DF - 1].x_min, 249) << "a margin leaves the middle of its area";
    // T to WF, WF's corner, F's corner, CWF to WF, D to S, S's corner, DF's corner.
    EXPECT_THAT(table.distance_caps, ElementsAre(21, 40, 60, 27, 21, 24, 98));
}

TEST(LightAreaBound, TheEndsOfTheLocusAreOpen)
{
    const awb_statsmooth_Param smoothing{.margin = {0, 10, 10, 10, 10, 10, 10, 10}};
    const auto owner = [&](const awb_awbarea_Param& areas, awb_xy_t point) {
        const LightWeights shares = awb_xy_light_weights(calc_light_area_bound(areas, smoothing), point);
        return std::find(shares.weights.begin(), shares.weights.end(), kFullShare) - shares.weights.begin();
    };
    EXPECT_EQ(owner(kStacked, {-500, 500}), AWB_LIGHT_T);
    EXPECT_EQ(owner(kStacked, {-500, -500}), AWB_LIGHT_WF);
    EXPECT_EQ(owner(kStacked, {900, 500}), AWB_LIGHT_S);

    awb_awbarea_Param side_by_side = kStacked;
    side_by_side.light[AWB_LIGHT_T] = {0, -100, 100, -100};
    EXPECT_EQ(owner(side_by_side, {-500, -500}), AWB_LIGHT_T);
}

} // namespace
} // namespace awb
