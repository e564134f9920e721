// A row of four parent blocks, with all that the detectors, the integrator and the statistics processor need.
#pragma once

#include <memory>

#include <gmock/gmock.h>

#include "gen2/state.h"
#include "support/lut_bench.h"
#include "support/printing.h"

namespace awb::test {

/// The blocks are grey and lie at X = 0, 100, 200 and 300, with Y = 0. Every weight is full until a test changes it.
class SceneBench : public testing::Test {
protected:
    SceneBench()
    {
        awb2_prop_init(common);
        for (int x = 0; x < 4; ++x)
            set_block(x, {1600, 1600, 1600}, {100 * x, 0});
        // Without a control the position weights are full.
        part->weight_map = load_weight_map(common, grid, nullptr);
        // Constant tables of 100 take nothing away, so a weight below 100 comes from what the test
        // adds.
        tuning.statpx = {.enable = 1, .area_lut = luts.add(100), .brightness_lut = luts.add(100)};
    }

    // Writes the block and the maps together, as the detectors read maps and the statistics
    // processor reads blocks. Setting just one would let the two disagree. Maps such as skin or
    // class are left as they are.
    void set_block(int x, const Rgb& color, awb_xy_t point, int count = 1)
    {
        awb_pb_stat_t& block = (*blocks)[0][x];
        set_color(block, color);
        set_point(block, point);
        block.count = count;
        for (const auto& [map, value] : {std::pair{AWB2_MAP_COUNT, count},
                                         {AWB2_MAP_XR, point.x},
                                         {AWB2_MAP_YR, point.y},
                                         {AWB2_MAP_SUM_R, color.r},
                                         {AWB2_MAP_SUM_G, color.g},
                                         {AWB2_MAP_SUM_B, color.b}})
            common.maps[map].value[x] = value;
    }

    // Needed after each change to the tuning or its tables, as the modules take their parameters
    // here. Blocks and properties can change without it.
    void load()
    {
        // Comes first, because the steps below work from the pool and would otherwise miss tables
        // added since the last load.
        luts.reload();
        awb2_od_set_param(part->detectors, tuning.objectdetector);
        awb2_ig_set_param(part->integrator, tuning.integrator);
        // Needs the predictors set just before, as their tables are what is copied to the
        // exchange.
        awb2_ig_copy_exclusion_tables(part->integrator, part->exchange, *luts.pool);
        awb2_lut_bind_eval(*luts.pool);
        awb2_statpx_set_config(part->statpx,
                               {.grid = grid, .rotation = {256, 0}, .param = tuning.statpx, .pool = luts.pool.get()});
    }

    /// An estimate, up to the predictions.
    StatPxStatus run(uint32_t speed_mode = 0)
    {
        // Clears what the last estimate published. Properties that a test published itself are
        // still there afterwards.
        awb2_prop_reset(common);
        // Runs the detectors that are needed and leaves the block weights of the predictors in the
        // exchange, where the statistics processor picks them up.
        run_integrator_controller_pre_stat(part->integrator,
                                           {part->detectors, common, *luts.pool, part->weight_map, *blocks, grid,
                                            speed_mode, part->statpx.simulation.object_factors},
                                           part->exchange);
        const StatPxStatus status =
            awb2_run_stat_processor(part->statpx, {light_value, *blocks, common, part->exchange});
        // Must come before the predictions, as a predictor may take its gain from the statistics
        // of the same estimate.
        publish_stat_output(part->statpx.output, common.props);
        run_integrator_controller_post_stat(part->integrator, common.props, *luts.pool, speed_mode, part->predictions);
        return status;
    }

    StatPxStatus load_and_run()
    {
        load();
        return run();
    }

    // The four blocks are the first row of the grid, so they are the first four values.
    static std::vector<float> row_of(const PbMap& map) { return {map.begin(), map.begin() + 4}; }

    /// The final weights of the blocks, in percent.
    std::vector<int> weights() const { return {&part->statpx.debug.weights[0], &part->statpx.debug.weights[4]}; }

    const GridSize grid{4, 1};
    int32_t light_value = 80;
    LutBench luts;
    DebugBench debug;
    // Refers into luts, which must therefore be declared earlier.
    config::awb_groupnormal2_Param& tuning = *luts.group;
    const std::unique_ptr<PerParentBlock<awb_pb_stat_t>> blocks = std::make_unique<PerParentBlock<awb_pb_stat_t>>();
    const std::unique_ptr<awb2_only_part_t> part = std::make_unique<awb2_only_part_t>();
    // Refers into part. A test that writes here changes what the next run() reads.
    awb2_common_data_t& common = part->common;
};

} // namespace awb::test
