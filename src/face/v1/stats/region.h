// Summing the blocks of a region that pass a level filter and a colour filter.
#pragma once

#include <cstdint>
#include <span>

#include "face/grid.h"
#include "face/v1/arithmetic.h"
#include "face/v1/settings.h"
#include "runtime/detection.h"

namespace awb {

/// The frame's block statistics by column and row.
struct FaceBlocks {
    std::span<const awb_blk_stat_t> blocks;
    int32_t columns;

    Rgb at(int32_t x, int32_t y) const
    {
        const awb_blk_stat_t& block = blocks[y * columns + x];
        return {block.r, block.g, block.b};
    }

    /// The window lies on the grid.
    Rgb sum(const face_win_t& window) const;
};

/// The levels that a block of one face may have.
struct FaceLumaBound {
    awb_bounds_t red_and_blue;
    awb_bounds_t green;

    bool admits(const Rgb& color) const
    {
        return color.g != 0 && within(green, color.g) && within(red_and_blue, color.r) && within(red_and_blue, color.b);
    }
};

/// The tuned bounds, with those of G narrowed to the tuned factor around the mean of `count` blocks.
FaceLumaBound fstat_get_luma_bound(const FaceSettings& settings, int64_t g_sum, int32_t count);

/// The colours that a block of one face may have.
struct FaceChromaCenter {
    FaceRatio ratio;
    int32_t threshold;

    int32_t distance(const Rgb& color) const { return ratio_distance(ratio, block_ratio(color)); }

    /// ratio_of for a single block, which needs no 64-bit division.
    static FaceRatio block_ratio(const Rgb& color)
    {
        return {awb_div_round(color.r * kRatioUnit, color.g), awb_div_round(color.b * kRatioUnit, color.g)};
    }
};

/// 256 over the block's 8-bit luma, from 1 to 64: with it a dark block counts as much as a bright one.
int32_t inverse_luma_weight(const Rgb& color);

/// From 2 to 22, highest in the mid-tones, where the colour of skin is most reliable.
int32_t midtone_weight(int32_t g);

/// weight x colour / 2^bits, rounded.
constexpr Rgb weighted_color(const Rgb& color, int32_t weight, int bits)
{
    return {awb_shift_round(color.r * weight, bits), awb_shift_round(color.g * weight, bits),
            awb_shift_round(color.b * weight, bits)};
}

/// The sums over the blocks that were admitted.
struct face_roi_stat_t {
    Rgb sum{};
    Rgb inv{}; ///< each block by its weight
    int32_t count = 0;
    int32_t wt_sum = 0;

    /// `bits` scale `inv` down, so that it stays within 32 bits.
    void add(const Rgb& color, int32_t weight, int bits)
    {
        sum += color;
        inv += weighted_color(color, weight, bits);
        wt_sum += weight;
        ++count;
    }

    void add(const face_roi_stat_t& other);

    Rgb mean() const { return mean_of(sum, count); }
    FaceRatio ratio() const { return ratio_of(inv); }
};

/// The scale of `inv` for blocks that are weighted by their inverse luma alone.
inline constexpr int kInverseLumaBits = 4;

/// The region lies on the grid or is empty.
face_roi_stat_t fstat_get_roi_stat(const FaceBlocks& blocks, const face_win_t& region, const FaceLumaBound& bound);
face_roi_stat_t fstat_get_roi_stat_chroma(const FaceBlocks& blocks, const face_win_t& region,
                                          const FaceLumaBound& bound, const FaceChromaCenter& center);

/// The middle half of the window in each direction.
face_win_t central_region(const face_win_t& window);

/// The sum of the colour distances of the regions with blocks from their mean, for which they count as `valid_num`.
int32_t ratio_spread(std::span<const face_roi_stat_t> regions, int32_t valid_num);

/// The mean spread, and a penalty for the share of `total` regions that gave no colour.
int32_t dispersion_score(int32_t spread, int32_t valid_num, int32_t total);

struct face_central_t {
    face_roi_stat_t total;
    int32_t dist_var; ///< the dispersion of its six parts
};

face_central_t fstat_get_central_info(const FaceHandleBase& owner, const FaceBlocks& blocks, const face_win_t& window,
                                      const FaceLumaBound& bound);

} // namespace awb
