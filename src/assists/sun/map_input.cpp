// The arrival of a map, which is also what switches the assist on and off and steps its fade-out.
#include <utility>

#include "assists/sun/handle.h"
#include "instance/state/frame.h"
#include "runtime/trace.h"

namespace awb {
namespace {

// The number that this error line carries.
constexpr int kErrorBadMap = 3217;

/// The values are logged.
enum class Arrival : int32_t { kUsable = 0, kDisabled = 1, kNoMap = 5 };

// Moves the current enable into the previous one, which active() reads, and sorts the record.
// Being switched off is checked before the map, because a record without a map is normal then.
Arrival follow_enable(sa_handle_t& handle, const sa_map_input_t& input)
{
    const bool was_enabled = std::exchange(handle.previous_enable, handle.current_enable);
    if (!handle.current_enable) {
        AWB_LOG(handle.log(), "[AWBSA] feature disable \n");
        handle.support_code = SunSupport::kDisabled;
        // Only the frame that switches the assist off starts the fade. Later frames find the
        // effect already set, until step_fade_out ends it.
        if (was_enabled)
            handle.effective_state = SunEffect::kFading;
        return Arrival::kDisabled;
    }
    if (!was_enabled)
        AWB_LOG(handle.log(), "[AWBSA] feature enable (startup) \n");
    if (input.map)
        return Arrival::kUsable;
    AWB_LOG_ALWAYS(handle.log(), "[AWBSA] nullptr map \n");
    // A missing map stops the assist from acting on this frame but starts no fade.
    handle.support_code = SunSupport::kNoMap;
    return Arrival::kNoMap;
}

// Takes one step per record. The record that brings the strength to 0 does not end the fade; the
// next one finds it below 1 and clears the history. Without smoothing the first record does so.
void step_fade_out(sa_handle_t& handle)
{
    int32_t& strength = handle.history.strength;
    if (strength < 1 || !handle.smoothing()) {
        renew(handle.history);
        handle.effective_state = SunEffect::kNone;
        AWB_LOG(handle.log(), "[AWBSA][%d] fade-out and reset!! \n", handle.frame);
        return;
    }
    // The reference writes the step back into the history, where the next record goes on from it.
    strength = awb_interp_step_limited(handle.tuning().fade_speed, handle.tables.min_step, 0, 100, strength, 0);
    // at_strength() scales by the map's strength, so the faded value has to be copied there.
    handle.map.strength = strength;
    handle.map.terms.target = 0;
    AWB_LOG(handle.log(), "[AWBSA][%d] EffST(%d) Strength(%d = %d <-> %d) \n", handle.frame,
            static_cast<int>(handle.effective_state), strength, strength, 0);
}

// Runs before the alignment, so a map that is then turned down leaves no counts of the one before.
void forget_last_map(sa_handle_t& handle)
{
    handle.map = {};
    handle.pass.items = {};
    handle.pass.ref_whites = {};
    for (int32_t scene = 0; scene < SA_SCENE_NUM; ++scene) {
        for (int32_t item = 0; item < SA_SCENE_ITEM_NUM; ++item) {
            // Clearing the findings also wiped these weights. They depend on the light value,
            // which sa_set_map must therefore store first.
            handle.map.scenes[scene].items[item].lv_weight =
                lv_curve_at(handle.tables.scenes[scene].items[item].lv_weight, handle.lv);
        }
    }
}

// Takes the input by value because auto-align overwrites the sensor size in it.
SunSupport take_map(sa_handle_t& handle, sa_map_input_t input)
{
    forget_last_map(handle);
    // Here the map's sensor size is set to that of the statistics, whatever the sender gave.
    if (input.auto_align) {
        input.config.sensor_width = handle.fov.raw_width;
        input.config.sensor_height = handle.fov.raw_height;
        AWB_LOG(handle.log(), "[AWBSA][%s] auto align tg_size (%d, %d)\n", "sa_set_map", input.config.sensor_width,
                input.config.sensor_height);
    }
    // Kept even if the alignment fails, while the alignment itself then stays that of an earlier
    // map.
    handle.map_config = input.config;
    const std::optional<MapAlignment> alignment = align_fields_of_view(handle.log(), handle.fov, input);
    if (!alignment)
        return SunSupport::kMisaligned;
    handle.alignment = *alignment;

    const TraceSection section(handle.config.trace, "sa_info_accumulation");
    const SunSupport support = accumulate_map(handle, input);
    if (support != SunSupport::kActive)
        AWB_LOG_ALWAYS(handle.log(), "Not Support!! (%d)\n", kErrorBadMap);
    return support;
}

} // namespace

sa_map_input_t sa_make_map_input(const awb_sa_info_t& info, const SunFovState& fov)
{
    // A quarter turn swaps the map's sides: 64 columns by 48 rows of windows make a map 48 wide
    // and 64 high.
    const bool sideways = info.orientation == 90 || info.orientation == 270;
    const auto pixels = [](uint32_t value) { return static_cast<int32_t>(value); };
    // The windows may have changed since the map was posted.
    const bool covers_grid = info.map_size >= uint64_t{2} * fov.columns * fov.rows;
    // The map is dropped unless it has two bytes for each statistics window, so 64 by 48 windows
    // need 6144 bytes. An enabled assist then treats the record as one without a map.
    return {.frame = info.magic_number,
            .light_value = info.light_value,
            .map = covers_grid ? info.map : nullptr,
            .orientation = info.orientation,
            .config = {.sensor_width = pixels(info.sensor_width),
                       .sensor_height = pixels(info.sensor_height),
                       .crop_x = pixels(info.crop_x),
                       .crop_y = pixels(info.crop_y),
                       .crop_width = pixels(info.crop_width),
                       .crop_height = pixels(info.crop_height),
                       .map_width = sideways ? fov.rows : fov.columns,
                       .map_height = sideways ? fov.columns : fov.rows},
            .map_version = static_cast<uint8_t>(info.map_version),
            .auto_align = info.auto_align != 0};
}

// The order matters: the enable is settled first, the frame's values are stored next, and only
// then is the map read, as its counting and logging use them.
void sa_set_map(sa_handle_t& handle, const sa_map_input_t& input)
{
    AWB_LOG(handle.log(3), "[AWBSA][%s] +\n", __func__);
    resolve_enable(handle, handle.current_enable);
    handle.frame = input.frame;
    handle.lv = input.light_value;
    handle.algo_light_value = input.light_value + kAlgoLightValueOffset;
    handle.orientation = input.orientation;

    // Any record that cannot be used still steps a fade that is under way, so records must go on
    // arriving after the assist is switched off.
    if (const Arrival arrival = follow_enable(handle, input); arrival != Arrival::kUsable) {
        if (handle.fading())
            step_fade_out(handle);
        AWB_LOG(handle.log(), "[AWBSA][%s] ret_result = %d\n", __func__, static_cast<int>(arrival));
        return;
    }
    // Must be stored before anything asks active(), which depends on it.
    handle.support_code = take_map(handle, input);
    if (handle.support_code != SunSupport::kActive)
        return;
    const TraceSection section(handle.config.trace, "sa_info_misc");
    handle.state = SunLifeCycle::kRunning;
    // Comes last because it works from the class counts that take_map has just gathered.
    rate_strength(handle);
}

} // namespace awb
