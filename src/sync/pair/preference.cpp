/*
 * Multiplies a gain by a preference bias read from tables along the light value, then rescales it.
 * Normally the bias is the mean of the tables weighted by the master's light probabilities. When
 * these sum to 0, a second-generation slave gets a bias interpolated between tables by colour
 * temperature instead. The gain comes back unchanged when core_word is set, in free run, or when
 * neither kind of bias applies.
 */
#include "sync/pair/preference.h"

#include <numeric>

#include "sync/pair/arithmetic.h"

namespace awb {
namespace {

constexpr const char* kStep = "awbsync_normal_mode";

/// Of the lights from tungsten on: the strobe has no part in the sync.
using LightShares = std::span<const int32_t, AWB_LIGHT_NUM - AWB_LIGHT_T>;

awb_gain_t getPrefGainLV(const awbsync_core_state_t& core, int table)
{
    const auto& gains = core.prepared.pref_table.pref_gain[table];
    const int32_t light_value = core.pair_input.lut_lv();
    // Entries lie kLightValueStep apart, starting at 0: a light value of 57 falls between entries
    // 5 and 6, which stand at 50 and 60.
    const auto [lo, hi] = *awb_bracket_uniform(light_value, AWBSYNC_LV_POINTS - 1, kLightValueStep);
    return awb_interp_gain(light_value, lo * kLightValueStep, hi * kLightValueStep, gains[lo], gains[hi]);
}

awb_gain_t getPrefGainCCT(const awbsync_core_state_t& core)
{
    constexpr int32_t kFirstCct = 2300;
    constexpr int32_t kCctStep = 700;
    constexpr int32_t kLastTable = 6;
    const int32_t position = core.pair_input.lut_cct() - kFirstCct;
    // Tables 0 to 6 stand for 2300 to 6500 in steps of 700. A CCT of 4050 gives position 1750,
    // halfway between tables 2 and 3 at 1400 and 2100.
    const auto [lo, hi] = *awb_bracket_uniform(position, kLastTable, kCctStep);
    return awb_interp_gain(position, lo * kCctStep, hi * kCctStep, getPrefGainLV(core, lo), getPrefGainLV(core, hi));
}

awb_gain_t mean_over_lights(const awbsync_core_state_t& core, LightShares shares, uint32_t total)
{
    awb_gain_t sum{};
    for (int light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light) {
        const uint32_t share = shares[light - AWB_LIGHT_T];
        sum = per_channel(sum, getPrefGainLV(core, light), [=](uint32_t a, uint32_t b) { return a + share * b; });
    }
    // total must be the sum of the shares and not 0. Shares of 30 and 10 with channels of 512 and
    // 640 give (15360 + 6400) / 40 = 544.
    return per_channel(sum, [=](uint32_t channel) { return div_trunc(channel, total); });
}

awb_gain_t biased(const awb_gain_t& gain, const awb_gain_t& pref_bias_gain)
{
    // One common factor brings the smallest channel back to 512 and keeps the colour ratio. A gain
    // of (1024, 512, 768) with a bias of (512, 640, 512) gives (1024, 640, 768), then (819, 512,
    // 614).
    return smallest_to_unity(
        per_channel(gain, pref_bias_gain, [](int32_t a, int32_t b) { return a * b / AWB_GAIN_UNIT; }));
}

} // namespace

awb_gain_t with_preference(const awbsync_core_state_t& core, const awb_gain_t& gain, bool is_gen2)
{
    if (core.core_word != 0)
        return gain;
    const LightShares shares = std::span(core.pair_input.master.standby().light_prob).subspan<AWB_LIGHT_T>();
    const auto total = static_cast<uint32_t>(std::accumulate(shares.begin(), shares.end(), 0));
    AWB_LOG(core.log(kLogInputs), "[%s][%s] Prob of each light source %d %d %d %d %d %d %d sum: %d \n", kSyncCoreTag,
            kStep, shares[0], shares[1], shares[2], shares[3], shares[4], shares[5], shares[6], total);
    if (core.advpp.free_run || (total == 0 && !is_gen2))
        return gain;

    if (total == 0) {
        const awb_gain_t preferred = biased(gain, getPrefGainCCT(core));
        AWB_LOG(core.log(), "[%s][%s] Gen2, After Apply Preference Gain %4d %4d %4d \n", kSyncCoreTag, kStep,
                AWB_RGB(preferred));
        return preferred;
    }
    const awb_gain_t bias = mean_over_lights(core, shares, total);
    const awb_gain_t preferred = biased(gain, bias);
    AWB_LOG(core.log(), "[%s][%s] Prefer bias Gain %4d %4d %4d \n", kSyncCoreTag, kStep, AWB_RGB(bias));
    AWB_LOG(core.log(), "[%s][%s] After Apply Preference Gain %4d %4d %4d \n", kSyncCoreTag, kStep, AWB_RGB(preferred));
    return preferred;
}

} // namespace awb
