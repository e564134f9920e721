/*
 * Turns the exposure histograms into the start and stop nodes and into the light-value offset of
 * the short exposure. Pixel counts become shares of the total, shares become levels, and each
 * level is smoothed against the previous estimate before it is scaled.
 * hdrwb_get_global_turning_point has to run before hdrwb_search_se_stop_point, which reads the
 * start node and upper_start from the handle. Without a histogram the handle keeps its earlier
 * nodes.
 */
#include "hdrwb/estimate/nodes.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "runtime/interpolate.h"
#include "runtime/logarithm.h"

namespace awb {
namespace {

constexpr int32_t kLastBin = AWB_HISTOGRAM_BINS - 1;
constexpr int32_t kLevelsPerBin = 4;
constexpr int32_t kAllPixels = 1000; ///< per mille

uint64_t total_of(Histogram histogram)
{
    return std::accumulate(histogram.begin(), histogram.end(), uint64_t{0});
}

/// The mean level of the brightest `per_mille` of the pixels.
int32_t top_mean(Histogram histogram, int32_t per_mille)
{
    const uint64_t wanted = total_of(histogram) * per_mille / kAllPixels;
    uint64_t count = 0;
    uint64_t bin_sum = 0;
    // The last bin reached gives only the pixels still wanted. With 10 pixels in bin 100, 30 in
    // bin 50 and 500 per mille, 20 are wanted, so ten come from each bin and the result is level
    // 300.
    for (int32_t bin = kLastBin; bin >= 0 && count < wanted; --bin) {
        const uint64_t taken = std::min<uint64_t>(histogram[bin], wanted - count);
        count += taken;
        bin_sum += bin * taken;
    }
    return static_cast<int32_t>(div_trunc(bin_sum * 100, count) * kLevelsPerBin / 100);
}

/// The pixels up to a level, per mille.
int32_t share_up_to(Histogram histogram, int32_t level)
{
    const int32_t bin = std::min(level / kLevelsPerBin, kLastBin);
    const int32_t next = std::min(bin + 1, kLastBin);
    const uint64_t total = total_of(histogram);
    const auto share = [&](int32_t last) {
        const uint64_t count = std::accumulate(histogram.begin(), histogram.begin() + last + 1, uint64_t{0});
        return static_cast<int32_t>(div_trunc(count * kAllPixels, total));
    };
    return awb_interp_linear(level, kLevelsPerBin * bin, kLevelsPerBin * next, share(bin), share(next));
}

/// Between the mean level and that of the highlights, the nearer the latter the more of the brighter pixels lie below
/// it.
int32_t turning_point(Histogram histogram, int32_t mean, int32_t per_mille, awb_bounds_t ratio_bounds)
{
    const int32_t top = hdrwb_hist_top_level(per_mille, histogram);
    const uint32_t below_mean = share_up_to(histogram, mean);
    // Of the pixels above the mean, the part that lies no higher than top: with 600 per mille up
    // to the mean and 900 up to top, 300 of 400 gives 750.
    const uint32_t ratio = div_trunc((share_up_to(histogram, top) - below_mean) * kAllPixels, kAllPixels - below_mean);
    return std::min(awb_interp_linear(ratio, ratio_bounds.low, ratio_bounds.high, mean, top), kMax12Bit);
}

int32_t smooth_node(const awb_hdrconfig_Param& config, int32_t& previous, int32_t node)
{
    // A previous node of 0 means there is no history, so the new node is taken as it is. Otherwise
    // a speed of 25 moves 1000 to 1250 when the new node is 2000.
    if (config.smooth_nodes == 1 && previous != 0)
        node = awb_interp_linear(config.smooth_speed, 0, 100, previous, node);
    return previous = node;
}

/// The ISP wants the nodes in the scale of the long exposure.
int32_t scale_node(const hdrwb_handle_t& handle, int32_t node)
{
    if (!handle.settings.in_short_scale())
        return node;
    const hdrwb_frame_info_t& frame = handle.frame;
    const int64_t ratio = frame.latest_hdr_ratio != 0 ? frame.latest_hdr_ratio : frame.hdr_ratio;
    return static_cast<int32_t>(ratio * node / 100);
}

/// The levels of the merged picture that one bin of the short exposure's histogram covers.
uint32_t levels_per_short_bin(const hdrwb_handle_t& handle)
{
    const int level_bits = handle.vhdr_en ? 16 : 12;
    // At a ratio of 400 percent and 12 bits, 16384 levels are spread over the bins. The ratio is
    // widened before the shift, which could overflow 32 bits.
    return static_cast<uint32_t>((uint64_t{handle.frame.hdr_ratio} << level_bits) / (100 * AWB_HISTOGRAM_BINS));
}

/// The end of the first bin of the short exposure that has pixels beyond the long exposure's range.
int32_t first_highlight_level(const hdrwb_handle_t& handle, Histogram short_exposure)
{
    constexpr uint32_t kLongRange = kMax12Bit + 1;
    const uint32_t step = levels_per_short_bin(handle);
    // With two exposures or separate highlights the search begins where the long exposure ends, at
    // bin 256 for steps of 16; other frames begin at bin 0.
    uint32_t bin = handle.vhdr_en || handle.se_hdr_en ? div_trunc(kLongRange, step) : 0;
    // With steps this fine the long exposure's range fills the histogram.
    const bool may_search = bin == 0 || step >= 5;
    while (may_search && bin < AWB_HISTOGRAM_BINS && short_exposure[bin] == 0)
        ++bin;
    return static_cast<int32_t>(bin == AWB_HISTOGRAM_BINS ? kLongRange : (bin + 1) * step);
}

/// The level of the brightest bin, down to the start node, that outnumbers both its neighbours together.
int32_t brightest_peak(Histogram luminance, int32_t start_node)
{
    const int32_t lowest = start_node / kLevelsPerBin;
    // The walk compares both neighbours, so it starts one below the last bin. Counts of 20, 50, 25
    // make a peak; 20, 50, 30 do not. A walk without a peak ends below `lowest`, at a level that
    // stop_point rejects as not above the start.
    int32_t bin = kLastBin - 1;
    if (lowest >= 1 && lowest < kLastBin) {
        while (bin >= lowest && luminance[bin] <= uint64_t{luminance[bin - 1]} + luminance[bin + 1])
            --bin;
    }
    return kLevelsPerBin * bin;
}

// Under method 1 upper_start wins if it lies above the start node. Failing that, a ratio of 100
// looks for a luminance peak above the start, and the mean of the brightest pixels is the last
// resort. At other ratios method 0 takes the short exposure's first highlights without comparing
// them with the start.
int32_t stop_point(const hdrwb_handle_t& handle, const awb_aaho_t& aaho)
{
    enum StopMethod { kByPeak = 0, kByUpperStart = 1 };
    constexpr int32_t kDefaultPercentile = 50;
    const awb_hdrconfig_Param& config = handle.tuning.hdrconfig;
    const int32_t start = handle.nodes.start;
    if (config.stop_method > kByUpperStart)
        return 0;
    if (config.stop_method == kByUpperStart && handle.search.upper_start > start)
        return handle.search.upper_start;

    if (handle.frame.hdr_ratio == 100) {
        if (const int32_t peak = brightest_peak(aaho.luminance, start); peak > start)
            return peak;
    } else if (config.stop_method == kByPeak) {
        return first_highlight_level(handle, aaho.short_exposure);
    }
    return top_mean(aaho.luminance, config.stop_percentile != 0 ? config.stop_percentile : kDefaultPercentile);
}

/// The level of the short exposure's brightest percent, in percent of full scale.
uint32_t aaho_ratio(const hdrwb_handle_t& handle, Histogram short_exposure)
{
    const uint64_t one_percent = total_of(short_exposure) / 100;
    int32_t bin = kLastBin;
    // Stops once more than one percent is counted: of 1000 pixels, counts of 4, 6 and 5 from the
    // top end at the third bin, because 10 does not yet exceed 10.
    for (uint64_t count = short_exposure[bin]; bin > 0 && count <= one_percent;)
        count += short_exposure[--bin];
    return static_cast<uint32_t>(
        div_trunc(uint64_t{levels_per_short_bin(handle)} * (bin + 1) * 100, handle.frame.full_scale_level));
}

void raise_to_unity(hdrwb_handle_t& handle)
{
    hdrwb_frame_info_t& frame = handle.frame;
    if (frame.hdr_ratio < 100) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] u4HdrRatio = %d!!\n", handle.sensor_index, "hdrwb_search_se_stop_point",
                       frame.hdr_ratio);
        frame.hdr_ratio = 100;
    }
    frame.midtone_gain = std::max(frame.midtone_gain, 1024u);
}

/// 100 x 2^(k / 10), rounded.
constexpr auto kRatioOfOffset = [] {
    // Ten factors double the ratio, so entry 10 is 200 and entry 80 is 25600. The binary search in
    // hdrwb_get_se_lv_offset needs the entries ascending.
    constexpr double kTenthOfAStop = 1.0717734625362931;
    std::array<uint32_t, 81> ratios{};
    double ratio = 100;
    for (uint32_t& entry : ratios) {
        entry = saturate_cast<uint32_t>(ratio + 0.5);
        ratio *= kTenthOfAStop;
    }
    return ratios;
}();

} // namespace

// Averages the means of ever larger bright shares, each weighted by its drop from the one before.
// The floor of 30 turns 160 per mille into shares of 30, 30, 40, 80 and 160. Means of 4000, 4000,
// 3800, 3000 and 3000 give (200 * 3800 + 800 * 3000) / 1000 = 3160. Equal means leave no drop to
// divide by, so that mean is returned.
int32_t hdrwb_hist_top_level(int32_t per_mille, Histogram histogram)
{
    constexpr int32_t kLeastShare = 30;
    const auto mean_of_halved = [&](int halvings) {
        return top_mean(histogram,
                        std::max(kLeastShare, halvings > 0 ? awb_shift_round(per_mille, halvings) : per_mille));
    };
    int32_t previous = mean_of_halved(4);
    int32_t total_drop = 0;
    int32_t weighted = 0;
    bool flat = true;
    for (int halvings = 3; halvings >= 0; --halvings) {
        const int32_t mean = mean_of_halved(halvings);
        flat = flat && mean == previous;
        total_drop += previous - mean;
        weighted += (previous - mean) * mean;
        previous = mean;
    }
    return flat ? previous : std::clamp(div_trunc(weighted + total_drop / 2, total_drop), 0, kMax12Bit);
}

void hdrwb_get_global_turning_point(hdrwb_handle_t& handle)
{
    if (!handle.ae_histogram())
        return;
    const Histogram histogram = handle.ae_histogram()->luminance;
    const int32_t mean = top_mean(histogram, kAllPixels);
    if (share_up_to(histogram, mean) >= kAllPixels)
        AWB_LOG(handle.test_log(), "[%d][%s] incorrect low_perc result!!\n", handle.sensor_index, __func__);

    const awb_hdrconfig_Param& config = handle.tuning.hdrconfig;
    const auto point_for = [&](int32_t offset) {
        return turning_point(histogram, mean, std::max(config.turning_percentile - offset, 0),
                             {config.turning_ratio_low - offset, config.turning_ratio_high - offset});
    };
    HdrNodeSearch& search = handle.search;
    // Smoothing sees the unscaled node, so a change of exposure ratio does not distort the
    // history.
    handle.nodes.start = scale_node(handle, smooth_node(config, search.previous.start, point_for(0)));
    search.upper_start = smooth_node(config, search.previous_upper_start, point_for(config.turning_percentile_offset));
}

void hdrwb_search_se_stop_point(hdrwb_handle_t& handle)
{
    const awb_aaho_t* aaho = handle.ae_histogram();
    if (!aaho)
        return;
    // Has to come first: stop_point tests for a ratio of exactly 100, and aaho_ratio reads the
    // raised value too.
    raise_to_unity(handle);
    const int32_t stop = stop_point(handle, *aaho);
    if (handle.frame.hdr_mode == kHdrModeAiShifted)
        AWB_LOG(handle.log, "[HDR WB] AI shift ratio = %d, N1 = %d, N2 = %d\n", handle.ai_shift_ratio,
                handle.nodes.start, stop);
    handle.nodes.stop = scale_node(handle, smooth_node(handle.tuning.hdrconfig, handle.search.previous.stop, stop));
    handle.search.aaho_ratio = aaho_ratio(handle, aaho->short_exposure);
}

int32_t hdrwb_get_se_lv_offset(uint32_t hdr_ratio, uint32_t aaho_ratio)
{
    // Finds the first entry not below the smaller ratio: 300 lies between 283 and 303, so the
    // result is 16. Keeping the last entry out of the search caps the result at 80.
    const auto found =
        std::lower_bound(kRatioOfOffset.begin(), kRatioOfOffset.end() - 1, std::min(hdr_ratio, aaho_ratio));
    return static_cast<int32_t>(found - kRatioOfOffset.begin());
}

} // namespace awb
