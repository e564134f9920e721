// Takes the statistics configuration and the AWB mode into an instance, and passes them on to those who keep a copy.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// E_LIBAWB_INVALID_PARAM, and no change, for a window count outside 0 to 128. Unless both sides of the sensor are
/// positive, they are derived from the windows.
awb_result_t set_awb_stat_config(awb_inst_t& inst, const awb_stat_config_t& config, int32_t sensor_width,
                                 int32_t sensor_height);

/// Overrides the parent-block grid until the next refresh. E_LIBAWB_INVALID_PARAM, and no change, for a grid that is
/// negative or beyond 32 x 24.
awb_result_t set_parent_grid(awb_inst_t& inst, const awb_pb_config_t& grid);

/// The grid that these window counts, 0 to 128, get by default.
awb_pb_config_t awb_pb_config_from_win(int32_t win_num_x, int32_t win_num_y);

void awb_set_mode(awb_inst_t& inst, uint32_t awb_mode);

} // namespace awb
