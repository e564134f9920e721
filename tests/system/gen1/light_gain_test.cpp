// How the first generation rates each light, and which gain it gives it.
#include "system/gen1/estimate_fixture.h"

namespace awb::test {
namespace {

using LightProbability = EstimateTest;
using LightGain = EstimateTest;
using Preference = EstimateTest;

// The fixture shoots at a light value of 80 unless told otherwise, so a test need change only this
// one point of a curve to move the result.
constexpr int kPointOfLv80 = 12; ///< in a curve over the algorithm light value

// Each half of the frame counts by the probability of its light. With 25 for tungsten against 100
// for daylight, daylight gets 100 / 125, hence the share of 0.8.
TEST_F(LightProbability, FollowsTheLightValue)
{
    normal.p1.probability[AWB_LIGHT_T][kPointOfLv80] = 25;
    const sim::Scene scene = halves(grey(kTungsten), grey(kD65));
    EXPECT_THAT(gain(scene), GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.8), 1));

    // With both probabilities at zero there is nothing left to divide by, so the result must be
    // the gain of a frame without grey: a point 0.6 of the way from D50 to D65, not a mix of the
    // two halves.
    normal.p1.probability[AWB_LIGHT_T][kPointOfLv80] = normal.p1.probability[AWB_LIGHT_D][kPointOfLv80] = 0;
    EXPECT_THAT(gain(scene), GainNear(blended(gain_of(kD50), gain_of(kD65), 0.6), 1)) << "as without any grey";
}

TEST_F(LightProbability, SmallSharesAreDropped)
{
    // The refinement stretches the range from floor to maximum over 0 to maximum: 25 becomes (25 -
    // 20) / (50 - 20) * 50 = 8, and whatever lies under the floor becomes 0. The shares are then
    // made to add up to 100 again, so 8 against 75 reads as 10.
    normal.refinement.p0 = {.enable = 1, .maximum = 50, .floor = 20};
    // One column of blocks is 4 cells wide and there are 32 of them, so 4 columns give tungsten
    // 12.5 percent, which is under the floor, and 8 columns give 25.
    const auto share = [&](int columns) {
        const sim::Scene scene = sim::Scene(grey(kD65)).paint({.width = 4 * columns}, grey(kTungsten));
        return shoot(scene).awb_info.light_prob.p0[AWB_LIGHT_T];
    };
    EXPECT_EQ(share(4), 0);
    EXPECT_EQ(share(8), 10) << "25 becomes 8, against 75";

    // The floor shrinks to 20 / 4 = 5, so 25 becomes (25 - 5) / (50 - 5) * 50 = 22, and 22 / (22 +
    // 75) is 23 percent.
    normal.refinement.p0.grid_percent = 400;
    EXPECT_EQ(share(8), 23) << "with a quarter of the blocks wanted the floor is 5, and 25 becomes 22";
}

TEST_F(LightProbability, FallsOffTheLocus)
{
    // Only the table for colours above the locus is changed. A grey 30 units above it then weighs
    // a quarter of the daylight half, 25 against 100, which reads as 20 percent; one 15 units
    // below keeps its full half.
    sim::fill(normal.prefercolor.p2[0].above, 64);
    const sim::Scene scene = halves(off(kTungsten, 0, 30), grey(kD65));
    EXPECT_EQ(shoot(scene).awb_info.light_prob.p[AWB_LIGHT_T], 20);
    EXPECT_EQ(shoot(halves(off(kTungsten, 0, -15), grey(kD65))).awb_info.light_prob.p[AWB_LIGHT_T], 50);

    // Each of the three fades takes it half-way back to 100: 62, 81, 91.
    normal.refinement.p2 = {.enable = 1, .grid_percent = 200, .lv = 160, .p0 = {0, 100}};
    // This reads p2, while the checks above read p. The fades start from the 25 left by the
    // distance from the locus, and the light value of 80 lies half-way to the 160 set here.
    EXPECT_EQ(shoot(scene).awb_info.light_prob.p2[AWB_LIGHT_T], 91);
}

TEST_F(LightGain, LiesBetweenTheExpectedAndTheMeasuredColour)
{
    // At 50 percent the measured colour gets half of the trust, and the rest goes to the light
    // expected at that brightness: D50 at a light value of 30 for tungsten, daylight fluorescent
    // at 120 for cool white.
    sim::fill(normal.dayprob.probability, 50);
    EXPECT_THAT(gain(sim::Scene(grey(kTungsten)), 30), GainNear(blended(gain_of(kD50), gain_of(kTungsten), 0.5), 1));
    EXPECT_THAT(gain(sim::Scene(grey(kCoolWhite)), 120),
                GainNear(blended(gain_of(kDaylightFluorescent), gain_of(kCoolWhite), 0.5), 1));

    // Foliage fills half of the frame and is no grey, so the trust of 50 percent is halved once
    // more and the gain goes only a quarter of the way to tungsten.
    sim::fill(normal.noisereduce.light_percent[AWB_LIGHT_T], 100);
    EXPECT_THAT(gain(halves(grey(kTungsten), sim::kFoliage.under_d65), 30),
                GainNear(blended(gain_of(kD50), gain_of(kTungsten), 0.25), 1));
}

TEST_F(LightGain, IsHeldToTheLocus)
{
    // The two distances limit opposite sides of the locus: 10 units towards magenta and 20 towards
    // green. A colour at +36 is therefore treated as one at +10, and one at -60 as one at -20.
    // Both modes must agree on this for a frame of a single colour.
    awb_statlimit_Param& limit = normal.statlimit;
    limit.lv = {0, 50};
    limit.distance[AWB_LIGHT_D] = 10;
    limit.distance[AWB_LIGHT_DF] = 20;
    sim::fill(limit.strength, 16);
    sim::fill(limit.level, awb_bounds_t{30, 100});
    const sim::Color magenta = off(kD65, 0, 36);
    const sim::Color green = off(kD65, 0, -60);
    for (const int mode : {AWB_STATLIMIT_PER_LIGHT, AWB_STATLIMIT_PER_BLOCK}) {
        SCOPED_TRACE(mode);
        limit.mode = mode;
        EXPECT_THAT(gain(sim::Scene(magenta)), NeutralWithin(2, off(kD65, 0, 10)));
        EXPECT_THAT(gain(sim::Scene(green)), NeutralWithin(2, off(kD65, 0, -20)));
        // The limit fades in over light values 0 to 50. At 0 it does nothing, while the default of
        // 80 used just above has it at full strength.
        EXPECT_THAT(gain(sim::Scene(magenta), 0), NeutralWithin(2, magenta)) << "in the dark the whole area is allowed";
    }
    // The loop leaves the mode at per block, and this check depends on that: doubling the colour
    // lifts its blocks over the level range of 30 to 100, so they escape the limit.
    EXPECT_THAT(gain(sim::Scene(magenta * 2)), NeutralWithin(2, magenta)) << "too bright to be limited by block";

    // Half of the trust is lost over the 26 units pulled.
    limit.mode = AWB_STATLIMIT_PER_LIGHT;
    // The pull is from 36 to 10 units, and 26 units cost half of the day probability here. A light
    // value of 50 is the end of the limit's ramp, so the limit already works in full, and the
    // colour expected at that brightness is D50.
    limit.day_prob_penalty[AWB_LIGHT_D] = 31;
    EXPECT_THAT(gain(sim::Scene(magenta), 50),
                GainNear(blended(gain_of(kD50), white_gain(off(kD65, 0, 10)), 0.5), 1.5));
}

TEST_F(LightGain, AtSunsetDaylightIsExpectedToBeWarm)
{
    // With no trust in the measured colour, the gain shows the expected one alone, so whatever
    // moves here is the work of the sunset settings.
    sim::fill(normal.dayprob.probability, 0);
    // Blocks count as warm up to 10 units beyond D50, which leaves the D65 ones out. The expected
    // gain then moves from D65 to D50 by two ramps, one over the light value and one over the
    // share of warm blocks.
    normal.sunset = {.enable = 1, .lv = {100, 120}, .share = {64, 192}, .x_max = calibration.point(kD50).x + 10};
    EXPECT_THAT(gain(sim::Scene(grey(kD50)), 120), GainNear(gain_of(kD50), 1));
    EXPECT_THAT(gain(sim::Scene(grey(kD50)), 100), GainNear(gain_of(kD65), 1));
    EXPECT_THAT(gain(sim::Scene(grey(kD50)), 110), GainNear(blended(gain_of(kD65), gain_of(kD50), 0.5), 1));
    // Half of the frame is 128 in 256ths, and (128 - 64) / (192 - 64) gives one half, though the
    // light value is already at the top of its ramp.
    EXPECT_THAT(gain(halves(grey(kD50), grey(kD65)), 120), GainNear(blended(gain_of(kD65), gain_of(kD50), 0.5), 1));
}

TEST_F(LightGain, AFluorescentIsTrustedLessInItsSubWindow)
{
    const struct {
        sim::Light light;
        awb_sub_window_t& window;
        sim::Light expected;
    } cases[] = {{kTriBand, normal.subwinf.window, kD65}, {kCoolWhite, normal.subwincwf.window, kDaylightFluorescent}};
    // The entries refer to windows inside the tuning itself, and gain() builds a new camera from
    // that tuning, so a change to c.window shows in the very next call.
    for (const auto& c : cases) {
        SCOPED_TRACE(sim::info(c.light).name);
        const awb_box_t area = calibration.areas[sim::info(c.light).code];
        const awb_xy_t middle{area.x_max - 30, area.y_min + 20};
        const sim::Scene scene(color_at(middle));
        const auto trusted = [&](double share) {
            return GainNear(blended(gain_of(c.expected), white_gain(color_at(middle)), share), 1.5);
        };
        // The origin lies as far from the colour as the colour lies from the corner at x_max and
        // y_min, 30 by 20 units each, so the scene sits at the exact middle. With a ratio of 0 at
        // the corner, half of the trust is left there.
        c.window = {
            .enable = 1, .lv = {100, 120}, .ratio = 0, .origin = {middle.x - 30, middle.y + 20}, .vertex = middle};
        EXPECT_THAT(gain(scene, 120), trusted(0.5)) << "half-way to the corner";
        // The light value fades the reduction in from 100 to 120. Half-way, only half of the 0.5
        // is taken away, which leaves 0.75.
        EXPECT_THAT(gain(scene, 110), trusted(0.75));
        EXPECT_THAT(gain(scene, 100), trusted(1));

        // In this mode the ratio holds at the vertex, which is the scene's own colour, so the
        // trust falls to 64 / 256 = 0.25.
        c.window.mode = 1;
        c.window.ratio = 64;
        EXPECT_THAT(gain(scene, 120), trusted(0.25)) << "at the vertex";
        c.window.vertex.x = area.x_max;
        EXPECT_THAT(gain(scene, 120), trusted(1)) << "a vertex on the edge is refused";
    }
}

TEST_F(Preference, ALightHasItsOwnFactorByLightValue)
{
    // Factors have 512 as their unit, so 563 is 1.1 and 461 is 0.9.
    normal.prefergain.gain[AWB_LIGHT_T][kPointOfLv80] = {563, 0, 461};
    const awb_output_t output = shoot(sim::Scene(grey(kTungsten)));
    EXPECT_THAT(output.pv_awb_gain, GainNear(scaled(gain_of(kTungsten), 1.1, 0.9), 1));
    // The preference must touch only the preview gain. The gain without preference and the full
    // white balance gain keep the measured light, and so does a frame under a light whose own
    // entry was not changed.
    EXPECT_THAT(output.awb_info.no_pref_gain, GainNear(gain_of(kTungsten), 1));
    EXPECT_THAT(output.pv_full_wb_gain, GainNear(gain_of(kTungsten), 1));
    EXPECT_THAT(gain(sim::Scene(grey(kD65))), GainNear(gain_of(kD65), 1));
}

TEST_F(Preference, TheClassShiftLeavesTungstenItsWarmthBeyondTheThreshold)
{
    const sim::Color warm = grey(kTungsten);
    const sim::Color white = grey(kD65);
    // This is the distance of tungsten from D65 in decimal logarithms of red and blue, in the
    // units of the threshold, which is then put at three quarters of it.
    const double position = 16384 * std::hypot(std::log10(warm.r / white.r), std::log10(warm.b / white.b));
    awb_prefercolor_Param& tables = normal.prefercolor;
    tables.threshold[0] = static_cast<int32_t>(0.75 * position);
    // Tables that are not under test are made neutral: factors of 512 change nothing, and limits
    // of 10000 are wide enough not to cut the shift.
    sim::fill(tables.dim_percent, 100);
    sim::fill(tables.limit[0].above, 10000);
    sim::fill(tables.limit[0].below, 10000);
    sim::fill(tables.factors[0].position, awb_rb_factor_t{512, 512});
    tables.factors[0].above[0] = tables.factors[0].below[0] = {512, 512};
    // The shift equals its key at each point, so what exceeds the threshold is taken back whole.
    // The gain stops 0.75 of the way from D65 to tungsten, and the last quarter stays in the
    // picture as warmth.
    for (int i = 0; i < AWB_PREFER_POSITION_POINTS; ++i)
        tables.along[0].keys[i] = tables.along[0].shift[i] = i * AWB_PREFER_POSITION_STEP;

    const awb_output_t output = shoot(sim::Scene(warm));
    EXPECT_THAT(output.pv_awb_gain, GainNear(blended(gain_of(kD65), gain_of(kTungsten), 0.75), 1));
    EXPECT_THAT(output.awb_info.no_pref_gain, GainNear(gain_of(kTungsten), 1));
}

TEST_F(Preference, TheGridHasTheFactorsOfWhereTheLightLiesAndHeedsTheColourSensor)
{
    awb_prefercolorv20_Param& grid = normal.prefercolorv20;
    grid = {.enable = 1,
            .source = {AWB_PREFER_SOURCE_IR},
            .coefficient = {1},
            .x_weight = 1,
            .y_weight = 1,
            .cell_numerator = 1,
            .cell_denominator = 1,
            .inverse_square_weight = 100,
            .assist_count = 2,
            .assist_value = {0, 100},
            .assist_weight = {0, 100}};
    const awb_xy_t tungsten = calibration.point(kTungsten);
    for (int row = 0; row < AWB_PREFER_GRID_ROWS; ++row) {
        grid.rows[row].x = tungsten.x + 80 * (row - 2);
        for (int line = 0; line < AWB_PREFER_GRID_LINES; ++line) {
            grid.rows[row].y[line] = tungsten.y + 75 - 50 * line;
            // The red factor of 1.1 ends with row 4. Row 5 starts 240 units to the right of
            // tungsten, which is why D65 is expected to stay unchanged.
            grid.rows[row].base[line] = {.count = 1, .r = {row < 5 ? 563 : 512}, .b = {512}};
            grid.rows[row].assist[line] = {.count = 1, .r = {512}, .b = {410}};
        }
    }
    setup.source = sim::TuningSource::kDatabase;
    sim::Camera camera(tuning, setup);
    EXPECT_THAT(camera.shoot(sim::Scene(grey(kD65))).pv_awb_gain, GainNear(gain_of(kD65), 1));
    EXPECT_THAT(camera.shoot(sim::Scene(grey(kTungsten))).pv_awb_gain, GainNear(scaled(gain_of(kTungsten), 1.1, 1), 1));

    // An infrared ratio of 50 gives the assist factors a weight of 50 percent: red is (563 + 512)
    // / 2 = 1.05 units and blue (512 + 410) / 2 = 0.9. The camera is kept, so shoot() without a
    // scene takes the tungsten one again.
    camera.set(AWB_ALGO_CTRL_SET_CS_INFO, awb_cs_info_t{.ir_ratio = 50});
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(scaled(gain_of(kTungsten), 1.05, 0.9), 1));
}

TEST_F(Preference, Mode11ShiftsByHowFarTheChosenTemperatureLiesFromTheLight)
{
    // Point 10 is neutral, and each point beyond it adds 20 to red and takes 20 from blue. Points
    // are 1000 K apart and count from the temperature of the light itself, not from zero.
    for (int point = 0; point < AWB_MWB2_POINT_NUM; ++point) {
        normal.mwb2.r[point] = 512 + 20 * (point - 10);
        normal.mwb2.b[point] = 512 - 20 * (point - 10);
    }
    setup = {.awb_mode = AWB_MODE_MWB2};
    sim::Camera camera(tuning, setup);
    camera.show(sim::Scene(grey(kD50)));
    for (const uint32_t cct : {2500, 5000, 9500}) {
        camera.set(AWB_ALGO_CTRL_SET_MWB2_CCT, cct);
        // With D50 in view, 2500 K lies 2.5 points below neutral: a shift of -50 / 512, or about
        // 0.9 for red and 1.1 for blue.
        const double shift = (cct - 5000.0) / 1000 * 20 / 512;
        EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(scaled(gain_of(kD50), 1 + shift, 1 - shift), 1)) << cct;
    }
}

} // namespace
} // namespace awb::test
