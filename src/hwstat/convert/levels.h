// The arithmetic on one block that the conversion modes share. It runs for every block, so it is inline.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "hwstat/block.h"
#include "hwstat/bounds.h"
#include "hwstat/convert/conversion.h"
#include "hwstat/hls_view.h"
#include "runtime/fixed_point.h"
#include "runtime/light_area.h"

namespace awb {

/// The channels of a block on their way from the statistics.
struct Levels {
    uint32_t r;
    uint32_t g;
    uint32_t b;

    uint32_t largest() const { return std::max(r, std::max(g, b)); }
    Levels limited(uint32_t max) const { return {std::min(r, max), std::min(g, max), std::min(b, max)}; }

    /// For classifying, which looks at no more than 16 bits.
    Rgb color() const
    {
        const Levels fit = limited(UINT16_MAX);
        return {static_cast<int32_t>(fit.r), static_cast<int32_t>(fit.g), static_cast<int32_t>(fit.b)};
    }
};

/// A factor for each channel, 2^24 = 1.0.
struct ChannelRatios {
    uint64_t r;
    uint64_t g;
    uint64_t b;
};

/// level x factor / 2^bits, rounded.
inline uint32_t scale_level(uint32_t level, uint64_t factor, int bits)
{
    return static_cast<uint32_t>(
        std::min<uint64_t>((factor * level + (uint64_t{1} << (bits - 1))) >> bits, UINT32_MAX));
}

inline Levels scale_levels(const Levels& levels, uint64_t factor, int bits)
{
    return {scale_level(levels.r, factor, bits), scale_level(levels.g, factor, bits),
            scale_level(levels.b, factor, bits)};
}

inline constexpr int kRatioBits = 24;

inline Levels scale_levels(const Levels& levels, const ChannelRatios& ratios)
{
    return {scale_level(levels.r, ratios.r, kRatioBits), scale_level(levels.g, ratios.g, kRatioBits),
            scale_level(levels.b, ratios.b, kRatioBits)};
}

/// What takes a block that has the gain `from` to the gain `to`.
ChannelRatios gain_ratios(const awb_gain_t& to, const awb_gain_t& from);

/// 100 / the HDR ratio, 2^24 = 1.0. A ratio without one is logged, as `mode`, and gives 0.
uint64_t inverse_hdr_ratio(const ConversionJob& job, const char* mode);

/// The highest level that an HDR ratio allows.
uint32_t hw_adapt_hdr_max_value(uint32_t hdr_ratio);

/// The virtual gamma of a frame, fitted to its HDR ratio.
struct GammaCurve {
    GammaCurve(VirtualGamma gamma, uint32_t hdr_ratio);

    uint32_t tp;
    uint32_t ct;
    uint32_t limit; ///< a brighter block is all but saturated, and is left alone
};

/// Compresses a block between the turning point and the limit into 12 bits, keeping its colour. Says whether it did.
bool hw_adapt_vgamma_rescale(const GammaCurve& curve, Levels& levels);

/// The codes by which an ISP marks a block as unusable. They pass through.
constexpr bool is_isp_reject(uint32_t light)
{
    return light >= 12 && light <= AWB_LIGHT_INVALID;
}

/// Reads the blocks of one exposure by the job's thresholds and light areas.
class BlockReader {
public:
    explicit BlockReader(const ConversionJob& job, Exposure exposure = Exposure::kLong);

    Levels averages(size_t i) const { return {planes_.average[0][i], planes_.average[1][i], planes_.average[2][i]}; }

    /// The averages of the unsaturated pixels alone.
    Levels rebuilt(size_t i) const
    {
        const auto [r, g, b] = means_({planes_.sum[0][i], planes_.sum[1][i], planes_.sum[2][i]},
                                      {planes_.count[0][i], planes_.count[1][i], planes_.count[2][i]});
        return {r, g, b};
    }

    /// Multiplies the block's sums, in the buffer.
    void apply_sum_gain(size_t i, const awb_gain_t& gain) const
    {
        planes_.sum[0][i] = scale_level(planes_.sum[0][i], gain.r, 9);
        planes_.sum[1][i] = scale_level(planes_.sum[1][i], gain.g, 9);
        planes_.sum[2][i] = scale_level(planes_.sum[2][i], gain.b, 9);
    }

    uint32_t isp_light(size_t i) const { return planes_.light[i] & 0xF; }
    uint32_t over_exposed_pixels(size_t i) const { return planes_.over_exposed[i]; }
    uint32_t over_exposure_nibble(size_t i) const { return std::min(over_exposed_pixels(i) >> nibble_shift_, 15u); }
    bool needs_rebuilding(size_t i) const { return over_exposed_pixels(i) > rebuild_threshold_; }

    uint32_t light_of_12_bits(const Levels& levels) const
    {
        return lights_.light_at(awb_rgb_to_xy(levels.limited(kMax12Bit).color(), rotation_));
    }

    uint32_t light_of_16_bits(const Levels& levels) const
    {
        return awb_rgb_light_area(levels.color(), config_.light_areas, rotation_);
    }

private:
    const hw_adapt_config_t& config_;
    awb_rotation_t rotation_;
    LightAreaIndex lights_;
    HlsPlanes<void> planes_;
    uint32_t nibble_shift_;
    int64_t rebuild_threshold_;
    mutable ChannelMeans means_;
};

/// The pixels of a block that a threshold in 1/256 of the block stands for.
int64_t pixel_threshold(const hw_adapt_config_t& config, uint32_t threshold);

/// The ISP applies the pregain of the high colour temperature to every block. These are the corrections for the
/// lights that were calibrated apart.
class IlluminantCompensation {
public:
    explicit IlluminantCompensation(const hw_adapt_cal_t& cal)
        : middle_(gain_ratios(cal.gain_m, cal.gain_h)), low_(gain_ratios(cal.gain_l, cal.gain_h)),
          middle_lights_(cal.mask_hm), low_lights_(cal.mask_hl)
    {
    }

    /// Null for a light that needs none.
    const ChannelRatios* ratios_for(uint32_t light) const
    {
        if (middle_lights_ >> light & 1)
            return &middle_;
        return low_lights_ >> light & 1 ? &low_ : nullptr;
    }

private:
    ChannelRatios middle_;
    ChannelRatios low_;
    uint32_t middle_lights_;
    uint32_t low_lights_;
};

/// A block before it is limited and packed.
struct ClassifiedLevels {
    Levels levels;
    uint32_t light;
};

inline awb_blk_stat_t pack_block(const ClassifiedLevels& block, uint32_t max_level, uint32_t over_exposure)
{
    const Levels fit = block.levels.limited(max_level);
    return {static_cast<uint16_t>(fit.r), static_cast<uint16_t>(fit.g), static_cast<uint16_t>(fit.b),
            block_flag(block.light, over_exposure)};
}

} // namespace awb
