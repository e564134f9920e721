#include "gen2/estimate/light_vote.h"

#include <cstdlib>
#include <optional>

namespace awb {
namespace {

VotedBlock block_of(const LightBins& bins, uint32_t light, const VoteRules& rules)
{
    return {light, to_float(bins[light].sum) * rules.ratios.to_high[calibration_light(light)], bins[light].count};
}

awb_xy_t point_of(const VotedBlock& block, const VoteRules& rules)
{
    return awb_rgb_to_xy_norm(rounded(block.sum), rules.rotation);
}

/// The lowest of the lights with the most blocks; AWB_LIGHT_NONNEU when none has any.
uint32_t dominant_light(const LightBins& bins, const VoteRules& rules)
{
    const uint32_t last = rules.automatic ? AWB_LIGHT_DF : AWB_LIGHT_T;
    uint32_t dominant = AWB_LIGHT_NONNEU;
    int32_t most = 0;
    for (uint32_t light = 0; light <= last; ++light) {
        if (bins[light].count > most) {
            most = bins[light].count;
            dominant = light;
        }
    }
    return dominant;
}

/// One surface near the border of two light areas falls into both bins. They are put together again.
VotedBlock with_close_bins(const VotedBlock& dominant, const LightBins& bins, const VoteRules& rules)
{
    VotedBlock merged = dominant;
    std::optional<awb_xy_t> centre; // most parent blocks have one bin and never need it
    for (uint32_t light = 0; light < bins.size(); ++light) {
        if (light == dominant.light || bins[light].count == 0)
            continue;
        if (!centre)
            centre = point_of(dominant, rules);
        const VotedBlock other = block_of(bins, light, rules);
        const awb_xy_t offset = point_of(other, rules) - *centre;
        if (std::abs(offset.x) + std::abs(offset.y) <= rules.merge_distance) {
            merged.sum += other.sum;
            merged.count += other.count;
        }
    }
    return merged;
}

VotedBlock neutral_candidate(const LightBins& bins, const VoteRules& rules)
{
    const uint32_t light = dominant_light(bins, rules);
    if (!rules.takes_neutral || light == AWB_LIGHT_NONNEU)
        return {};
    const VotedBlock dominant = block_of(bins, light, rules);
    return rules.automatic ? with_close_bins(dominant, bins, rules) : dominant;
}

} // namespace

VotedBlock vote_on_light(const LightBins& bins, const VoteRules& rules)
{
    const VotedBlock neutral = neutral_candidate(bins, rules);
    if (neutral.count > rules.min_count)
        return neutral;

    // Colours that merely average to a grey must not pass for one.
    const VotedBlock colored = block_of(bins, AWB_LIGHT_NONNEU, rules);
    const bool prevails = colored.count > 0 && colored.count >= neutral.count;
    return prevails && awb_xy_light_area(point_of(colored, rules), rules.areas) == AWB_LIGHT_OUTSIDE ? colored
                                                                                                     : VotedBlock{};
}

} // namespace awb
