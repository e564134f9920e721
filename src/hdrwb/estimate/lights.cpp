/*
 * Sorts the blocks of the short exposure by light and turns the sums into a probability for each
 * light. hdrwb_get_child_blk_stat_combine has to run first: it clears handle.lights and fills it
 * again, with BlockJudge deciding the colour, light and weight of each block. The average
 * positions, the gained sums and the probabilities are then all worked out from those entries. The
 * weight for the long exposure at the end stands apart and needs only the tuning and the start
 * node.
 */
#include "hdrwb/estimate/lights.h"

#include <algorithm>

#include "hdrwb/hdrwb.h"
#include "hwstat/adaptor.h"
#include "hwstat/block.h"
#include "instance/light_shares.h"
#include "runtime/detection.h"
#include "runtime/light_area.h"

namespace awb {
namespace {

/// Highlights are noisier in colour, so each area grows away from the locus.
PerLight<awb_box_t> extended_areas(const hdrwb_handle_t& handle)
{
    // A copy, so the areas in the hardware configuration keep their size.
    std::array areas = hw_adapt_config_of(handle.settings.stat_config).light_areas;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const int32_t extension = handle.tuning.hdrextendywin.extension[light];
        // These three grow at the lower y edge, the others at the upper one.
        if (light == AWB_LIGHT_WF || light == AWB_LIGHT_CWF || light == AWB_LIGHT_DF)
            areas[light].y_min -= extension;
        else
            areas[light].y_max += extension;
    }
    return areas;
}

/// The strobe's crop only shortens the run: it still starts at the first block.
size_t blocks_to_read(const hdrwb_handle_t& handle)
{
    const HdrSettings& settings = handle.settings;
    const bool cropped = handle.frame.strobe_fired != 0;
    // Takes the margin off both ends: 32 parents with a margin of 4 and 2 children each leave 24 *
    // 2 = 48. A margin of more than half the side leaves none, and a negative one cannot add any.
    const auto side = [=](int64_t parents, int64_t children, int64_t margin) {
        return std::clamp<int64_t>(parents - (cropped ? 2 * margin : 0), 0, parents) * children;
    };
    const int64_t count = side(settings.grid.num_x, settings.grid.filter_x, settings.statistics.strobe_crop_x) *
                          side(settings.grid.num_y, settings.grid.filter_y, settings.statistics.strobe_crop_y);
    // The count from the grid may exceed the windows there are, so the smaller one holds. Without
    // a buffer nothing is read.
    return handle.se_stat_buf ? std::min<int64_t>(count, handle.window_count()) : 0;
}

/// Gives a block of the short exposure its colour, its light and its weight.
class BlockJudge {
public:
    // Both levels are brought into the scale of the short exposure by a ratio given in hundredths,
    // which must not be zero. At a ratio of 400 and a 12-bit maximum of 4095 the bright level is
    // 409500 / 400 = 1023, and a start node of 2000 gives a dark level of 500.
    explicit BlockJudge(const hdrwb_handle_t& handle)
        : handle_(handle), areas_(extended_areas(handle)),
          bright_level_(static_cast<int32_t>(div_trunc(100u * kMax12Bit, handle.frame.hdr_ratio))),
          dark_level_(div_trunc(int64_t{100} * handle.nodes.start, int64_t{handle.frame.hdr_ratio}))
    {
        if (handle.settings.in_short_scale() && handle.settings.statistics.apply_midtone_gain == 1)
            scale_ = div_trunc(1u << 20, handle.frame.midtone_gain);
    }

    Rgb color(const awb_blk_stat_t& block) const
    {
        const auto scaled = [&](uint16_t level) { return static_cast<int32_t>(scale_ * level >> 10); };
        return {scaled(block.r), scaled(block.g), scaled(block.b)};
    }

    int32_t light(const awb_blk_stat_t& block, const Rgb& color) const
    {
        // Tested before the code of the block is looked at, so a dark block is left out whatever
        // light it was given.
        if (color.g < dark_level_)
            return AWB_LIGHT_NONNEU;
        const int32_t code = block_light(block);
        // A light or the invalid code is taken as it is; any other code is decided anew from the
        // colour and the extended areas.
        return code < AWB_LIGHT_NUM || code == AWB_LIGHT_INVALID
                   ? code
                   : awb_rgb_light_area(color, areas_, handle_.rotation());
    }

    int32_t weight(const Rgb& color, int32_t light) const
    {
        const awb_pbweight_Param& tuning = handle_.tuning.hdrblockweight.se;
        if (tuning.mode == AWB_LUMA_WEIGHT_PROPORTIONAL)
            return proportional_luma_weight(tuning, color.r + color.g + color.b);
        // Curves by light come from the tuning; otherwise the weights on the handle serve all
        // lights alike.
        const auto curve =
            tuning.mode == AWB_LUMA_WEIGHT_BY_LIGHT ? luma_curve_of_light(tuning, light) : handle_.block_weights;
        // The curve is indexed by the level in the merged image, one point for 256 levels: 2000
        // falls on point 7. The clamp keeps levels beyond the 12 bits on the last point.
        return curve[std::clamp(merged_level(largest(color)) >> 8, 0, AWB_LUMA_CURVE_POINTS - 1)];
    }

    /// It clips in the long exposure.
    bool is_bright(const Rgb& color) const { return largest(color) > bright_level_; }

private:
    static int32_t largest(const Rgb& color) { return std::max(color.r, std::max(color.g, color.b)); }

    // Two straight pieces that meet at the bright level, which lands on the start node. With a
    // bright level of 1023 and a start of 2000, 1023 becomes 2000 and 2559, halfway to 4095, about
    // 3047.
    int32_t merged_level(int32_t level) const
    {
        const int32_t start = handle_.nodes.start;
        return level > bright_level_ ? awb_interp_linear(level, bright_level_, kMax12Bit, start, kMax12Bit)
                                     : awb_interp_linear(level, 0, bright_level_, 0, start);
    }

    // Held by reference, so the judge must not outlive the handle.
    const hdrwb_handle_t& handle_;
    PerLight<awb_box_t> areas_;
    int32_t bright_level_;
    int64_t dark_level_;
    uint64_t scale_ = 1024; ///< takes the mid-tone gain out again, 1024 = 1.0
};

void record_child_block(hdrwb_handle_t& handle, size_t index, const Rgb& color, int32_t light)
{
    // The buffer is empty until it is allocated and again after a change of grid; blocks without
    // an entry are not recorded.
    if (index >= handle.se_cb_stat.size())
        return;
    const awb_xy_t point = awb_rgb_to_xy_norm(color, handle.rotation());
    const auto word = [](int32_t value) { return static_cast<uint32_t>(value); };
    handle.se_cb_stat[index] = {word(color.r), word(color.g), word(color.b), 0, word(light), point.x, point.y};
}

/// P0. False when no light has a share.
bool estimate_shares(hdrwb_handle_t& handle)
{
    PerLight<int32_t>& p0 = handle.probabilities.p0;
    std::transform(handle.lights.begin(), handle.lights.end(), p0.begin(),
                   [](const auto& light) { return light.weight_sum; });
    if (!normalize_percent(p0))
        return false;
    // A copy, so that limiting the floor does not change the host's setting.
    awb_p0_refinement_t refinement = handle.settings.p0_refinement;
    if (refinement.enable == 0)
        return true;
    constexpr int32_t kHighestFloor = 16;
    refinement.floor = std::clamp(refinement.floor, 0, kHighestFloor);
    drop_small_shares(p0, refinement, handle.total_block_count, handle.window_count());
    // The shares left no longer add up to the whole once small ones are dropped, so they are
    // scaled again.
    return normalize_percent(p0);
}

} // namespace

void hdrwb_get_child_blk_stat_combine(hdrwb_handle_t& handle)
{
    // BlockJudge divides by the ratio, so a zero is replaced before one is built. The replacement
    // stays on the handle for later steps.
    if (handle.frame.hdr_ratio == 0) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] u4HdrRatio == %d!!\n", handle.sensor_index, __func__,
                       handle.frame.hdr_ratio);
        handle.frame.hdr_ratio = 1;
    }
    handle.lights = {};
    PerLight<std::array<int64_t, 3>> sums{};
    const BlockJudge judge(handle);
    const bool is_sim = awb_get_is_sim() != 0;
    for (size_t index = 0, count = blocks_to_read(handle); index < count; ++index) {
        const awb_blk_stat_t& block = (*handle.se_stat_buf)[index];
        const Rgb color = judge.color(block);
        const int32_t light = judge.light(block, color);
        // Recorded before the test below, so a simulation also sees the blocks that belong to no
        // light.
        if (is_sim)
            record_child_block(handle, index, color, light);
        if (light >= AWB_LIGHT_NUM)
            continue;

        const int32_t weight = judge.weight(color, light);
        sums[light][0] += int64_t{weight} * color.r;
        sums[light][1] += int64_t{weight} * color.g;
        sums[light][2] += int64_t{weight} * color.b;
        HdrLightStat& stat = handle.lights[light];
        stat.weight_sum += weight;
        ++stat.block_count;
        stat.bright_count += judge.is_bright(color);
    }
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // The sums are kept in 64 bits and divided by 16 only at the end, so small contributions
        // are not lost one by one.
        const auto sixteenth = [&](size_t channel) { return static_cast<int32_t>(sums[light][channel] >> 4); };
        handle.lights[light].sum = {sixteenth(0), sixteenth(1), sixteenth(2)};
    }
}

void hdrwb_calc_light_avg_xy(hdrwb_handle_t& handle)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        HdrLightStat& stat = handle.lights[light];
        // Cleared first, so a light without weight does not keep the position of an earlier frame.
        stat.xy = {};
        if (stat.weight_sum < 1)
            continue;
        stat.xy = awb_rgb_to_xy_norm(stat.sum, handle.rotation());
        // For the log only. The sums are already divided by 16, so a mean level of 1600 shows as
        // 100.
        const auto mean = [&](int32_t sum) { return awb_div_round(sum, stat.weight_sum); };
        AWB_LOG(handle.test_log(),
                "[%d] HDR SE: L%d  CB %3d  WCB %6d  RGB Sum %8d %8d %8d  Avg %3d %3d %3d  XrYr %5d %5d \n",
                handle.sensor_index, light, stat.block_count, stat.weight_sum, AWB_RGB(stat.sum), mean(stat.sum.r),
                mean(stat.sum.g), mean(stat.sum.b), stat.xy.x, stat.xy.y);
    }
}

void hdrwb_apply_light_gain(hdrwb_handle_t& handle)
{
    // Written beside the plain sum, which keeps the values before the gain.
    for (HdrLightStat& stat : handle.lights)
        stat.gained_sum = scale_sum_by_gain(stat.sum, handle.settings.pregain);
}

void hdrwb_calc_light_prob(hdrwb_handle_t& handle)
{
    handle.total_block_count = 0;
    for (const HdrLightStat& stat : handle.lights)
        handle.total_block_count += stat.block_count;
    // The total starts anew on each call while this one goes on growing. Both are set before the
    // return below, as the confidence reads them also when no light has a share.
    handle.accumulated_block_count += handle.total_block_count;
    if (!estimate_shares(handle))
        return;

    HdrProbabilities& prob = handle.probabilities;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        prob.p1[light] = lv_curve_at(handle.tuning.hdrp1.probability[light], handle.se_algo_light_value());
        prob.p2[light] = 100;
        // Shares of 60 and 40 with P1 of 50 and 100 give 300000 and 400000, which become about 43
        // and 57 percent. P2 is the same for all lights and so does not shift the result.
        prob.p[light] = prob.p0[light] * prob.p1[light] * prob.p2[light];
    }
    prob.any_light = normalize_percent(prob.p);
    if (prob.any_light)
        AWB_LOG(handle.test_log(),
                "[%d] HDR SE: P0 " AWB_LIGHT_ROW_FORMAT "P1 " AWB_LIGHT_ROW_FORMAT "P2 " AWB_LIGHT_ROW_FORMAT
                "P  " AWB_LIGHT_ROW_FORMAT,
                handle.sensor_index, AWB_LIGHT_ROW(prob.p0), AWB_LIGHT_ROW(prob.p1), AWB_LIGHT_ROW(prob.p2),
                AWB_LIGHT_ROW(prob.p));
}

uint32_t hdrwb_get_le_blk_weight(const hdrwb_handle_t& handle, uint32_t level)
{
    const awb_hdrblockweight_Param& tuning = handle.tuning.hdrblockweight;
    // The weight runs from le_start_weight at the start node to le_end_weight at the 12-bit
    // maximum.
    return awb_interp_linear(level, handle.nodes.start, kMax12Bit, tuning.le_start_weight, tuning.le_end_weight);
}

} // namespace awb
