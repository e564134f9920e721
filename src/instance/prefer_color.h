// The state of prefer colour 2.0, which the first generation and HDR white balance share.
#pragma once

#include "chroma_eq/queries.h"
#include "preference/prefer_grid.h"

namespace awb {

struct PreferColorState {
    PreferGridPlan plan; ///< changes with the tuning only
    awb_xy_t point{};    ///< of the last target before its preference
    AssistWeight assist;
    PreferGridResult result;
    awb_prefer_trace_t trace{};
};

/// Writes the point and the nodes of a result over the first entries of `trace`.
void record_prefer_trace(awb_prefer_trace_t& trace, awb_xy_t point, const PreferGridResult& result);

} // namespace awb
