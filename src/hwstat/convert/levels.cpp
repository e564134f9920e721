/*
 * Prepares the fixed-point factors, thresholds and gamma curve that a job needs before its loop
 * over the blocks, so that the loop can reuse them. Only hw_adapt_vgamma_rescale changes a block's
 * levels here, with the curve that GammaCurve has fitted.
 */
#include "hwstat/convert/levels.h"

#include "runtime/interpolate.h"

namespace awb {
namespace {

// Without linear_en no pixel count exceeds the result, so no block is rebuilt. A negative
// threshold gives -1, which even a count of 0 exceeds, so every block is.
int64_t rebuild_threshold(const ConversionJob& job)
{
    if (!job.cal.linear_en)
        return INT64_MAX;
    return job.cal.linear_threshold < 0 ? -1 : pixel_threshold(job.config, job.cal.linear_threshold);
}

} // namespace

ChannelRatios gain_ratios(const awb_gain_t& to, const awb_gain_t& from)
{
    const auto ratio = [](uint64_t a, uint64_t b) { return div_trunc((a << kRatioBits) + b / 2, b); };
    return {ratio(to.r, from.r), ratio(to.g, from.g), ratio(to.b, from.b)};
}

uint64_t inverse_hdr_ratio(const ConversionJob& job, const char* mode)
{
    const uint32_t ratio = job.in.parse.hdr_ratio;
    const unsigned long long inverse = div_trunc(100u << kRatioBits, ratio);
    if (inverse == 0)
        AWB_LOG_ALWAYS(job.log, "[%s] Error, hdr ratio should not be 0! hdr_ratio(%d) hdr_inv_ratio(%llu)\n", mode,
                       ratio, inverse);
    return inverse;
}

uint32_t hw_adapt_hdr_max_value(uint32_t hdr_ratio)
{
    constexpr uint32_t kMaxHeadroom = 6;
    const uint32_t headroom = hdr_headroom_bits(hdr_ratio);
    // A headroom of 2 bits gives 16383. More than 6 bits falls back to 4095, not to the 6-bit
    // maximum.
    return headroom > kMaxHeadroom ? kMax12Bit : ((kMax12Bit + 1) << headroom) - 1;
}

GammaCurve::GammaCurve(VirtualGamma gamma, uint32_t hdr_ratio) : tp(gamma.tp)
{
    const uint32_t max = hw_adapt_hdr_max_value(hdr_ratio);
    ct = std::min(gamma.ct, max);
    limit = max - (max >> 5);
}

bool hw_adapt_vgamma_rescale(const GammaCurve& curve, Levels& levels)
{
    const uint32_t turn = std::min<uint32_t>(curve.tp, kMax12Bit);
    const uint32_t largest = levels.largest();
    if (curve.tp == 0 || curve.tp > curve.ct || largest <= turn || largest > curve.limit)
        return false;
    // With tp 2048 and ct 16383, a largest level of 8192 comes down to about 2925, and the other
    // channels shrink by the same factor.
    const uint32_t compressed = awb_interp_linear(largest, turn, curve.ct, turn, kMax12Bit);
    levels = scale_levels(levels, div_trunc(compressed << 12, largest), 12);
    return true;
}

int64_t pixel_threshold(const hw_adapt_config_t& config, uint32_t threshold)
{
    return static_cast<int64_t>(config.block_pixels() * threshold >> 8);
}

// The reader keeps a reference to the job's config and pointers into its buffer, so the job must
// outlive it.
BlockReader::BlockReader(const ConversionJob& job, Exposure exposure)
    : config_(job.config), rotation_(job.config.rotation), lights_(job.config.light_areas),
      planes_(job.in.hls, job.in.parse.platform, exposure), nibble_shift_(over_exposure_shift(job.config)),
      rebuild_threshold_(rebuild_threshold(job))
{
}

} // namespace awb
