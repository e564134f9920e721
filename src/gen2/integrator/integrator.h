// The integrator: runs the 36 gain predictors ("IGs"). Before the statistics processor they take weight from objects
// and from ranges of colour; after it they predict gains.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gen2/integrator/confidence_graph.h"
#include "gen2/integrator/dependency_graph.h"
#include "gen2/integrator/exchange.h"
#include "gen2/integrator/object_detector.h"
#include "instance/parent_blocks.h"
#include "lut/debug_block.h"

namespace awb {

/// What a predictor did in this estimate. Tools read it as it is. Properties that were not valid show as 0.
struct awb2_ig_run_t {
    ConfidenceRecord pre; ///< for its object weighting and its exclusion
    ConfidenceRecord post;

    struct Gain {
        float confidence;
        uint8_t source;
        awb2_prop_id_t prop_x;
        awb2_prop_id_t prop_y;
        float r;
        float b;
        float x;
        float y;
    } gain;

    struct Object {
        float weight;
        std::array<uint8_t, AWB2_IG_SOURCE_NUM> sources; ///< 0 where there is none
    } object;

    struct Exclusion {
        float strength;
        awb2_ig_graph_dbg_t x_scale;
        awb2_ig_graph_dbg_t y_scale;
        awb2_prop_id_t prop_yr;
        awb2_prop_id_t prop_xr;
        float yr;
        float xr;
    } exclusion;
};
AWB_ASSERT_SIZE(awb2_ig_run_t, 752);
AWB_ASSERT_OFFSET(awb2_ig_run_t, gain.r, 364);
AWB_ASSERT_OFFSET(awb2_ig_run_t, exclusion, 392);

/// What a predictor remembers, also across a tuning load.
struct awb2_ig_hist_t {
    awb2_ig_conf_state_t pre;
    awb2_ig_conf_state_t post;
    bool gain_valid = false;
    float r = 0;
    float b = 0;
};

struct awb2_ig_state_t {
    awb_integrator_Param param{};
    PerPredictor<awb2_ig_run_t> run{};
    PerPredictor<float> group_sum{}; ///< the predictors' final weights by debug group, as of the last backup
    PerPredictor<awb2_ig_hist_t> hist{};
    DependencyGraph graph;
};

/// Also works out the order in which the predictors run.
void awb2_ig_set_param(awb2_ig_state_t& state, const awb_integrator_Param& param);

/// Gives each excluding predictor its own copy of its table. Call it on a fresh pool, and bind the pool afterwards.
void awb2_ig_copy_exclusion_tables(const awb2_ig_state_t& state, awb2_ig_exchange_t& exchange, awb2_lut_pool_t& pool);

/// What the run before the statistics works on.
struct PreStatFrame {
    ObjectDetectors& detectors;
    awb2_common_data_t& common;
    awb2_lut_pool_t& pool;
    const WeightMapState& weights;
    const PerParentBlock<awb_pb_stat_t>& blocks;
    GridSize grid;
    uint32_t speed_mode;
    PerPredictor<SimulationMap>& simulated_keep_maps;
};

/// Runs the detectors that any predictor needs, and leaves the keep map and the exclusions in `exchange`.
void run_integrator_controller_pre_stat(awb2_ig_state_t& state, const PreStatFrame& frame,
                                        awb2_ig_exchange_t& exchange);

/// A predictor that is off or has no confidence gets confidence 0, and its gain stays what it was.
void run_integrator_controller_post_stat(awb2_ig_state_t& state, const awb2_prop_store_t& props,
                                         const awb2_lut_pool_t& pool, uint32_t speed_mode,
                                         PerPredictor<awb2_ig_result_t>& results);

/// Logs the estimate's runs and lists them in the debug block. `weights` are the gain processor's.
void awb2_ig_backup_dbg_info(awb2_ig_state_t& state, const PerPredictor<float>& weights, awb2_dbg_info_desc_t& fields);

} // namespace awb
