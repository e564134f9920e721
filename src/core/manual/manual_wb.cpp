/*
 * Runs white balance for a light that is chosen rather than estimated: a preset, a colour
 * temperature or a flash gain. The control calls turn a temperature or flash gain into a chroma
 * point and a gain in `inst.manual`. manual_stage_run works in steps led by `core_state`: the
 * input step gathers statistics, and the estimate step has the preset module turn them into the
 * target gain. In MWB mode the gain from the control calls serves there as the default, so it must
 * be set before the estimate.
 */
#include "core/manual/manual_wb.h"

#include <algorithm>

#include "core/manual/flash_weights.h"
#include "core/preset/preset.h"
#include "core/scheduler/scheduler.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

constexpr int32_t kLowestCct = 2000;
constexpr int32_t kHighestCct = 10000;

awb_result_t gather_statistics(awb_inst_t& inst, const awb_main_input_t& in)
{
    const Generation& generation = *inst.generation;
    // Without new statistics, the last ones will do.
    generation.set_awb_input(inst, in);
    // If the block statistics fail, the state stays here, so the estimate step is not reached
    // without them.
    inst.scheduler.core_state = AWB_CORE_STATE_PB_STAT;
    generation.update_frm_based_thr(inst);
    if (const awb_result_t result = generation.get_parent_blk_stat(inst); is_failure(result))
        return result;
    inst.scheduler.core_state = AWB_CORE_STATE_ESTIMATE;
    return AWB_OK;
}

/// The gain for a scene with nothing near the chosen light. A mode without one keeps the last.
void choose_default_gain(awb_inst_t& inst)
{
    const uint32_t mode = inst.frame.awb_mode;
    if (mode >= AWB_MODE_PRESET_FIRST && mode <= AWB_MODE_PRESET_LAST) {
        // The modes from the first preset to the last index the gain table directly: the third
        // preset mode takes entry 2.
        inst.preset.default_gain = inst.tuning.pwb.preset_gain[mode - AWB_MODE_PRESET_FIRST];
    } else if (mode == AWB_MODE_MWB) {
        inst.preset.default_gain = inst.manual.cct_gain;
        AWB_LOG(inst.log, "[MWB] get_dft_pwb_gain: Rgain = %d, Ggain = %d, Bgain = %d\n",
                AWB_RGB(inst.manual.cct_gain));
    }
}

/// The target that comes out as `gain` once the output steps have applied the module's calibration.
awb_gain_t without_output_cal(const awb_inst_t& inst, const awb_gain_t& gain)
{
    return awb_gain_div_norm(awb_gain_div_norm(gain, inst.calibration.pregain_h), inst.common.StatCal);
}

awb_result_t set_target(awb_inst_t& inst)
{
    inst.generation->get_light_stat(inst);
    inst.generation->calc_light_rot_xy(inst);
    // Has to precede pwb_ctrl, which is given `inst.preset` and finds the default gain there.
    choose_default_gain(inst);

    awb_gain_t gain{};
    // The preset module receives its own state and not the instance, so the log is handed over
    // with that state.
    inst.preset.log = inst.log;
    pwb_ctrl(inst.preset, PWB_CTRL_RUN, input_of(inst.light_stats), output_of(gain));
    // The second generation divides by the pregain as well as by the statistics calibration, the
    // first by the latter alone.
    inst.gains.target = inst.is_gen2() ? without_output_cal(inst, gain) : awb_gain_div_norm(gain, inst.common.StatCal);
    // No preference is applied on this path, so both targets are the same.
    inst.gains.target_no_pref = inst.gains.target;
    inst.frame.numbers_in_use = inst.frame.latest_numbers;

    if (inst.frame.awb_mode > AWB_MODE_MWB2)
        return E_LIBAWB_UNSUPPORT;
    inst.scheduler.core_state = AWB_CORE_STATE_DONE;
    return AWB_OK;
}

bool check_mwb_mode(const awb_inst_t& inst)
{
    // The control calls go by the mode the host has set, whereas choose_default_gain goes by the
    // mode of the frame.
    if (inst.host.awb_mode != AWB_MODE_MWB)
        AWB_LOG(inst.log, "[%d][MWB] Not MWB Mode, Cur Mode %d\n", inst.sensor_index, inst.host.awb_mode);
    return inst.host.awb_mode == AWB_MODE_MWB;
}

void log_segment(const awb_inst_t& inst, const CctSegment& segment)
{
    const auto& [low, high] = segment;
    const ManualState& manual = inst.manual;
    AWB_LOG(inst.log, "[MWB] Color Temp L CCT[%d] = %d  XrYr %d %d  Gain %4d %4d %4d\n", low.index, low.cct,
            low.point.x, low.point.y, AWB_RGB(low.gain));
    AWB_LOG(inst.log, "[MWB] Color Temp H CCT[%d] = %d  XrYr %d %d  Gain %4d %4d %4d\n", high.index, high.cct,
            high.point.x, high.point.y, AWB_RGB(high.gain));
    AWB_LOG(inst.log, "[MWB] Color Temp Cur temp = %d  XrYr %d %d  Gain %4d %4d %4d\n", manual.cct, manual.point.x,
            manual.point.y, AWB_RGB(manual.cct_gain));
    AWB_LOG(inst.log, "[MWB] Xr Yr      %d  %d \n", manual.point.x, manual.point.y);
}

void choose_temperature(awb_inst_t& inst, uint32_t cct)
{
    // The locus consists of six consecutive calibration gains, from the horizon lamp on, paired
    // with the tuned temperatures.
    const CctLocus locus{std::span(inst.tuning.calibrate.gain).subspan<AWB_LAMP_HORIZON, 6>(), inst.tuning.cct.cct,
                         inst.rotation()};
    ManualState& manual = inst.manual;
    // Clamping comes before the conversion to a signed number, so a request of 4000000000 becomes
    // 10000 and not a negative temperature.
    manual.cct = static_cast<int32_t>(std::clamp<uint32_t>(cct, kLowestCct, kHighestCct));
    manual.point = awb_cct_to_xy(manual.cct, locus, kHighestCct);
    manual.cct_gain = awb_xy_to_gain(manual.point, inst.rotation());
    inst.scheduler.cache.cct_changed = true;
    // Comes last because it also prints the point and gain that have just been stored.
    log_segment(inst, cct_segment(manual.cct, locus, kHighestCct));
}

void log_cct_gains(const awb_inst_t& inst)
{
    const awb_gain_t target = without_output_cal(inst, inst.manual.cct_gain);
    AWB_LOG(inst.log, "[MWB] CCT gain   %4d %4d %4d \n", AWB_RGB(inst.manual.cct_gain));
    AWB_LOG(inst.log, "[MWB] CCT target gain   %4d %4d %4d \n", AWB_RGB(target));
}

awb_box_t area_around(awb_xy_t point, awb_xy_t half_range)
{
    // The order is x_max, x_min, y_max, y_min. Point (100, -50) with half range (20, 10) gives
    // 120, 80, -40, -60.
    return {point.x + half_range.x, point.x - half_range.x, point.y + half_range.y, point.y - half_range.y};
}

awb_box_t held_within(const awb_box_t& area, const awb_box_t& bounds)
{
    // Each edge is clamped by itself, so an area wholly outside shrinks to the border: with x
    // bounds -200 to 300, the range 360 to 400 becomes 300 to 300.
    const auto x = [&](int32_t value) { return awb_clamp(value, bounds.x_min, bounds.x_max); };
    const auto y = [&](int32_t value) { return awb_clamp(value, bounds.y_min, bounds.y_max); };
    return {x(area.x_max), x(area.x_min), y(area.y_max), y(area.y_min)};
}

awb_xy_t flash_point(const awb_inst_t& inst, const awb_gain_t& host_gain)
{
    const awb_mwb_Param& tuning = inst.tuning.mwb;
    // 1 takes the forced gain from the tuning, 0 the host's. Another value is logged and yields
    // the origin.
    if (tuning.FlashGainForceEn != 0 && tuning.FlashGainForceEn != 1) {
        AWB_LOG(inst.log, "[MWB Flash] Incorrect FlashGainForceEn setting %d ", tuning.FlashGainForceEn);
        return {};
    }
    return awb_gain_to_xy(tuning.FlashGainForceEn == 1 ? tuning.forced_flash_gain : host_gain, inst.rotation());
}

awb_result_t choose_flash(awb_inst_t& inst, const awb_gain_t& gain)
{
    // Checked before anything is stored, so a refused gain leaves the earlier choice in force.
    if (!has_all_channels(gain)) {
        AWB_LOG_ALWAYS(inst.log, "[MWB Flash] Incorrect gain %d %d %d ", AWB_RGB(gain));
        return E_LIBAWB_INVALID_PARAM;
    }
    ManualState& manual = inst.manual;
    manual.point = flash_point(inst, gain);
    manual.half_range = inst.tuning.mwb.flash_half_range;
    // Unlike the area of a temperature, this one is not held within the reference area.
    manual.area = area_around(manual.point, manual.half_range);
    manual.cct_gain = gain;
    manual.flash = true;
    inst.scheduler.cache.cct_changed = true;
    AWB_LOG_AT(inst.log, 1, "[MWB_Flash] flash gain = %d %d %d\n", AWB_RGB(gain));
    AWB_LOG(inst.log, "[MWB_Flash] Flash XrYr %d %d  Window range %d %d\n", manual.point.x, manual.point.y,
            manual.half_range.x, manual.half_range.y);
    return AWB_OK;
}

} // namespace

awb_result_t manual_stage_run(awb_inst_t& inst, const awb_main_input_t& in)
{
    // The hook is optional; a generation without stage data to reset leaves it null.
    if (inst.generation->reset_stage_data)
        inst.generation->reset_stage_data(inst);
    // One call takes at most one step, so input and estimate need two calls. In other states
    // nothing is done and the result is AWB_OK.
    switch (inst.scheduler.core_state) {
    case AWB_CORE_STATE_INPUT:
        return gather_statistics(inst, in);
    case AWB_CORE_STATE_ESTIMATE:
        return set_target(inst);
    default:
        return AWB_OK;
    }
}

awb_result_t get_mwb_light_area(awb_inst_t& inst, uint32_t cct, awb_mwb_result_t& out)
{
    ManualState& manual = inst.manual;
    // Stands before the mode check, so even a refused call ends the use of flash weights.
    manual.flash_weights.valid = false;
    if (!check_mwb_mode(inst))
        return E_LIBAWB_INVALID_PARAM;

    choose_temperature(inst, cct);
    const awb_box_t& reference = inst.tuning.pwb.reference_area;
    manual.half_range = inst.tuning.mwb.half_range;
    manual.area = held_within(area_around(manual.point, manual.half_range), reference);

    // Whoever drags a temperature slider expects the picture to follow at once.
    const awb_gain_t target = without_output_cal(inst, manual.cct_gain);
    // Fills all output entries right away instead of waiting for manual_stage_run to reach a
    // target.
    inst.gains.output.fill(target);
    inst.gains.output_no_pref.fill(target);

    AWB_LOG(inst.log, "[MWB] Ref Area   %4d %4d %4d %4d\n", reference.x_max, reference.x_min, reference.y_max,
            reference.y_min);
    AWB_LOG(inst.log, "[MWB] MWB Area   %4d %4d %4d %4d\n", manual.area.x_max, manual.area.x_min, manual.area.y_max,
            manual.area.y_min);
    log_cct_gains(inst);
    // The host gets the gain with the calibration still in it, not `target`. After a refusal `out`
    // is left unwritten.
    out = {manual.area, manual.cct_gain};
    return AWB_OK;
}

awb_result_t set_mwb2_cct(awb_inst_t& inst, uint32_t cct)
{
    if (inst.host.awb_mode != AWB_MODE_MWB2) {
        AWB_LOG(inst.log, "[%d][MWB2_AWB] Not MWB2_AWB Mode, Cur Mode %d\n", inst.sensor_index, inst.host.awb_mode);
        return E_LIBAWB_INVALID_PARAM;
    }
    // Only the point, gain and half range are renewed. Unlike get_mwb_light_area, this leaves the
    // area and the output gains alone.
    choose_temperature(inst, cct);
    inst.manual.half_range = inst.tuning.mwb.half_range;
    log_cct_gains(inst);
    return AWB_OK;
}

awb_result_t get_flash_mwb_light_area(awb_inst_t& inst, const awb_flash_mwb_info_t& flash, awb_box_t& out)
{
    if (!check_mwb_mode(inst))
        return E_LIBAWB_INVALID_PARAM;
    // Without a table, the weights of an earlier call stay as they are.
    if (flash.has_table == 1)
        set_flash_weights(inst, flash);
    const awb_result_t result = choose_flash(inst, flash.flash_gain);
    // Written even when the gain is refused; it then holds the area of the earlier choice.
    out = inst.manual.area;
    return result;
}

} // namespace awb
