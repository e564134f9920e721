// How an ISP gets from the long exposure's gain to the short one's. `node_span` is the stop node less the start node;
// a slope is the change for every 4096 levels of it, and 0 when it is 0.
#pragma once

#include <cstdint>

#include "chroma_eq/hdr_registers.h"
#include "runtime/gain.h"

namespace awb {

awb_slopes_t hdr_slopes(const awb_gain_t& le_gain, const awb_gain_t& se_gain, int32_t node_span);

/// The same for the matrices of ISP 8.0.
Matrix3 hdr_matrix_slopes(const Matrix3& le_matrix, const Matrix3& se_matrix, int32_t node_span);

/// The matrix that applies `se_gain` and then `se_norm_ccm`, the short exposure's colour matrix over the long one's.
Matrix3 hdr_se_matrix(const Matrix3& se_norm_ccm, const awb_gain_t& se_gain);

} // namespace awb
