// An instance's end of the channel to the tool: its values, and the commands that it serves.
#pragma once

#include <array>
#include <cstdint>

#include "debug/debug_control.h"
#include "runtime/groundkit/autotest.h"
#include "runtime/log.h"

namespace awb {

struct awb_debug_control_cfg_t {
    Logger log;
    awb_db_DBHandle* db_handle = nullptr;
    awb_property_get_fn property_get = nullptr; ///< null: the system properties
    awb_property_set_fn property_set = nullptr; ///< null: the same, and each write is logged
};

/// The channel points back at its block, so a block that has been started stays where it is.
struct awb_debug_control_t {
    using Values = std::array<uint32_t, AWB_DEBUG_INDEX_NUM>;

    uint32_t sensor_index = 0;
    awb_debug_control_cfg_t config;
    share_autotest_t channel;
    Values current{};   ///< as the algorithm published them
    Values overrides{}; ///< as the tool set them
};

constexpr bool is_debug_index(int32_t index)
{
    return index >= 0 && index < AWB_DEBUG_INDEX_NUM;
}

/// Takes the configuration and forgets all values.
void debug_control_set_config(awb_debug_control_t& block, const awb_debug_control_cfg_t& config);

/// Starts the channel. It stays silent unless its "enable" property is 1 at this moment.
void debug_control_init(uint32_t sensor_index, awb_debug_control_t& block);

} // namespace awb
