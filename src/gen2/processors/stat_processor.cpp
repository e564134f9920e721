/*
 * Turns the parent blocks of a frame into one white balance gain, by a grey world in which the
 * weight of a block is the product of five factors. awb2_run_stat_processor() builds a Weighing,
 * feeds it the grid cell by cell and reads the result only after the last cell, because the output
 * is made of sums that grow with each add(). The counts and the debug weights go straight into the
 * state, while the other sums end with the run. Predictors supply object and exclusion factors
 * through the exchange and get mean percentages back the same way.
 */
#include "gen2/processors/stat_processor.h"

#include <algorithm>

#include "runtime/chroma.h"
#include "runtime/log.h"

namespace awb {
namespace {

using Factors = std::array<float, kStatFactors>;

/// The mean of three 12-bit channels, in 8 bits.
int32_t brightness_of(const awb_pb_stat_t& block)
{
    // The divisor joins three steps: 3 for the channels, 16 to go from 12 to 8 bits, and the count
    // because R, G and B are sums. With a count of 4 and 8192 in each channel that is 24576 / 192
    // = 128.
    return awb_div_round(static_cast<int32_t>(block.R + block.G + block.B), 3 * 16 * block.count);
}

/// A block without any brightness stays as it is.
float brightness_normaliser(int32_t brightness)
{
    return brightness >= 1 ? 1.0f / static_cast<float>(normalising_brightness(brightness)) : 1.0f;
}

/// The pass over the parent blocks.
class Weighing {
public:
    Weighing(awb2_statpx_state_t& state, const StatPxInput& input)
        : state_(state), input_(input), param_(state.config.param), pool_(*state.config.pool),
          light_value_(static_cast<float>(input.light_value)), simulated_(awb_get_is_sim() != 0)
    {
        // Only the first excluding_count_ entries get filled. If just predictors 0 and 2 have a
        // strength above 0, excluding_ starts with 0, 2 and exclusion_sums_[1] belongs to
        // predictor 2.
        for (uint8_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
            if (state.exclusion_enable && input.exchange.excl[ig].strength > 0)
                excluding_[excluding_count_++] = ig;
        }
        state.counted = 0;
        state.rejected = 0;
    }

    void add(GridCell cell)
    {
        const awb2_prop_map_t& positions = input_.common.maps[AWB2_MAP_WEIGHT];
        const awb_pb_stat_t& block = input_.blocks[cell.y][cell.x];
        Factors factors{};
        factors[kPositionFactor] = positions.filled ? positions.value[cell.index] : 1;
        factors[kObjectFactor] = input_.exchange.keep_map[cell.index];

        float weight = 0;
        // A block without colour keeps 0 for brightness, area and exclusion. Its weight is then 0,
        // and it counts as rejected if its position has weight.
        if (has_color(block)) {
            const int32_t brightness = brightness_of(block);
            factors[kBrightnessFactor] =
                awb2_lut_eval(pool_, param_.brightness_lut, light_value_, static_cast<float>(brightness)) / 100;
            factors[kAreaFactor] = area_factor(block);
            factors[kExclusionFactor] = exclusion_factor(block, cell);
            // One factor of 0 rules the block out whatever the others say. With 0.8 for the area,
            // 0.5 for the brightness and 1 for the rest the weight is 0.4.
            weight = factors[kExclusionFactor] * factors[kObjectFactor] * factors[kAreaFactor] *
                     factors[kBrightnessFactor] * factors[kPositionFactor];
            add_color(cell, brightness_normaliser(brightness) * weight);
        }
        tally(cell, factors, weight);
    }

    /// There must be a counted block.
    StatPxOutput output() const
    {
        StatPxOutput out;
        // Guards both divisions. Without red or blue the gain, the point and the available ratio
        // keep their defaults, while the means below are still filled in.
        if (color_.r > 0 && color_.b > 0) {
            constexpr float kUnit = AWB_GAIN_UNIT;
            // Green is the reference: weighted sums of 200, 300 and 150 for red, green and blue
            // give 1.5 and 2 times AWB_GAIN_UNIT.
            out.gain = {saturate_cast<uint32_t>(color_.g / color_.r * kUnit), AWB_GAIN_UNIT,
                        saturate_cast<uint32_t>(color_.g / color_.b * kUnit)};
            out.point = awb_gain_to_xy(out.gain, state_.config.rotation);
            out.available_ratio = percent(static_cast<float>(state_.counted - state_.rejected));
        }
        for (size_t i = 0; i < factor_sums_.size(); ++i)
            out.mean_factor[i] = percent(factor_sums_[i]);
        out.mean_weight = percent(weight_sum_);
        out.mean_object_factor_in_area = percent(object_factor_in_area_sum_);
        return out;
    }

    void report_to_predictors() const
    {
        awb2_ig_exchange_t& exchange = input_.exchange;
        // A predictor whose exclusion is not in force has a factor of 1 on each coloured block, so
        // the number of those blocks is its sum. The loop after this one overwrites the entries of
        // the others and has to come second.
        for (size_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
            exchange.objects[ig].keep_percent = percent(exchange.objects[ig].keep_sum);
            exchange.excl[ig].keep_percent = percent(colored_blocks_);
        }
        for (size_t i = 0; i < excluding_count_; ++i)
            exchange.excl[excluding_[i]].keep_percent = percent(exclusion_sums_[i]);
    }

private:
    // Divides by 0 without a counted block, so awb2_run_stat_processor() checks for one before it
    // asks for results.
    float percent(float sum) const { return sum * 100 / state_.counted; }

    float area_factor(const awb_pb_stat_t& block) const
    {
        const auto x = static_cast<float>(block.Xr);
        const float factor = awb2_lut_eval(pool_, param_.area_lut, light_value_, x, static_cast<float>(block.Yr)) / 100;
        if (!param_.second_area_enable)
            return factor;
        return factor * (awb2_lut_eval(pool_, param_.second_area_lut, light_value_, x) / 100);
    }

    float exclusion_factor(const awb_pb_stat_t& block, GridCell cell)
    {
        float product = 1;
        for (size_t i = 0; i < excluding_count_; ++i) {
            const Exclusion& exclusion = input_.exchange.excl[excluding_[i]];
            const float kept =
                awb2_lut_eval_set2(pool_, exclusion.table, static_cast<float>(block.Yr), static_cast<float>(block.Xr)) /
                100;
            // The strength sets how far the table counts: at 0 the factor is 1, at 1 it is the
            // table's own. A table value of 20 at strength 0.5 gives 1 - 0.5 * 0.8 = 0.6.
            const float factor = 1 - exclusion.strength * (1 - kept);
            product *= factor;
            exclusion_sums_[i] += factor;
            if (simulated_)
                state_.simulation.exclusion_factors[excluding_[i]].record(state_.config.grid, cell, factor);
        }
        return product;
    }

    void add_color(GridCell cell, float scale)
    {
        const auto& maps = input_.common.maps;
        // The scale already holds the weight. A block with a weight of 0 adds nothing to the
        // colour but still counts as coloured.
        color_ += {scale * maps[AWB2_MAP_SUM_R].value[cell.index], scale * maps[AWB2_MAP_SUM_G].value[cell.index],
                   scale * maps[AWB2_MAP_SUM_B].value[cell.index]};
        ++colored_blocks_;
    }

    void tally(GridCell cell, const Factors& factors, float weight)
    {
        if (factors[kPositionFactor] != 0) {
            ++state_.counted;
            // The comparison adds 0 or 1, so a block with several factors of 0 is rejected once.
            state_.rejected += std::find(factors.begin(), factors.end(), 0.0f) != factors.end();
        }
        for (size_t i = 0; i < factors.size(); ++i) {
            factor_sums_[i] += factors[i];
            if (simulated_)
                state_.simulation.factors[i].record(state_.config.grid, cell, factors[i]);
        }
        weight_sum_ += weight;
        if (factors[kAreaFactor] > 0)
            object_factor_in_area_sum_ += factors[kObjectFactor];
        // The cap at 127 keeps the percentage within the 7 bits that the packed parent block has
        // for it: a weight of 1.5 is stored as 127.
        state_.debug.weights[cell.packed] = std::min<uint8_t>(saturate_cast<uint8_t>(weight * 100 + 0.5f), INT8_MAX);
    }

    awb2_statpx_state_t& state_;
    const StatPxInput& input_;
    const awb_statpx_Param& param_;
    const awb2_lut_pool_t& pool_;
    const float light_value_;
    const bool simulated_;

    PerPredictor<uint8_t> excluding_{};    ///< the predictors whose exclusion is in force
    PerPredictor<float> exclusion_sums_{}; ///< in the same order
    size_t excluding_count_ = 0;

    RgbF color_;
    float colored_blocks_ = 0;
    Factors factor_sums_{};
    float weight_sum_ = 0;
    float object_factor_in_area_sum_ = 0;
};

void keep_predictor_means(const awb2_ig_exchange_t& exchange, StatPxDebugArea& debug)
{
    // Copies what report_to_predictors() has written, so it has to run after that.
    for (size_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
        debug.object_percent[ig] = exchange.objects[ig].keep_percent;
        debug.exclusion_percent[ig] = exchange.excl[ig].keep_percent;
    }
}

void log_output(const awb2_statpx_state_t& state, const awb2_ig_exchange_t& exchange)
{
    const Logger log = global_logger();
    const StatPxOutput& out = state.output;
    AWB_LOG(log, "[StatPx][%d] StatGain:%d,%d, AvailableRto:%.0f, WF:%.0f, W0:%.0f, W1:%.0f, W2:%.0f, W3:%.0f, W4:%.0f",
            state.sensor_index, out.gain.r, out.gain.b, out.available_ratio, out.mean_weight,
            out.mean_factor[kPositionFactor], out.mean_factor[kBrightnessFactor], out.mean_factor[kAreaFactor],
            out.mean_factor[kObjectFactor], out.mean_factor[kExclusionFactor]);
    for (int ig = 0; ig < AWB2_IG_NUM; ++ig) {
        if (exchange.objects[ig].weight > 0)
            AWB_LOG(log, "[StatPx][%d] W3_IG%d:%.0f", state.sensor_index, ig, exchange.objects[ig].keep_percent);
    }
    for (int ig = 0; ig < AWB2_IG_NUM; ++ig) {
        if (exchange.excl[ig].strength > 0)
            AWB_LOG(log, "[StatPx][%d] W4_IG%d:%.0f", state.sensor_index, ig, exchange.excl[ig].keep_percent);
    }
}

} // namespace

void awb2_statpx_allocate(awb2_statpx_state_t& state, uint32_t sensor_index)
{
    state = {.sensor_index = sensor_index};
}

void awb2_statpx_set_config(awb2_statpx_state_t& state, const StatPxConfig& config)
{
    state.config = config;
    // The recorded maps belong to the grid of the old configuration and would not fit a new one.
    state.simulation = {};
}

StatPxStatus awb2_run_stat_processor(awb2_statpx_state_t& state, const StatPxInput& input)
{
    // Cleared before the first check, so that an early return leaves the default gain and not that
    // of the frame before.
    state.output = {};
    const StatPxConfig& config = state.config;
    if (config.grid.count() == 0)
        return StatPxStatus::kNoGrid;
    if (!config.param.enable || !config.pool)
        return StatPxStatus::kDisabled;

    // The constructor dereferences the pool, so this must stay below the check for a null one.
    Weighing weighing(state, input);
    for (const GridCell cell : config.grid)
        weighing.add(cell);
    // When each position factor is 0 there is nothing to divide by. The output then keeps its
    // defaults and the status is still kOk.
    if (state.counted != 0) {
        state.output = weighing.output();
        weighing.report_to_predictors();
        describe_light_area(config.param, config.pool->main, input.light_value, state.debug);
        if (awb_get_is_sim())
            keep_predictor_means(input.exchange, state.debug);
    }
    log_output(state, input.exchange);
    return StatPxStatus::kOk;
}

void publish_stat_output(const StatPxOutput& output, awb2_prop_store_t& props)
{
    awb2_prop_set_valid(props, AWB2_PROP_STAT_AVAILABLE_RATIO);
    // One id goes with the whole list, so a value is told apart by its position alone and the
    // order must not change.
    set_prop_values(props, AWB2_PROP_STAT_AVAILABLE_RATIO, output.available_ratio, output.point.x, output.point.y,
                    output.gain.r, output.gain.b, output.mean_factor[kPositionFactor],
                    output.mean_factor[kBrightnessFactor], output.mean_factor[kAreaFactor],
                    output.mean_factor[kObjectFactor], output.mean_factor[kExclusionFactor], output.mean_weight,
                    output.mean_object_factor_in_area);
}

} // namespace awb
