// A tuning that makes no sense may give any gain, but never a crash. The sanitizers are the judge here.
#include <cstring>
#include <limits>
#include <random>

#include "system/gen1/estimate_fixture.h"

namespace awb::test {
namespace {

using WildTuning = EstimateTest;

/// Replaces about every other word by a switch, an extreme or a number of any size.
template <typename Record>
void scramble(Record& record, std::mt19937& random)
{
    constexpr int32_t kTelling[] = {
        0, 1, 1, 1, 2, 3, -1, 49, 100, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // The division rounds down, so bytes after the last whole word stay as they are. Copying out
    // and back with memcpy avoids reading the record through a pointer of another type.
    int32_t words[sizeof record / sizeof(int32_t)];
    std::memcpy(words, &record, sizeof words);
    for (int32_t& word : words) {
        const uint32_t choice = random() % 4;
        // Both numbers are drawn for each word, used or not. Two of the four choices leave the
        // word alone, so half of the record keeps its tuned values. The shift keeps the sign and
        // gives small numbers as good a chance as large ones.
        const auto any = static_cast<int32_t>(random());
        if (choice == 0)
            word = kTelling[random() % std::size(kTelling)];
        else if (choice == 1)
            word = any >> (random() % 32);
    }
    std::memcpy(&record, words, sizeof words);
}

TEST_F(WildTuning, StaysWithinTheGainsOfTheChip)
{
    const sim::Scene scene =
        halves(grey(kTungsten), grey(kD50)).paint({.y = 48, .height = 16}, grey(kCoolWhite)).add_noise(8);
    setup.source = sim::TuningSource::kDatabase;
    // A fixed seed makes a failing round repeatable. The generator runs on through all the rounds,
    // so adding a record or changing the order of the list below changes every later value.
    std::mt19937 random(1);
    for (int round = 0; round < 8; ++round) {
        // Assigning to the tuning keeps `normal` valid, since it refers to a member of this same
        // object.
        tuning = sim::sample_tuning();
        normal.prefercolorv20 = {.enable = 1, .x_weight = 1, .cell_numerator = 1, .cell_denominator = 1};
        normal.weightcontrol = {
            .preset_width = 32, .preset_height = 24, .roi_enable = 1, .roi_width = 32, .roi_height = 24};
        // The comma fold scrambles the records strictly from left to right.
        const auto scramble_all = [&](auto&... records) { (scramble(records, random), ...); };
        scramble_all(normal.pbweight, normal.statsmooth, normal.statlimit, normal.noisereduce, normal.p1,
                     normal.spatpredictor, normal.dayprob, normal.temporalpredictor, normal.nonneutral, normal.sunset,
                     normal.subwinf, normal.subwincwf, normal.sky, normal.extracolor, normal.excludecolor,
                     normal.extracolorv30, normal.prefergain, normal.prefercolor, normal.prefercolorv20,
                     normal.weightcontrol, normal.refinement, normal.misc.strobe_crop_x, normal.misc.strobe_crop_y);
        // Must come after the scrambling, which covers this field as well.
        normal.refinement.min_neutral_blocks = 0;

        sim::Camera camera(tuning, setup);
        // The first shot is a strobe frame, so that the scrambled strobe crop comes into play; the
        // second is an ordinary one of the same scene. The chip's limits are not scrambled and can
        // serve as the bound.
        camera.input.strobe_fired = 1;
        camera.shoot(scene);
        camera.input.strobe_fired = 0;
        EXPECT_THAT(camera.shoot().pv_awb_gain, ChannelsWithin(normal.chip.gain_max)) << "round " << round;
    }
}

} // namespace
} // namespace awb::test
