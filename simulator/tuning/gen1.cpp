// The first generation, set to believe its statistics: it finds the light among the neutral blocks and removes all of
// its cast. Each record that stays zero is a feature that stays off.

#include "simulator/tuning/tuning.h"

namespace sim {
namespace {

using enum Light;
using Group = config::awb_groupnormal_Param;

void trust_the_statistics(Group& group)
{
    // No light is likelier than another at any brightness, and its measured colour counts in full. These are the
    // tables to lower first, say for tungsten in bright sun. At 0 the gains ignore the scene.
    fill(group.p1.probability, 100);
    fill(group.dayprob.probability, 100);

    // A tenth of the frame in neutral blocks is enough to be believed.
    fill(group.noisereduce.reliable_percent, 10);

    // Dark and bright blocks weigh the same.
    group.pbweight.mode = AWB_LUMA_WEIGHT_BY_LIGHT;
    for (int point = 0; point < AWB_LUMA_CURVE_POINTS; ++point)
        group.pbweight.brightness[point] = point * AWB_LUMA_CURVE_STEP;
    fill(group.pbweight.weight, 16);
}

/// For a frame without neutral blocks, such as a lawn: the last good frames or, without them, a guess by brightness.
void set_fallbacks(Group& group, const Calibration& calibration)
{
    awb_gain_t* gain = group.spatgain.gain;
    gain[AWB_SPAT_LOW] = calibration.gain(kD50);
    gain[AWB_SPAT_HIGH] = calibration.gain(kD65);
    gain[AWB_SPAT_TEMPORAL] = calibration.gain(kD50);
    gain[AWB_SPAT_LOW_CWF_DF] = calibration.gain(kCoolWhite);
    gain[AWB_SPAT_HIGH_CWF_DF] = calibration.gain(kDaylightFluorescent);

    constexpr awb_bounds_t kIndoorsToOutdoors{.low = 50, .high = 100};
    group.spatpredictor.neutral = kIndoorsToOutdoors;
    fill(group.spatpredictor.light, kIndoorsToOutdoors);

    group.temporalpredictor.min_neutral_count = 77; // a tenth of the 32 x 24 parent blocks
    fill(group.temporalpredictor.fluorescent_percent, 50);
    fill(group.nonneutral.temporal_prob, 100);
}

/// A product would lower the first threshold, to leave tungsten scenes some of their warmth.
void prefer_no_cast(awb_prefercolor_Param& preference)
{
    fill(preference.threshold, 100000);
    // At 0, tungsten, warm fluorescent and shade would never be chosen.
    for (awb_prefer_p2_t& p2 : preference.p2) {
        fill(p2.above, 256);
        fill(p2.below, 256);
    }
}

} // namespace

void tune_first_generation(Tuning& tuning, const Calibration& calibration)
{
    trust_the_statistics(tuning.normal);
    set_fallbacks(tuning.normal, calibration);
    prefer_no_cast(tuning.normal.prefercolor);
}

} // namespace sim
