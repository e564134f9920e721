/*
 * These tests check the conversion between gains and points of a logarithmic plane, then the
 * mapping that carries a master's gain to a slave with other light positions. The mapping test
 * states its cases as points, turns them into gains with gain_at, and compares the gains that come
 * out.
 */
#include <cmath>

#include "core_bench.h"
#include "runtime/geometry.h"
#include "support/gain_matchers.h"
#include "sync/methods/cct_mapping.h"

namespace awb::test {
namespace {

/// The gain for a point of the unrotated plane.
awb_gain_t gain_at(awb_xy_t point)
{
    // A step of 512 in the logarithm doubles a channel. Red takes x - y and blue -x - y, so the
    // point (512, 0) becomes the gain {1024, 512, 256}.
    const auto channel = [](int32_t log) { return static_cast<uint32_t>(std::lround(512 * std::exp2(log / 512.0))); };
    return {channel(point.x - point.y), 512, channel(-point.x - point.y)};
}

TEST(RotatedPlane, AGainAndItsPointLeadToEachOther)
{
    EXPECT_EQ(gainToRotXY({1024, 512, 256}, {256, 0}), (awb_xy_t{512, 0}));
    EXPECT_EQ(gainToRotXY({1024, 512, 256}, {0, 256}), (awb_xy_t{0, -512}));
    // Zero red has no logarithm, yet the conversion must still give a finite point.
    EXPECT_EQ(gainToRotXY({0, 512, 1}, {256, 0}), (awb_xy_t{511, 511}));
    for (const awb_gain_t gain : {kUnityGain, awb_gain_t{300, 512, 1100}, awb_gain_t{900, 512, 700}})
        EXPECT_THAT(rotXYToGain(gainToRotXY(gain, {247, -66}), {247, -66}), GainNear(gain, 1));
    EXPECT_EQ(rotXYToGain({100, 100}, {0, 0}), kUnityGain);
}

// The expected points count from the slave's light at (50, 5), and the offset of 10 is then added.
// For the master's X of -150, half way between -200 and -100, the slave's X is -25, less 50 gives
// -75, at a height of 10. The entry (999, 999) between those two lights must not take part.
TEST_F(CoreBench, CctMappingCarriesAPointOverBetweenLightsAndReferenceLines)
{
    // The slave's lights are half as far apart in X and 10 higher, and its lower line is twice as far away.
    core.master_tuning.awbcaldata = {.light_xy = {{-400, 0}, {-300, 0}, {-200, 0}, {999, 999}, {-100, 0}, {0, 0}},
                                     .d65_gain = kUnityGain,
                                     .rot_cos = 256};
    core.master_tuning.cctsync = {.light_xy_ext = {100, 0},
                                  .y_href = {{-400, 80}, {-200, 80}, {0, 80}},
                                  .y_lref = {{-400, -40}, {-200, -40}, {0, -40}}};
    core.slave_tuning.awbcaldata = {.light_xy = {{-150, 5}, {-100, 5}, {-50, 5}, {999, 999}, {0, 5}, {50, 5}},
                                    .d65_gain = kUnityGain,
                                    .rot_cos = 256};
    core.slave_tuning.cctsync = {.light_xy_ext = {100, 5},
                                 .y_href = {{-150, 95}, {-50, 95}, {50, 95}},
                                 .y_lref = {{-150, -65}, {-50, -65}, {50, -65}}};
    // The 30 applies at the first light and fades towards the second: half way, at the master's X
    // of -350, it adds 15 to the 10, hence 25.
    sim::fill(core.slave_tuning.cctsync.rot_xy_offset, awb_xy_t{0, 10});
    sim::fill(core.slave_tuning.cctsync.y_offset_lut[0], 30);
    init_sync_scenario(core, 1);

    const struct {
        const char* what;
        awb_xy_t master, slave;
    } cases[] = {
        {"between two lights", {-150, 0}, {-75, 10}},
        {"above them", {-150, 40}, {-75, 50}},
        {"below them", {-150, -20}, {-75, -30}},
        {"beyond the lower line", {-150, -90}, {-75, -70}},
        {"half way to a light with a shift", {-350, 0}, {-175, 25}},
        {"warmer than all", {-500, 0}, {-200, 40}},
        {"cooler than all", {200, 0}, {50, 10}},
    };
    // One unit of the plane changes a channel by about 0.14%, so the tolerance allows some five
    // units of rounding.
    for (const auto& c : cases)
        EXPECT_THAT(SyncAwbCCTMethod(core, gain_at(c.master)), GainNear(gain_at(c.slave), 0.7)) << c.what;
}

} // namespace
} // namespace awb::test
