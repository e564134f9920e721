// Takes the statistics that the host delivers between frames. It may do so while another thread runs a frame.
#pragma once

#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// Parses raw statistics into a free buffer and makes it the latest. Without one, the frame is logged and dropped.
void set_statistic_info(awb_inst_t& inst, const awb_stat_info_t& info);

/// Keeps the host's own block statistics for the frames to come. E_LIBAWB_INVALID_PARAM, and no change, when one of
/// the two buffers is missing or too small.
awb_result_t set_hls_buffer(awb_inst_t& inst, const awb_hls_buf_info_t& info);

} // namespace awb
