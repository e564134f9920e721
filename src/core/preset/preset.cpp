/*
 * Computes a white balance gain for a preset from two light slots of the statistics, the neutral
 * area and a reference. pwb_ctrl is the way in: one command stores the rotation and the neutral
 * area, and the other runs the estimate with them, so the information has to be set first. The
 * more neutral blocks there are, the more their own colour counts; with few blocks the result
 * falls back toward the default gain.
 */
#include "core/preset/preset.h"

#include "runtime/chroma.h"

namespace awb {
namespace {

/// The gain of the point of the neutral area that lies nearest to the mean of the reference blocks.
awb_gain_t nearest_neutral_gain(const LightStat& reference, const PresetInfo& info)
{
    const Rgb mean{awb_div_round(reference.sum.r, reference.block_count),
                   awb_div_round(reference.sum.g, reference.block_count),
                   awb_div_round(reference.sum.b, reference.block_count)};
    const awb_xy_t point = awb_rgb_to_xy_norm(mean, info.rotation);
    const awb_box_t& area = info.neutral_area;
    // Clamping each axis on its own gives the nearest point of an upright box, and a point inside
    // stays where it is. With x from -50 to 80, an x of 120 becomes 80 while a y within its range
    // is kept. The point must have the same rotation as the box.
    return awb_xy_to_gain({awb_clamp(point.x, area.x_min, area.x_max), awb_clamp(point.y, area.y_min, area.y_max)},
                          info.rotation);
}

awb_gain_t blend(const pwb_ctx_t& preset, int32_t neutral_count, int32_t total_count, int32_t enough)
{
    if (neutral_count >= enough)
        return preset.neutral_gain;
    // The first blend weighs neutral against reference, the second weighs both against the
    // default. With `enough` at 100, 30 neutral blocks of 60 in total mix the two evenly, and the
    // result lies 60% of the way from the default to that mix.
    const awb_gain_t seen =
        awb_interp_gain(neutral_count, 0, std::min(total_count, enough), preset.reference_gain, preset.neutral_gain);
    // The total can exceed `enough` here, when reference blocks make up the rest.
    return awb_interp_gain(total_count, 0, enough, preset.default_gain, seen);
}

awb_gain_t run(pwb_ctx_t& preset, const LightStatistics& statistics)
{
    const LightStat& neutral = statistics.lights[kNeutralSlot];
    const LightStat& reference = statistics.lights[kReferenceSlot];
    const int32_t total_count = neutral.pb_count + reference.pb_count;
    const int32_t enough = statistics.thresholds.reliable;

    // Without neutral blocks the gain of an earlier run remains, but blend then gives it no
    // weight.
    if (neutral.pb_count > 0)
        preset.neutral_gain = awb_rgb_to_gain(neutral.sum);
    // With enough neutral blocks blend never reads the reference gain, so the work is skipped.
    // Without reference blocks the old one remains and gets no weight, as neutral and total counts
    // are equal.
    if (neutral.pb_count < enough && reference.pb_count > 0)
        preset.reference_gain = nearest_neutral_gain(reference, preset.info);
    const awb_gain_t target = blend(preset, neutral.pb_count, total_count, enough);

    AWB_LOG(preset.log,
            "[PWB] Neu %d  Ref %d  PB %d  NonNeutralBlkThr  %d  Def  %d %d %d  Neu %d %d %d  Ref %d %d %d  "
            "Target %d %d %d",
            neutral.pb_count, reference.pb_count, total_count, enough, preset.default_gain.r, preset.default_gain.g,
            preset.default_gain.b, preset.neutral_gain.r, preset.neutral_gain.g, preset.neutral_gain.b,
            preset.reference_gain.r, preset.reference_gain.g, preset.reference_gain.b, target.r, target.g, target.b);
    return target;
}

template <typename Record>
bool accepts(const pwb_ctx_t& preset, uint32_t id, ControlInput in)
{
    // Has to pass before pwb_ctrl reads the input as a Record, since the input carries only a size
    // to tell its type.
    if (kExactly<Record>.accepts(in))
        return true;
    AWB_LOG_ALWAYS(preset.log, "[%d]pwb ctrl(%d) - nullptr or size mismatch (%d, %d)\n", preset.sensor_index, id,
                   in.size, static_cast<int>(sizeof(Record)));
    return false;
}

} // namespace

void pwb_construct(pwb_ctx_t& preset, const Logger& log)
{
    preset.log = log;
}

void pwb_init(uint32_t sensor_index, pwb_ctx_t& preset)
{
    // Everything but the sensor index and the logger returns to its default. The logger must
    // therefore be set by pwb_construct beforehand, while the half range and the preset
    // information have to be set afterwards or they are lost.
    preset = {.sensor_index = sensor_index, .log = preset.log};
}

void pwb_set_nvram(pwb_ctx_t& preset, awb_xy_t mwb_half_range)
{
    preset.mwb_half_range = mwb_half_range;
}

void pwb_notify(const pwb_ctx_t& preset, uint32_t event)
{
    if (event == 0)
        AWB_LOG_ALWAYS(preset.log, "[%d][PWB] Unknown event(%d) \n", preset.sensor_index, event);
}

PresetInfo preset_info(const awb_stat_config_t& config)
{
    const awb_light_bounds_t& bounds = config.light_bounds;
    // Copies only the neutral slot's bounds, together with the rotation that they are expressed
    // in.
    return {config.rotation,
            {.x_max = bounds.x_max[kNeutralSlot],
             .x_min = bounds.x_min[kNeutralSlot],
             .y_max = bounds.y_max[kNeutralSlot],
             .y_min = bounds.y_min[kNeutralSlot]}};
}

pwb_status_t pwb_ctrl(pwb_ctx_t& preset, uint32_t id, ControlInput in, ControlOutput out)
{
    if (id == PWB_CTRL_SET_INFO) {
        if (!accepts<PresetInfo>(preset, id, in))
            return PWB_BAD_RECORD;
        preset.info = in.as<PresetInfo>();
    } else if (id == PWB_CTRL_RUN) {
        if (!accepts<LightStatistics>(preset, id, in))
            return PWB_BAD_RECORD;
        out.write(run(preset, in.as<LightStatistics>()));
    }
    // An id that matches neither command also ends here, with `out` not written.
    return PWB_OK;
}

} // namespace awb
