/*
 * Keeps one handle for each sensor index in a list and takes it through its life, from creation
 * over tuning to the start of each estimate. Construction and initialisation both bring the handle
 * back to a fresh state, after which a tuning has to be put in force. The light-statistics event
 * then opens an estimate: it empties the block pass, reads the debug properties and settles
 * whether the assist is on. That decision lives in the handle's state, where the queries find it,
 * and a force mode from the properties overrides the tuning.
 */
#include "assists/color_sensor/color_sensor.h"

#include "assists/color_sensor/handle.h"
#include "runtime/properties.h"

namespace awb {
namespace {

// Initialised at compile time, so it is ready before any dynamic initialiser runs.
constinit HandleList<csast_handle_t> csast_handle_list;

// The setup is taken by value on purpose: csast_init passes the handle's own, which renewing the
// handle wipes. With a reference, the old setup would be gone before it could be put back.
void start_afresh(csast_handle_t& handle, uint32_t sensor_index, const ColorSensorSetup setup)
{
    renew(handle);
    handle.sensor_index = sensor_index;
    handle.setup = setup;
}

// A force mode beats the tuning in both directions. Otherwise the tuning's word is reduced to 0 or
// 1, so a 2 that put_tuning_in_force kept as 2 becomes 1 here.
void resolve_enable(csast_handle_t& handle)
{
    uint8_t& enable = handle.state.enable;
    if (handle.force_mode == kForceOff) {
        enable = 0;
        AWB_LOG(handle.log(), "[AWB_CS] Force disable CS! (%d) \n", enable);
    } else if (handle.force_mode == kForceOn) {
        enable = 1;
        AWB_LOG(handle.log(), "[AWB_CS] Force enable CS! (%d) \n", enable);
    } else {
        enable = handle.tuning.basic.enable != 0 ? 1 : 0;
    }
}

// Each field's present value is passed along as the fallback, so a log switch set by
// csast_construct stands where the property gives nothing.
void read_properties(csast_handle_t& handle)
{
    const awb_property_get_fn get = handle.setup.config.property_get;
    handle.log_switch = property_int(get, "vendor.debug.awb.cs.log.enable", handle.log_switch);
    handle.log_level = property_int(get, "vendor.debug.awb.cs.log.level", handle.log_level);
    handle.force_mode = property_int(get, "vendor.debug.awb.cs.mode", handle.force_mode);
}

/// The last step for both forms of the tuning, which is in the handle by now.
AssistResult put_tuning_in_force(csast_handle_t& handle, uint32_t revision, const csast_calib_t& calib)
{
    const awb_colorsensor_Param& tuning = handle.tuning;
    handle.calib = calib;
    const auto [low, middle, high] = tuning.front_ir;
    // Refused only when all four values are zero; a single one that differs, such as a high of 5,
    // is enough to pass.
    if (low == 0 && middle == 0 && high == 0 && tuning.basic.cs_ir_scaling_factor == 0) {
        AWB_LOG_AT(handle.log(), 1, "[%d][Error] Wrong IR configuration, IR descriptor should not be all zero \n",
                   handle.sensor_index);
        return AssistResult::kBadArgument;
    }
    // The enable word's low byte is kept as it stands: any value but 0 lets the assist run, but only 1 lets it
    // rate the lights (see p5_probabilities).
    handle.state.enable = static_cast<uint8_t>(tuning.basic.enable);
    AWB_LOG(handle.log(), "[AWBCS][%d] color sensor set parameter, enable:(%d)\n", handle.sensor_index,
            handle.state.enable);
    AWB_LOG(handle.log(), "[AWBCS][%d] color sensor set parameter, revision:(%d)\n", handle.sensor_index, revision);
    AWB_LOG(handle.log(), "[AWBCS][%d] color sensor set parameter, doublecs:(%d)\n", handle.sensor_index,
            tuning.doublecs);
    return AssistResult::kOk;
}

} // namespace

AssistResult csast_construct(uint32_t sensor_index, const csast_config_t& config)
{
    // Checked before the list is touched, so a bad index never creates a handle.
    if (sensor_index >= AWB_MAX_SENSORS)
        return AssistResult::kBadArgument;
    csast_handle_t* handle = csast_handle_list.find_or_create(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    start_afresh(*handle, sensor_index, {.config = config});
    // Has to follow start_afresh, which resets the log switch and puts the setup in place.
    if (handle->second_generation())
        handle->log_switch = config.logger.level;
    return AssistResult::kOk;
}

// The reference from csast_get_state points into the handle, so neither it nor a handle pointer
// may be used after this.
void csast_destroy(uint32_t sensor_index)
{
    csast_handle_list.erase(sensor_index);
}

csast_handle_t* csast_get_handle(uint32_t sensor_index)
{
    return csast_handle_list.find(sensor_index);
}

// The handle stays in the list with its index and setup. Since the rest is reset, a tuning set
// before this call is lost and must be given again.
AssistResult csast_init(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    start_afresh(*handle, sensor_index, handle->setup);
    return AssistResult::kOk;
}

// Drops only what was carried over from earlier readings. The handle, its tuning and the enable
// remain, so the assist can go on without being set up again.
AssistResult csast_uninit(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    handle->agreed_readings = {};
    for (SensorFindings& findings : handle->findings)
        findings.smoothed_cct = 0;
    return AssistResult::kOk;
}

AssistResult csast_set_nvram(uint32_t sensor_index, const awb_colorsensor_Param& tuning, const csast_calib_t& calib)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kBadArgument;
    // Must come first, as put_tuning_in_force reads the tuning from the handle.
    handle->tuning = tuning;
    return put_tuning_in_force(*handle, AWB_CS_NVRAM_REVISION, calib);
}

// NVRAM carries only the basic part. The rest, such as the double mode and the inverse sensor's
// weights, stays as the handle has it, so a full tuning should be set before this one if those are
// needed.
AssistResult csast_set_nvram(uint32_t sensor_index, const awb_nvram_color_sensor_t& block, const csast_calib_t& calib)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kBadArgument;
    // Only older revisions are turned away; an equal or newer one is accepted.
    if (block.revision < AWB_CS_NVRAM_REVISION) {
        // Every estimate takes the enable from the tuning again, so it must not stay there.
        handle->tuning.basic.enable = 0;
        AWB_LOG_AT(handle->log(), 1, "[%d][Error] Wrong revision, revision:(%d) \n", sensor_index, block.revision);
        return AssistResult::kBadArgument;
    }
    handle->tuning.basic = block.tuning;
    return put_tuning_in_force(*handle, block.revision, calib);
}

// Uses the force mode as last read; the properties themselves are read again only at the
// light-statistics event.
AssistResult csast_set_enable(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kBadArgument;
    resolve_enable(*handle);
    return AssistResult::kOk;
}

// Events that the assist does not act on still answer kOk.
AssistResult csast_notify(uint32_t sensor_index, uint32_t event)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    AWB_LOG(handle->log(), "[%d][AWB_CS] Event(%d) \n", sensor_index, event);
    if (event == kAssistEventUnknown) {
        AWB_LOG_ALWAYS(handle->log(), "[AWB_CS] Unknown event(%d) \n", event);
    } else if (event == kAssistEventLightStat) {
        // Clears the sums and the collected values of the previous estimate, which would otherwise
        // add up with the new ones. The properties must be read before the enable is resolved,
        // because they supply the force mode.
        renew(handle->pass);
        read_properties(*handle);
        resolve_enable(*handle);
    }
    return AssistResult::kOk;
}

bool csast_is_supported(uint32_t sensor_index)
{
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    return handle && handle->active();
}

bool csast_is_double_supported(uint32_t sensor_index)
{
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    return handle && handle->double_mode();
}

const ColorSensorState& csast_get_state(uint32_t sensor_index)
{
    // Static, so that the reference returned for a missing handle stays valid after the call. All
    // its members have their defaults.
    static constexpr ColorSensorState kIdle{};
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    return handle ? handle->state : kIdle;
}

} // namespace awb
