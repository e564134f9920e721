// The property store in the debug block.
#pragma once

#include "gen2/integrator/object_detector.h"
#include "lut/debug_block.h"
#include "lut/prop_store.h"

namespace awb {

/// Lists all properties but the host's. Of the detectors it lists the most confident, with the boxes that they used.
void backup_properties(const awb2_prop_store_t& props, const ObjectDetectors& detectors, awb2_dbg_info_desc_t& fields);

} // namespace awb
