// The debug control: lets a tool read an instance's values, override its gains and reload its tuning, through
// system properties.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "chroma_eq/types.h"
#include "dbaccessor/awb_db_DBHandle.h"

namespace awb {

/// The values that a tool can read and override. A row of probabilities has an index for each light.
enum awb_debug_index_t : int32_t {
    AWB_DEBUG_AWB_GAIN_R = 1,
    AWB_DEBUG_AWB_GAIN_G = 2,
    AWB_DEBUG_AWB_GAIN_B = 3,
    AWB_DEBUG_LIGHT_PROB = 4,
    AWB_DEBUG_LIGHT_PROB0 = 12,
    AWB_DEBUG_LIGHT_PROB1 = 20,
    AWB_DEBUG_LIGHT_PROB2 = 28,
    AWB_DEBUG_GAIN_OPTION = 36,
    AWB_DEBUG_GAIN_R = 37,
    AWB_DEBUG_GAIN_G = 38,
    AWB_DEBUG_GAIN_B = 39,
    AWB_DEBUG_INDEX_NUM
};

// Those with a result answer E_LIBAWB_NULL_POINTER when the sensor has no instance.

/// Takes the instance's printers, hooks and database handle, and forgets all values.
awb_result_t awb_debug_control_set_config(uint32_t sensor_index);

/// Opens the channel to the tool, if its property is set now.
awb_result_t awb_debug_control_init(uint32_t sensor_index);

/// Null before the handle is released.
awb_result_t awb_debug_control_set_db_handle(uint32_t sensor_index, awb_db_DBHandle* handle);

/// Serves a waiting command. That may reload the tuning, so the caller holds no lock and no pointer to a module.
awb_result_t awb_debug_control_poll(uint32_t sensor_index);

/// Publishes a value for the tool to read.
awb_result_t awb_debug_control_set_value(uint32_t sensor_index, int32_t index, uint32_t value);

/// The tool's override, 0 when there is none.
uint32_t awb_debug_control_get_value(uint32_t sensor_index, int32_t index);

} // namespace awb
