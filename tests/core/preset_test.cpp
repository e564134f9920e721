#include <gtest/gtest.h>

#include "core/preset/preset.h"
#include "support/gain_matchers.h"

namespace awb {
namespace {

using test::GainNear;

TEST(Preset, LeansOnTheReferenceAndThenOnTheModeAsNeutralBlocksRunOut)
{
    // Unrotated, X is 256 log2(B / R). The neutral area ends at B / R = 1, so the reference grey, which has
    // B / R = 4, is held to the unity gain.
    awb_stat_config_t config{.rotation = {256, 0}};
    config.light_bounds.x_min[kNeutralSlot] = -600;
    config.light_bounds.y_min[kNeutralSlot] = -100;
    config.light_bounds.y_max[kNeutralSlot] = 100;
    constexpr Rgb kNeutral{200, 100, 50};
    constexpr Rgb kReference{50, 100, 200};
    constexpr awb_gain_t kModeGain{400, 512, 2000};

    struct Case {
        int32_t neutral;
        int32_t reference;
        awb_gain_t expected;
    };
    const Case cases[] = {
        {8, 100, {256, 512, 1024}}, // exactly enough
        {2, 100, {448, 512, 640}},  // a quarter of the way from the reference
        {0, 8, {512, 512, 512}},
        {2, 2, {392, 512, 1384}}, // halfway from the mode's gain to the mean of the other two
        {0, 0, kModeGain},
    };
    for (const Case& c : cases) {
        pwb_ctx_t preset{.default_gain = kModeGain};
        ASSERT_EQ(pwb_ctrl(preset, PWB_CTRL_SET_INFO, input_of(preset_info(config))), PWB_OK);
        LightStatistics statistics{.thresholds = {.reliable = 8}};
        statistics.lights[kNeutralSlot] = {.sum = kNeutral, .block_count = 1, .pb_count = c.neutral};
        statistics.lights[kReferenceSlot] = {.sum = kReference, .block_count = 1, .pb_count = c.reference};

        awb_gain_t target{};
        pwb_ctrl(preset, PWB_CTRL_RUN, input_of(statistics), output_of(target));
        EXPECT_THAT(target, GainNear(c.expected, 0.3)) << c.neutral << " neutral, " << c.reference << " reference";
    }
}

} // namespace
} // namespace awb
