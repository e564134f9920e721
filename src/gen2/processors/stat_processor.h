// The statistics processor (StatPx): the grey world of the parent blocks, each weighted by five factors.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/gen2/processors.h"
#include "gen2/blackboard/common_data.h"
#include "gen2/integrator/exchange.h"
#include "gen2/processors/stat_debug.h"
#include "instance/parent_blocks.h"
#include "lut/debug_block.h"

namespace awb {

/// The factors of a parent block's weight, W0 to W4.
enum StatFactor { kPositionFactor, kBrightnessFactor, kAreaFactor, kObjectFactor, kExclusionFactor, kStatFactors };

/// The means are percentages, over the parent blocks whose position has any weight.
struct StatPxOutput {
    awb_gain_t gain = kUnityGain;
    awb_xy_t point{};
    float available_ratio = 0; ///< percent of those blocks that have any weight left
    std::array<float, kStatFactors> mean_factor{};
    float mean_weight = 0;
    float mean_object_factor_in_area = 0; ///< blocks outside the light area count as 0
};

struct StatPxConfig {
    GridSize grid;
    CalibrationPregains pregains{kUnityGain, kUnityGain, kUnityGain}; ///< for tools only
    awb_rotation_t rotation{};
    awb_statpx_Param param{};
    const awb2_lut_pool_t* pool = nullptr;
};

/// The weights of every parent block, which only a simulation records.
struct StatPxSimulation {
    std::array<SimulationMap, kStatFactors> factors;
    PerPredictor<SimulationMap> object_factors; ///< written by the integrator
    PerPredictor<SimulationMap> exclusion_factors;
};

struct awb2_statpx_state_t {
    uint32_t sensor_index = 0;
    StatPxConfig config;
    bool exclusion_enable = true;

    // Of the last run.
    uint16_t counted = 0;  ///< parent blocks whose position has any weight
    uint16_t rejected = 0; ///< those of them that another factor has ruled out
    StatPxOutput output;
    StatPxDebugArea debug{};
    StatPxSimulation simulation;
};

struct StatPxInput {
    int32_t light_value;
    const PerParentBlock<awb_pb_stat_t>& blocks;
    const awb2_common_data_t& common;
    awb2_ig_exchange_t& exchange; ///< gets each predictor's mean factors back
};

enum class StatPxStatus : uint32_t { kOk = 0, kNoGrid = 2, kDisabled = 4 };

/// Starts the processor over.
void awb2_statpx_allocate(awb2_statpx_state_t& state, uint32_t sensor_index);
/// Also forgets what a simulation has recorded.
void awb2_statpx_set_config(awb2_statpx_state_t& state, const StatPxConfig& config);

/// Leaves its result in `state.output`. That is a gain of 1.0 when it does not run or finds nothing to weigh.
StatPxStatus awb2_run_stat_processor(awb2_statpx_state_t& state, const StatPxInput& input);

/// Makes the output the valid properties of the statistics group.
void publish_stat_output(const StatPxOutput& output, awb2_prop_store_t& props);

/// The summary of the last run, and the outline of its light area.
void awb2_statpx_backup_dbg_info(const awb2_statpx_state_t& state, awb2_dbg_info_desc_t& fields);

inline const StatPxDebugArea& get_statpx_dbg_info(const awb2_statpx_state_t& state)
{
    return state.debug;
}

} // namespace awb
