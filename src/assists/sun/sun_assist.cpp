/*
 * Owns the handle of each sensor and governs its life, from creation and reset to switching off
 * and removal. The entry points reach a handle through three lookups that differ in what they let
 * through: whatever exists, what acts, or what acts or is still fading out. Switching off takes
 * effect in steps: the request is weighed against the forced mode and the stored tuning, and an
 * empty map then starts the fade. The handles sit in one list that takes no lock, and sa_init has
 * to follow construction, as it resets a handle and gives it its sensor index.
 */
#include "assists/sun/sun_assist.h"

#include "assists/sun/handle.h"

namespace awb {
namespace {

// constinit has the list ready before constructors of other static objects run. It starts with
// empty slots, and a handle is allocated when sa_construct first asks for it.
constinit HandleList<sa_handle_t> sa_handle_list;

} // namespace

sa_handle_t* find_sun_assist(uint32_t sensor_index)
{
    return sa_handle_list.find(sensor_index);
}

// Null stands both for a missing handle and for one that does not act; a caller that must tell
// them apart needs find_sun_assist.
sa_handle_t* active_sun_assist(uint32_t sensor_index)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    return handle && handle->active() ? handle : nullptr;
}

sa_handle_t* effective_sun_assist(uint32_t sensor_index)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    return handle && (handle->active() || handle->fading()) ? handle : nullptr;
}

AssistResult sa_construct(uint32_t sensor_index, const sa_config_t& config)
{
    sa_handle_t* handle = sa_handle_list.find_or_create(sensor_index);
    if (!handle)
        return AssistResult::kFailed;
    // Only the configuration is written here. The handle's own sensor index, which sa_uninit
    // compares, is set by sa_init.
    handle->config = config;
    return AssistResult::kOk;
}

void sa_destroy(uint32_t sensor_index)
{
    sa_handle_list.erase(sensor_index);
}

void sa_init(uint32_t sensor_index)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return;
    // What shall outlive the reset is copied by value, since references into the handle would read
    // the fresh object afterwards.
    const sa_config_t config = handle->config;
    const awb_aisanvram_Param nvram = handle->nvram;
    const int32_t force_mode = handle->switches.force_mode;
    // A load rebuilds these from the tuning, but leaves the limits of the grey points when its locus is out of order.
    const SunTables& tables = handle->tables;
    const auto grey_y_max = tables.grey_y_max;
    const auto ref_windows = tables.ref_windows;
    const bool has_ref_white = tables.has_ref_white;
    // Rebuilds the object at its own address, so the pointer in the list stays good. The scene
    // lists and cell weights fall back to their defaults and need sa_set_nvram to be filled again.
    renew(*handle);
    handle->sensor_index = sensor_index;
    handle->config = config;
    handle->nvram = nvram;
    handle->switches.force_mode = force_mode;
    handle->tables.grey_y_max = grey_y_max;
    handle->tables.ref_windows = ref_windows;
    handle->tables.has_ref_white = has_ref_white;
    handle->state = SunLifeCycle::kInitialised;
}

AssistResult sa_uninit(uint32_t sensor_index)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    // A mismatch is logged and answered with kOk, but nothing is cleared.
    if (handle->sensor_index != sensor_index) {
        AWB_LOG_ALWAYS(handle->log(), "Illegal uninit calling (%d) != (%d)\n", sensor_index, handle->sensor_index);
        return AssistResult::kOk;
    }
    // Empties the histories and scene lists, while the handle, its configuration and its tuning
    // record stay until sa_destroy.
    handle->history.maps = {};
    handle->history.scenes = {};
    handle->tables.scenes = {};
    handle->map.scenes = {};
    handle->pass.items = {};
    handle->state = SunLifeCycle::kUninitialised;
    return AssistResult::kOk;
}

// A forced mode overrides both the request and the stored enable word. Without one, both have to
// agree, so a refused tuning record keeps the assist off whatever the host asks.
void resolve_enable(sa_handle_t& handle, bool wanted)
{
    if (handle.switches.force_mode == kForceOff) {
        handle.current_enable = false;
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] Force disable SA! (%d) \n", handle.current_enable);
    } else if (handle.switches.force_mode == kForceOn) {
        handle.current_enable = true;
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] Force enable SA! (%d) \n", handle.current_enable);
    } else {
        handle.current_enable = wanted && handle.nvram.enable != 0;
    }
}

AssistResult sa_set_enable(uint32_t sensor_index, bool enable)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return AssistResult::kBadArgument;
    // Has to come first, as the check below compares the new state with the one at the last map.
    resolve_enable(*handle, enable);
    // No further map will come to start the fade-out.
    if (!handle->current_enable && handle->previous_enable)
        sa_set_map(*handle, {});
    AWB_LOG(handle->log(), "[AWBSA] Disable & setNullMap - InputEn:%d CurrEn:%d, SupportCode:%d\n", enable,
            handle->current_enable, static_cast<int>(handle->support_code));
    return AssistResult::kOk;
}

void switch_sun_assist(uint32_t sensor_index, bool enable, awb_sa_info_t& kept, const Logger& log)
{
    // Read before and after the call, because the outcome can differ from the request: under a
    // forced mode, asking for off may change nothing, and the waiting map must then stay.
    const bool was_enabled = sa_is_enabled(sensor_index);
    sa_set_enable(sensor_index, enable);
    const bool is_enabled = sa_is_enabled(sensor_index);
    if (was_enabled && !is_enabled)
        kept.is_new = 0;
    AWB_LOG(log, "[%d][SA_ENABLE] OrigSupCode:%d SupCode:%d bUpdate:%d \n", sensor_index, was_enabled, is_enabled,
            kept.is_new);
}

AssistResult sa_notify(uint32_t sensor_index, uint32_t event)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    AWB_LOG(handle->log(2), "[%d][AWBSA] Event(%d) \n", sensor_index, event);
    if (event == kAssistEventUnknown) {
        AWB_LOG_ALWAYS(handle->log(), "[AWBSA] Unknown event(%d) \n", event);
    } else if (event == kAssistEventLightStat) {
        // A new set of light statistics starts a new pass, so the block results and match sums of
        // the last one must go, or they would be counted twice. Other events change nothing and
        // still return kOk.
        renew(handle->pass);
        handle->match_count = 0;
        handle->match_weight_sum = 0;
        set_window_strengths(*handle);
    }
    return AssistResult::kOk;
}

bool sa_is_enabled(uint32_t sensor_index)
{
    return active_sun_assist(sensor_index) != nullptr;
}

SunAssistState sa_get_state(uint32_t sensor_index)
{
    const sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return {};
    return {.current_enable = handle->current_enable,
            .previous_enable = handle->previous_enable,
            .fading = handle->fading(),
            .scene_probability = handle->history.probabilities[0]};
}

} // namespace awb
