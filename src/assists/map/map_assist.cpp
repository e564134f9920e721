/*
 * Keeps one handle per sensor in a list and manages its life, its tuning and the plain queries
 * about it. Construct must come first, since the setters and getters only look a handle up and do
 * nothing, or return an empty value, when there is none. Init resets the handle but carries the
 * configuration and the tuning over, so the calibration and the grid have to be set after it.
 * Construct, destroy, init and the tuning setter change the handle under AWB_MUTEX_AIMA; the grid
 * setter and the getters take no lock.
 */
#include "assists/map/map_assist.h"

#include <algorithm>

#include "assists/map/handle.h"
#include "runtime/locks.h"
#include "runtime/properties.h"

namespace awb {
namespace {

// Initialised at compile time, so it is ready before any constructor of another static object
// runs.
constinit HandleList<moonast_handle_t> moonast_handle_list;

// Returns false when there is no usable tuning. A null pointer leaves the handle's earlier tuning
// in place, while a zero key replaces it with none.
bool ma_decode_nvram(moonast_handle_t& handle, const awb_aimanvram_Param* stored)
{
    if (!stored) {
        AWB_LOG(handle.log(), "[%d][%s] a_pin_nvram is null\n", handle.sensor_index, __func__);
        return false;
    }
    awb_aimanvram_Param& nvram = handle.nvram;
    nvram.header = stored->header;
    nvram.nvram_enable = stored->nvram_enable;
    if (stored->time_key == 0) {
        // support_code_of reads a zero key as kNoTuning, and version 0 is below each version that
        // a feature asks for.
        nvram.time_key = 0;
        nvram.data.version = 0;
        AWB_LOG(handle.log(), "[%d][%s] time_key = 0\n", handle.sensor_index, __func__);
        return false;
    }
    // Marks the handle's copy as plain, since the data is unscrambled on the next line. The key
    // also has to differ from 0, which would mean no tuning.
    nvram.time_key = NVRAM_KEY_PLAIN;
    nvram.data = unscrambled(stored->time_key, stored->data);
    AWB_LOG(handle.log(), "[%d][%s] ma basic info = %d %d %d %d\n", handle.sensor_index, __func__, nvram.header,
            nvram.nvram_enable, nvram.data.version, nvram.data.model_id);
    return true;
}

} // namespace

void moonast_construct(uint32_t sensor_index, const moonast_config_t& config)
{
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    // A second call keeps the existing handle with its state and its first configuration.
    if (moonast_handle_list.find(sensor_index))
        return;
    if (moonast_handle_t* handle = moonast_handle_list.find_or_create(sensor_index)) {
        handle->sensor_index = sensor_index;
        // The log level stays 0 until moonast_init reads the assist's own property.
        handle->config = {config.logger.at(0), config.property_get};
    }
}

void moonast_destroy(uint32_t sensor_index)
{
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    // Pointers from moonast_get_handle and moonast_get_debug end here.
    moonast_handle_list.erase(sensor_index);
}

moonast_handle_t* moonast_get_handle(uint32_t sensor_index)
{
    return moonast_handle_list.find(sensor_index);
}

moonast_handle_t* active_map_assist(uint32_t sensor_index)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle && handle->active() ? handle : nullptr;
}

void moonast_init(uint32_t sensor_index)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return;
    moonast_config_t config = handle->config;
    const int32_t type = property_int(config.property_get, "vendor.debug.aiawb.ga.type");
    config.logger.level = property_int(config.property_get, "vendor.debug.aiawb.ga.log.enable");
    // Copied out before renew, which would wipe it; it is put back below.
    const awb_aimanvram_Param nvram = handle->nvram;

    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    renew(*handle);
    handle->sensor_index = sensor_index;
    handle->config = config;
    handle->nvram = nvram;
    // A property of 0 keeps the default type, kBlocks.
    if (type != 0)
        handle->ma_type = static_cast<MapAssistType>(type);
}

void moonast_set_nvram(uint32_t sensor_index, const moonast_calib_t& calib, const awb_aimanvram_Param* nvram)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return;
    // A map that is being posted reads both.
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    // Replaced even if the tuning then fails to decode. A map posted earlier keeps the point and
    // light found with the old calibration until the next post.
    handle->calib = calib;
    if (!ma_decode_nvram(*handle, nvram))
        AWB_LOG_ALWAYS(handle->log(), "[%d][%s] Error decode moonast nvram\n", sensor_index, __func__);
    AWB_LOG(handle->log(), "[%s] ma_type:%d\n", __func__, static_cast<int>(handle->ma_type));
}

void moonast_set_pb_config(uint32_t sensor_index, int32_t columns, int32_t rows)
{
    if (moonast_handle_t* handle = moonast_get_handle(sensor_index)) {
        // The block arrays have a fixed size and row stride, so a larger grid would index past
        // them. A negative size becomes 0, and for_each_block then visits nothing.
        handle->columns = std::clamp<int32_t>(columns, 0, AWB_MA_GRID_WIDTH);
        handle->rows = std::clamp<int32_t>(rows, 0, AWB_MA_GRID_HEIGHT);
    }
}

bool moonast_is_enabled(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle && handle->input.ma_enable;
}

bool moonast_is_supported(uint32_t sensor_index)
{
    // Follows the stored support code, so it can still be false just after the host switches the
    // assist on.
    return active_map_assist(sensor_index) != nullptr;
}

MapAssistType moonast_get_type(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle ? handle->ma_type : MapAssistType::kNone;
}

awb_ma_config_t moonast_get_config(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle ? handle->tuning().config : awb_ma_config_t{};
}

moonast_nn_info_t moonast_get_nn_info(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle ? handle->nn_info : moonast_nn_info_t{};
}

MapSummary moonast_get_summary(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    return handle ? handle->summary : MapSummary{};
}

const awb_ma_debug_t* moonast_get_debug(uint32_t sensor_index)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    // Points into the handle rather than to a copy, so its contents change with the handle.
    return handle ? &handle->debug : nullptr;
}

} // namespace awb
