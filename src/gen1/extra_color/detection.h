// Finds the tuned scene colours in a frame, and says how much each is to change the estimate.
//
// An estimate starts the detection, adds every parent block, evaluates, and then asks for each block's reduction.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gen1/extra_color/table.h"
#include "gen1/statistics/block_sample.h"

namespace awb {

struct awb_inst_t;

/// Where the assists together put the light.
struct FusedSources {
    bool valid = false; ///< some source had a say in `point`
    awb_xy_t point{};
    std::array<int32_t, AWB_COLOR_SOURCES> distances{}; ///< of each source from the entry's reference
    int32_t distance = 0;                               ///< of `point`
    int32_t spread = 0;                                 ///< mean distance of the sources from their middle
    int32_t spread_confidence = 0;
    int32_t distance_confidence = 0;
};

/// How much of the grid the colour windows cover. Ratios are 1024 for all of it.
struct Coverage {
    PerColorWindow<int32_t> ratios{};
    int32_t total_count = 0;
    int32_t mean_count = 0;
    int32_t total_ratio = 0;
    int32_t mean_ratio = 0;
};

/// What one entry made of a frame. Confidences are percent, and listed as each follows from the last.
struct ExtraColorFinding {
    PerColorWindow<PointSum> windows{};
    PointSum detection;
    int32_t detection_ratio = 0;
    Coverage coverage;
    FusedSources fused;

    int32_t light_value_weight = 0;
    int32_t stat_confidence = 0;     ///< by how near the middle of its windows the colour lies
    int32_t area_confidence = 0;     ///< by the parent blocks in the detection window
    int32_t source_confidence = 0;   ///< by the assists
    int32_t combined_confidence = 0; ///< of these two
    int32_t frame_confidence = 0;
    int32_t limited_confidence = 0; ///< by the coverage
    int32_t gated_confidence = 0;   ///< by the colour sensor
    int32_t filtered_confidence = 0;

    int32_t gain_weight = 0;        ///< percent of the way to the entry's gain
    int32_t probability_weight = 0; ///< on its P2 weights and its daylight weights
    int32_t block_weight = 0;       ///< on the reduction of its parent blocks
};

struct ExtraColorHistory {
    std::array<int32_t, 3> taps{}; ///< the last gated confidences, oldest first
    FadeCounter counter;
};

struct ExtraColors {
    ExtraColorTable table;
    PerExtraColor<ExtraColorHistory> history{};
    PerExtraColor<ExtraColorFinding> results{}; ///< all zero for an entry that is not active

    PerExtraColor<uint8_t> active_storage{};
    int32_t active_count = 0;

    /// The indices of the entries that the frame's light value lets in, ascending.
    std::span<const uint8_t> active() const { return std::span(active_storage).first(active_count); }

    void clear_results();
};

/// Forgets the last estimate's findings and picks the entries that the light value lets in.
void start_extra_color_detection(ExtraColors& colors, int32_t light_value);
/// Counts the parent block in every window of an active entry that holds it.
void add_to_extra_colors(ExtraColors& colors, const BlockSample& sample);

/// Turns the counts of every active entry into its weights.
void evaluate_extra_colors(awb_inst_t& inst, bool at_once);

/// Lowers a probability of `light` by each entry that is on and has a weight for that light in `weights`.
/// `next(index, strength, lowered)` gives the value that the following entry starts from.
int32_t lower_by_extra_color_weights(const ExtraColors& colors,
                                     const PerLight<int32_t> awb1_extra_color_entry_t::*weights, int32_t light,
                                     int32_t probability, auto next)
{
    for (const uint8_t index : colors.active()) {
        const awb1_extra_color_entry_t& entry = colors.table.entries[index];
        const int32_t strength = colors.results[index].probability_weight;
        const int32_t weight = (entry.*weights)[light];
        if (entry.mode != AWB_EXTRA_COLOR_ON || weight == 0 || strength == 0)
            continue;
        probability =
            next(index, strength, percent_of(probability, 100 - awb_div_round(strength * weight, kFullColorFactor)));
    }
    return probability;
}

/// How much less the parent block counts in the statistics, on the scale of kFullReduction.
int32_t extra_color_reduction(const ExtraColors& colors, const BlockSample& sample);

} // namespace awb
