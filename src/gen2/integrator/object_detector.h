// Object detectors: each marks the parent blocks of a range of colours and publishes their share and mean colour.
// The integrator runs those that its predictors need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/tuning/gen2/object_detectors.h"
#include "gen2/blackboard/common_data.h"

namespace awb {

/// A box as a run has worked it out. The bounds are truncated.
struct awb2_od_box_dbg_t {
    uint8_t enable;
    uint8_t reserved0;
    int16_t x_min;
    int16_t x_max;
    int16_t y_max;
    int16_t y_min;
    uint16_t reserved1;
    float p; ///< the inputs of its LUTs; 0 when their defaults were used
    float q;
};
AWB_ASSERT_SIZE(awb2_od_box_dbg_t, 20);

using DetectorBoxRecords = std::array<awb2_od_box_dbg_t, AWB2_OD_BOX_NUM>;

struct ObjectDetectors {
    awb_objectdetector_Param param{};
    std::array<DetectorBoxRecords, AWB2_OD_NUM> box_dbg{}; ///< of the detectors that ran in this estimate
};

/// What a detector reads and publishes into.
struct DetectorScene {
    awb2_common_data_t& common;
    const awb2_lut_pool_t& pool;
    const WeightMapState& weights;
};

void awb2_od_set_param(ObjectDetectors& detectors, const awb_objectdetector_Param& param);

/// Publishes the detector's properties and, unless `map` is null, writes how far each parent block belongs to the
/// object. A map in the cache is copied instead. A disabled detector does nothing.
void awb2_od_run_detector(ObjectDetectors& detectors, uint8_t detector, const DetectorScene& scene, PbMap* map);

/// Asks for the detector's map to be cached, unless it is. A full cache ignores that.
void awb2_od_register_slot(ObjectMapCache& cache, uint8_t detector, std::optional<uint8_t> owner);

/// Runs the detectors that have been asked for and have not run yet.
void fill_registered_slots(ObjectDetectors& detectors, const DetectorScene& scene);

/// Releases the filled slots of predictor `owner` and those without an owner.
void awb2_od_release_slots(ObjectMapCache& cache, uint8_t owner);
/// Empties the cache, as each estimate begins.
void release_all_slots(ObjectMapCache& cache);

} // namespace awb
