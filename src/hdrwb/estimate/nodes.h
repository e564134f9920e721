// Where the bright part of the scene begins and ends, from the exposure histograms.
#pragma once

#include <cstdint>
#include <span>

#include "hdrwb/handle.h"

namespace awb {

using Histogram = std::span<const uint32_t, AWB_HISTOGRAM_BINS>;

/// The level of the brightest `per_mille` of the pixels, drawn toward where their mean falls off fastest.
int32_t hdrwb_hist_top_level(int32_t per_mille, Histogram histogram);

/// These set the start and the stop node. Without a histogram buffer they do nothing.
void hdrwb_get_global_turning_point(hdrwb_handle_t& handle);
void hdrwb_search_se_stop_point(hdrwb_handle_t& handle);

/// The smaller of two ratios in percent as a light value, 10 to the stop, from 0 to 80.
int32_t hdrwb_get_se_lv_offset(uint32_t hdr_ratio, uint32_t aaho_ratio);

} // namespace awb
