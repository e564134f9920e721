/*
 * The vote picks one light from bins that hold a colour sum and a block count per light, and adds
 * to it the lights of similar colour. Each test lists a few bins, changes the rules where needed,
 * and compares the winning light with the number of blocks behind it. Non-neutral blocks get their
 * turn when the neutral ones are too few or not wanted.
 */
#include <gmock/gmock.h>

#include "gen2/estimate/light_vote.h"

namespace awb {
namespace {

using testing::Pair;

constexpr Rgb kGrey{100, 100, 100};
constexpr Rgb kNearGrey{100, 100, 105}; // 18 away in X and in Y
constexpr Rgb kGreen{25, 100, 25};

class LightVote : public testing::Test {
protected:
    struct Blocks {
        int light;
        int32_t count;
        Rgb color;
    };

    VotedBlock vote_on(std::initializer_list<Blocks> all) const
    {
        LightBins bins{};
        // A bin holds the sum over its blocks, so the colour of one block is multiplied by the
        // count. Lights that are not listed stay at zero.
        for (const Blocks& blocks : all)
            bins[blocks.light] = {per_channel(blocks.color, [&](int32_t value) { return value * blocks.count; }),
                                  blocks.count};
        return vote_on_light(bins, rules);
    }

    /// The light and the count.
    std::pair<int, int> vote(std::initializer_list<Blocks> all) const
    {
        const VotedBlock voted = vote_on(all);
        return {voted.light, voted.count};
    }

    const std::array<awb_box_t, AWB_LIGHT_NUM> areas{{{100, -100, 100, -100}}};
    CalibrationRatios ratios;
    // The rules see a later change to ratios, which the calibration test relies on. Both areas and
    // ratios must be declared before them.
    VoteRules rules{true, true, 0, 4, areas, {256, 0}, ratios};
};

TEST_F(LightVote, TheMostFrequentLightWinsAndTakesThoseNearIt)
{
    // On a tie F wins. With a merge distance of 0 the two greys stay apart, so the count remains
    // 6.
    EXPECT_THAT(vote({{AWB_LIGHT_D, 6, kGrey}, {AWB_LIGHT_F, 6, kNearGrey}}), Pair(AWB_LIGHT_F, 6));
    // Three blocks of D would be too few, but the two of S have the same colour and lift it to 5.
    EXPECT_THAT(vote({{AWB_LIGHT_D, 3, kGrey}, {AWB_LIGHT_S, 2, kGrey}}), Pair(AWB_LIGHT_D, 5));
    rules.merge_distance = 40;
    // D takes the 7 non-neutral blocks, which are near it, and leaves the green ones. Those 7 do
    // not win themselves, although they outnumber D.
    EXPECT_THAT(vote({{AWB_LIGHT_D, 5, kGrey}, {AWB_LIGHT_F, 4, kGreen}, {AWB_LIGHT_NONNEU, 7, kNearGrey}}),
                Pair(AWB_LIGHT_D, 12));
}

TEST_F(LightVote, TooFewNeutralBlocksGiveWayToAColourOrToNothing)
{
    // Four neutral blocks are not enough, where five are. Four green blocks then win, while three
    // do not.
    EXPECT_THAT(vote({{AWB_LIGHT_D, 4, kGrey}, {AWB_LIGHT_NONNEU, 4, kGreen}}), Pair(AWB_LIGHT_NONNEU, 4));
    EXPECT_THAT(vote({{AWB_LIGHT_D, 4, kGrey}, {AWB_LIGHT_NONNEU, 3, kGreen}}), Pair(AWB_LIGHT_INVALID, 0));
    // Sixteen blocks do not help when their colour is grey, as this is no colour to fall back on.
    EXPECT_THAT(vote({{AWB_LIGHT_NONNEU, 16, kGrey}}), Pair(AWB_LIGHT_INVALID, 0));
    EXPECT_THAT(vote({}), Pair(AWB_LIGHT_INVALID, 0));

    rules.takes_neutral = false;
    EXPECT_THAT(vote({{AWB_LIGHT_D, 15, kGrey}, {AWB_LIGHT_NONNEU, 1, kGreen}}), Pair(AWB_LIGHT_NONNEU, 1));
}

TEST_F(LightVote, APresetHasTwoLightsThatDoNotMerge)
{
    rules.automatic = false;
    // D is ignored despite its 10 blocks. T and STB have the same grey, yet the count stays at 5
    // instead of 6.
    EXPECT_THAT(vote({{AWB_LIGHT_STB, 1, kGrey}, {AWB_LIGHT_T, 5, kGrey}, {AWB_LIGHT_D, 10, kGrey}}),
                Pair(AWB_LIGHT_T, 5));
}

TEST_F(LightVote, LightsAreComparedAndAddedUnderOneCalibration)
{
    ratios = calibration_ratios({{{1024, 512, 512}, {1024, 512, 256}, {512, 512, 512}}});
    const VotedBlock voted =
        vote_on({{AWB_LIGHT_T, 5, {50, 100, 100}}, {AWB_LIGHT_CWF, 3, {100, 100, 50}}, {AWB_LIGHT_D, 2, kGrey}});
    // Before adding, red is doubled for T and blue for CWF, so all ten blocks become 100, 100,
    // 100. The plain sums would be 750, 1000, 850.
    EXPECT_EQ(rounded(voted.sum), (Rgb{1000, 1000, 1000}));
    // Going back to the calibration of T, the winner, halves red again.
    EXPECT_EQ(rounded(voted.sum * ratios.from_high[calibration_light(voted.light)]), (Rgb{500, 1000, 1000}));
}

} // namespace
} // namespace awb
