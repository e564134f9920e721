/*
 * Computes a flash picture's gain in integer arithmetic. The light value picks a preference gain
 * from the host's table, which scales the gain of the flash alone; the product is then blended
 * with the preview gain by a percentage. The inputs and the result go to the debug record under
 * its own lock.
 */
#include "core/manual/flash_gain.h"

#include "runtime/interpolate.h"
#include "runtime/locks.h"

namespace awb {
namespace {

awb_gain_t preference_at(const awb_fwb_cal_input_t& in, int32_t light_value)
{
    constexpr int32_t kStep = 10;
    // Neighbouring table entries lie 10 light value units apart. Light value 37 falls between
    // entries 3 and 4, which stand for 30 and 40, and the gain is interpolated between them.
    const Bracket at = awb_bracket_uniform(light_value, AWB_FLASH_PREFERENCE_NUM - 1, kStep).value();
    return awb_interp_gain(light_value, at.lo * kStep, at.hi * kStep, in.preference[at.lo], in.preference[at.hi]);
}

awb_gain16_t narrowed(const awb_gain_t& gain)
{
    return {static_cast<uint16_t>(gain.r), static_cast<uint16_t>(gain.g), static_cast<uint16_t>(gain.b)};
}

void note_in_debug_info(awb_inst_t& inst, const awb_fwb_cal_input_t& in, const awb_gain_t& preference,
                        const awb_gain_t& result)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_DBG_INFO);
    awb_dbg_flash_t& record = inst.debug.info.flash;
    record.algorithm_version = fwb_get_alg_version();
    record.calibration_version = fwb_get_cal_version();
    record.pure_gain = narrowed(in.pure_flash_gain);
    record.preview_gain = narrowed(in.preview_flash_gain);
    record.preference_gain = narrowed(preference);
    record.pure_weight = static_cast<uint16_t>(in.pure_flash_weight);
    record.result_gain = narrowed(result);
}

} // namespace

awb_gain_t fwb_cal_result_gain(awb_inst_t& inst, const awb_fwb_cal_input_t& in)
{
    const auto weight = static_cast<int32_t>(in.pure_flash_weight);
    AWB_LOG(inst.log, "p_cal_data->pure_flash_weight= %d\n", weight);
    AWB_LOG(inst.log, "pureFlash Rgain=%d, Ggain=%d, Bgain=%d\n", AWB_RGB(in.pure_flash_gain));
    AWB_LOG(inst.log, "preview flash Rgain=%d, Ggain=%d, Bgain=%d\n", AWB_RGB(in.preview_flash_gain));

    const awb_gain_t preference = preference_at(in, inst.frame.light_value);
    // A preference of AWB_GAIN_UNIT leaves a channel as it is. Multiplying before dividing keeps
    // the fraction.
    const awb_gain_t pure = per_channel(in.pure_flash_gain, preference,
                                        [](int32_t gain, int32_t factor) { return gain * factor / AWB_GAIN_UNIT; });
    // The weight is a percentage from 0, preview alone, to 100, flash alone. With weight 25,
    // preview 800 and flash 400, the result is (800 * 75 + 400 * 25) / 100 = 700.
    const awb_gain_t result = per_channel(in.preview_flash_gain, pure, [=](int32_t of_preview, int32_t of_flash) {
        return (of_preview * (100 - weight) + of_flash * weight) / 100;
    });

    AWB_LOG(inst.log, "flash preference Rgain=%d, Ggain=%d, Bgain=%d\n", AWB_RGB(preference));
    AWB_LOG(inst.log, "[%s] pure awb gain after apply preference gain =%d, Ggain=%d, Bgain=%d\n", __func__,
            AWB_RGB(pure));
    AWB_LOG(inst.log, "[%s] flash result gain =%d, Ggain=%d, Bgain=%d\n", __func__, AWB_RGB(result));
    note_in_debug_info(inst, in, preference, result);
    return result;
}

} // namespace awb
