/*
 * Rates how far the short exposure's gains can be trusted, from 0 to 256 when the factors stay in
 * that range, and mixes them with those of the long exposure by that rating. The scene is first
 * summed up from the light statistics, then seven factors are read from it and the tuning and
 * multiplied. hdrwb_calc_confidence needs the block counts, the light positions and the target
 * distance in place, and must run before hdrwb_blend_conf_gain, which reads its total.
 */
#include "hdrwb/estimate/confidence.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "runtime/interpolate.h"

namespace awb {
namespace {

int32_t ramp_value(const awb_hdr_ramp_t& ramp, int32_t x)
{
    // A ramp from (100, 0) to (200, 256) gives 128 at 150.
    return awb_interp_linear(x, ramp.x0, ramp.x1, ramp.y0, ramp.y1);
}

int32_t optional_ramp_value(const awb_hdr_ramp_t& ramp, int32_t x)
{
    // Both ends at zero mean that the ramp is not tuned. Read literally it would give 0 and, as
    // the factors are multiplied, wipe out the whole confidence.
    return ramp.y0 == 0 && ramp.y1 == 0 ? kFullHdrConfidence : ramp_value(ramp, x);
}

int32_t largest_daylight_x(const PerLight<HdrLightStat>& lights)
{
    std::optional<int32_t> largest;
    for (const int32_t light : {AWB_LIGHT_D, AWB_LIGHT_S, AWB_LIGHT_DF}) {
        // A light without blocks has its position reset to 0, which would win over real negative
        // ones: with S at -50, DF at -120 and no D the answer is -50.
        if (lights[light].block_count != 0)
            largest = std::max(largest.value_or(INT32_MIN), lights[light].xy.x);
    }
    return largest.value_or(0);
}

int32_t extra_color_amount(const HdrSettings& settings)
{
    if (settings.gen2)
        return std::accumulate(settings.extra_color_values.begin(), settings.extra_color_values.end(), 0);
    // The excluded colours do not count.
    constexpr size_t kExtraColors = 2 * AWB_EXTRA_COLORS;
    int32_t amount = 0;
    // The second and third windows count half: a row of 100, 40, 21 adds 100 + 20 + 10 = 130.
    for (const auto& windows : std::span(settings.extra_color_rows).first<kExtraColors>())
        amount += windows[0] + (windows[1] >> 1) + (windows[2] >> 1);
    return amount;
}

void describe_scene(HdrConfidence& confidence, const hdrwb_handle_t& handle)
{
    const auto blocks = [&](auto... light) { return (handle.lights[light].block_count + ...); };
    const int32_t warm = blocks(AWB_LIGHT_T, AWB_LIGHT_WF);
    const int32_t daylight = blocks(AWB_LIGHT_D, AWB_LIGHT_S, AWB_LIGHT_DF);
    confidence.group_counts = {warm, blocks(AWB_LIGHT_F, AWB_LIGHT_CWF), daylight};
    confidence.largest_daylight_x = largest_daylight_x(handle.lights);
    confidence.smallest_warm_x = std::min(handle.lights[AWB_LIGHT_T].xy.x, handle.lights[AWB_LIGHT_WF].xy.x);
    confidence.extra_color_amount = extra_color_amount(handle.settings);
    // With 30 warm and 50 daylight blocks of 100 the shares are 30 and 50 and the lead is 20.
    // Where warm light is ahead the lead is 0.
    confidence.warm_share = div_trunc(100 * warm, handle.accumulated_block_count);
    confidence.daylight_share = div_trunc(100 * daylight, handle.accumulated_block_count);
    confidence.daylight_lead = std::clamp(confidence.daylight_share - confidence.warm_share, 0, 100);
}

int32_t mixture_confidence(const awb_hdrconfidence_Param& tuning, const HdrConfidence& scene)
{
    // Both shares must reach the minimum and so must their sum. With limits of 20 and 70, shares
    // of 30 and 50 are mixed, but 25 and 40 are not and keep full trust.
    const bool is_mixed = std::min(scene.warm_share, scene.daylight_share) >= tuning.min_share &&
                          scene.warm_share + scene.daylight_share >= tuning.min_share_sum;
    return is_mixed ? ramp_value(tuning.mixture, scene.daylight_lead) : kFullHdrConfidence;
}

bool has_light_value_table(const awb_hdrconfidence2_Param& tuning)
{
    return tuning.by_light_value[10] != 0 || tuning.by_light_value[11] != 0 || tuning.by_light_value[12] != 0;
}

int64_t product_of(int64_t a, int64_t b, int64_t c, int64_t d)
{
    // Four factors of 256 make 2^32, hence the 64 bits; the shift takes three of the four scales
    // out again, so full trust stays 256.
    return a * b * c * d >> 24;
}

} // namespace

void hdrwb_calc_confidence(hdrwb_handle_t& handle)
{
    HdrConfidence& confidence = handle.confidence;
    // Comes first because the factors below read the shares, the lead and the extra colour amount
    // it sets.
    describe_scene(confidence, handle);

    const awb_hdrconfidence_Param& tuning = handle.tuning.hdrconfidence;
    const awb_hdrconfidence2_Param& more = handle.tuning.hdrconfidence2;
    const HdrCustomMultiInfo& custom = handle.settings.custom;
    confidence.factors = {
        ramp_value(tuning.block_count, handle.total_block_count),
        ramp_value(tuning.distance, handle.target_distance.distance),
        mixture_confidence(tuning, confidence),
        optional_ramp_value(tuning.lv_offset, handle.search.se_lv_offset),
        custom.enable == 1 ? kFullHdrConfidence : optional_ramp_value(more.extra_color, confidence.extra_color_amount),
        handle.settings.sa_enable == 1 ? optional_ramp_value(more.outdoor, handle.outdoor_probability)
                                       : kFullHdrConfidence,
        has_light_value_table(more) ? handle.light_value_confidence : kFullHdrConfidence,
    };

    const auto& f = confidence.factors;
    int64_t total = product_of(product_of(f[0], f[1], f[2], f[3]), f[4], f[5], f[6]);
    if (custom.enable != 0) {
        // Clamped so that the host can lower the confidence but never raise it: a total of 200
        // with 128 from the host becomes 100.
        confidence.custom = awb_clamp(custom.confidence, 0, kFullHdrConfidence);
        total = total * confidence.custom >> 8;
    }
    confidence.total = static_cast<int32_t>(total);
    AWB_LOG(handle.log,
            "[%d] HDR SE Conf1 %d, Conf2 %d, Conf3 %d, Conf4 %d, Conf5 %d, Conf6 %d, Conf7 %d, Custom Conf %d, "
            "ConfTotal %d",
            handle.sensor_index, f[0], f[1], f[2], f[3], f[4], f[5], f[6], confidence.custom, confidence.total);
}

void hdrwb_blend_conf_gain(hdrwb_handle_t& handle)
{
    // A total of 0 takes the long exposure's gain and 256 the estimate; at 64, gains of 400 and
    // 800 give 500.
    const auto blend = [&](awb_gain_t HdrTargets::*gain) {
        return awb_interp_gain(handle.confidence.total, 0, kFullHdrConfidence, handle.settings.le.targets.*gain,
                               handle.estimate.*gain);
    };
    handle.se.targets = {blend(&HdrTargets::target), blend(&HdrTargets::no_pref), blend(&HdrTargets::full_wb)};
}

} // namespace awb
