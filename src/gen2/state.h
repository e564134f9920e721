// The working block that only the second generation has.
#pragma once

#include <optional>

#include "chroma_eq/debug/gen2_frame.h"
#include "dbaccessor/groups.h"
#include "gen2/blackboard/common_data.h"
#include "gen2/estimate/exif_simulation.h"
#include "gen2/integrator/integrator.h"
#include "gen2/processors/gain_processor.h"
#include "gen2/processors/nonreliable_processor.h"
#include "gen2/processors/stat_processor.h"
#include "gen2/submodules/module_state.h"
#include "lut/debug_block.h"
#include "lut/lut_pool.h"
#include "preference/processor.h"

namespace awb {

/// Some 500 KB, and its members point at each other: keep it on the heap, where it was made.
struct awb2_only_part_t {
    /// The group in force. NVRAM cannot carry one, and without one an estimate leaves the targets as they are.
    std::optional<config::awb_groupnormal2_Param> normal2;

    SubModules modules;

    awb2_lut_pool_t lut_pool;
    awb2_common_data_t common;
    WeightMapState weight_map;

    // The processors in the order of an estimate, each with what it hands on.
    ObjectDetectors detectors;
    awb2_ig_state_t integrator;
    awb2_ig_exchange_t exchange;
    awb2_statpx_state_t statpx;
    PerPredictor<awb2_ig_result_t> predictions{};
    gain_px_state_t gainpx;
    gain_px_output_t fused;
    nrp_state_t nrp;
    awb_gain_t relative_temporal_gain{}; ///< the NRP's, divided by StatCal; 0 while it has none
    prefpx_state_t prefpx;
    prefpx_state_t hdr_prefpx; ///< HDR white balance sets it up and runs it

    awb2_dbg_scheduler_t scheduler_record{}; ///< waits here for the next backup
    awb2_dbg_info_t debug_block;
    awb2_dbg_info_desc_t debug_fields;
    ExifSimulation exif_simulation;
};

} // namespace awb
