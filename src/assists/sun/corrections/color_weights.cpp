// How much of the sky and of each extra colour a frame shows, and what the extra colours take from the lights'
// probabilities. Weights are percent.
#include <algorithm>
#include <utility>

#include "assists/sun/handle.h"

namespace awb {
namespace {

/// `Color` is the sky's tuning or an extra colour's.
template <typename Color>
void add_evidence(const sa_handle_t& handle, const Color& color, bool right_class, const SunBlockClass& block,
                  awb_xy_t point, int32_t luma, ColorEvidence& evidence)
{
    // A block outside the colour's box or luma range counts for nothing, not even for
    // any_class_count.
    if (!window_holds(color.box, point) || !within(bounds_of(color.luma), luma))
        return;
    // Counted before the class is checked, so comparing it with the block count shows how many
    // blocks had the right place and brightness but another class. It has no influence on the
    // weight.
    ++evidence.any_class_count;
    if (!right_class)
        return;
    evidence.blocks.add(point);
    evidence.weight_sum += handle.tables.cell_weight[block.object_class][block.confidence];
}

/// The weight that a colour earns by its area at this light value.
template <typename Color>
int32_t weigh_evidence(const sa_handle_t& handle, const Color& color, int32_t light_value, ColorEvidence& evidence)
{
    // Kept in the evidence because the log and the extra info report it as well.
    evidence.area_ratio = grid_share(evidence.blocks.count, handle.map.block_count);
    // The light value picks the strength: strength.high inside the lv range, strength.low outside
    // it, with a ramp between them. A negative lv_fade is taken as 0, so the ramp cannot have a
    // negative width.
    const awb_lv_trapezoid_t strength{.ramp = std::max<int32_t>(color.lv_fade, 0),
                                      .lv = bounds_of(color.lv),
                                      .outside = color.strength.low,
                                      .inside = color.strength.high};
    // The area share then decides how much of that strength the colour earns, starting from 0, so
    // a colour that covers too little of the frame gets no weight even in the best light.
    return ramp_at(evidence.area_ratio, bounds_of(color.area_ramp), {0, trapezoid_at(strength, light_value)});
}

// Takes one step of a fade-out from a stored weight toward 0. The result has to find its way back
// into the history, or the next frame would start from the same weight again.
int32_t faded(const sa_handle_t& handle, int32_t weight)
{
    if (weight <= 0)
        return 0;
    return awb_interp_step_limited(handle.tuning().fade_speed, handle.tables.min_step_percent, 0, 100, weight, 0);
}

void weigh_sky(sa_handle_t& handle, int32_t light_value)
{
    const sa_sky_def_t& sky = handle.tuning().sky;
    ColorEvidence& evidence = handle.pass.sky;
    TargetMemory& memory = handle.history.sky;
    const int32_t weight = weigh_evidence(handle, sky, light_value, evidence);
    // The counter has to take this frame's step before fade reads it, or the weight would lag a
    // frame behind the evidence.
    memory.frames.step(weight > 0, sky.ramp_frames, !handle.smoothing());
    const int32_t ramped = memory.frames.fade(weight, sky.ramp_frames);
    // The remembered weight already includes the map's strength. A fade-out starts from it and
    // therefore does not apply the strength a second time.
    handle.pass.sky_weight = memory.weight = handle.at_strength(ramped);
    AWB_LOG(handle.log(),
            "[AWBSA][%d] Sky Count(%d, %d), XY(%d, %d), Weight(%d), OrigWei(%d), Strength(%d), ClrCount(%d)\n",
            handle.frame, evidence.blocks.count, evidence.area_ratio, evidence.blocks.mean().x,
            evidence.blocks.mean().y, ramped, memory.weight, handle.map.strength, evidence.any_class_count);
}

void weigh_extra_color(sa_handle_t& handle, int32_t index, int32_t light_value)
{
    const sa_extra_color_t& color = handle.tuning().extra_colors[index];
    ExtraColorResult& result = handle.pass.colors[index];
    ColorMemory& memory = handle.history.colors[index];
    // Without blocks of the right class there is nothing to weigh, but the code below still runs,
    // so that the frame counter learns that the colour is absent.
    int32_t weight =
        result.evidence.blocks.count == 0 ? 0 : weigh_evidence(handle, color, light_value, result.evidence);
    // In this mode the weight also depends on the grey-point probability. sa_gp_predict must have
    // run before this for the present frame to count; if it found no grey blocks, the probability
    // is still that of an earlier frame.
    if (weight > 0 && color.mode == SA_EXTRA_COLOR_WITH_GREY_POINT)
        weight = ramp_at(handle.history.grey_probability, bounds_of(color.grey_point_ramp), {0, weight});

    // One counter serves both the gain and the lights, so it is stepped once a frame and then read
    // twice.
    FadeCounter& frames = memory.gain.frames;
    frames.step(weight > 0, color.ramp_frames, !handle.smoothing());
    // gain_scale is in 256ths: a weight of 50 with a scale of 128 gives 50 * 128 / 256 = 25. The
    // lights' weight below is not scaled.
    const int32_t for_gain = frames.fade(awb_shift_round(weight * color.gain_scale, 8), color.ramp_frames);
    const int32_t for_lights = frames.fade(weight, color.ramp_frames);
    result.gain_weight = memory.gain.weight = handle.at_strength(for_gain);
    result.p2_weight = memory.p2_weight = handle.at_strength(for_lights);
    // Equal to the p2 weight here but remembered apart, since in a fade-out each goes on from what
    // its own step last stored.
    result.daylight_weight = memory.daylight_weight = result.p2_weight;
    AWB_LOG(handle.log(),
            "[AWBSA][%d] Extra(%d), Weight(Gain,P2,DL)=(%d, %d, %d), OrigWei(%d, %d, %d), strength(%d), wei(%d), "
            "count(%d, %d), LV(%d), conf(%d) \n",
            handle.frame, index, result.gain_weight, result.p2_weight, result.daylight_weight, for_gain, for_lights,
            for_lights, handle.map.strength, weight, result.evidence.blocks.count, result.evidence.area_ratio,
            light_value, frames.value());
}

/// The steps that use a weight write it back to the memory.
void fade_extra_color(sa_handle_t& handle, int32_t index)
{
    ExtraColorResult& result = handle.pass.colors[index];
    // The memory is only read here. cut_by_extra_colors and apply_extra_color store the faded
    // weights when they use them.
    const ColorMemory& memory = handle.history.colors[index];
    result.gain_weight = faded(handle, memory.gain.weight);
    result.p2_weight = faded(handle, memory.p2_weight);
    result.daylight_weight = faded(handle, memory.daylight_weight);
    AWB_LOG(handle.log(), "[AWBSA][Fadeout] Extra(%d) TempoInfoModeWei(%d, %d, %d) \n", index, memory.gain.weight,
            memory.p2_weight, memory.daylight_weight);
}

/// What an extra colour takes from a probability of one light.
struct ProbabilityCut {
    int32_t color = 0;
    int32_t weight = 0; ///< the colour's, in percent
    int32_t factor = 0; ///< the light's, 256 = the whole weight
    // The weight times the factor in 256ths, rounded: a weight of 60 with a factor of 128 gives
    // 30.
    int32_t percent = 0;
};

/// Calls `apply` with the cut of each extra colour that takes from the probability that `Factor` names, and keeps the
/// colour's weight for a fade-out. `Weight` and `Kept` are where the pass and the history hold that weight.
template <auto Factor, auto Weight, auto Kept, typename Apply>
void cut_by_extra_colors(sa_handle_t* handle, int32_t light, Apply apply)
{
    // The handle is tested here so that callers can pass on a null one; no cut is made then and
    // their probability stays as it came.
    for (int32_t i = 0; handle && i < SA_EXTRA_COLOR_NUM; ++i) {
        const sa_extra_color_t& color = handle->tuning().extra_colors[i];
        // The light is used as an index as it comes, so it must be a valid one for light_factors.
        const int32_t factor = color.light_factors[light].*Factor;
        const int32_t weight = handle->pass.colors[i].*Weight;
        if (color.mode == SA_EXTRA_COLOR_OFF || factor == 0 || weight == 0)
            continue;
        // What is stored is the weight of the pass, not the cut. Calls for several lights in one
        // frame store the same value again, so a fade-out advances by one step a frame and not by
        // one a light.
        handle->history.colors[i].*Kept = weight;
        apply(ProbabilityCut{i, weight, factor, awb_shift_round(weight * factor, 8)});
    }
}

} // namespace

void sa_acc_block_color(uint32_t sensor_index, int32_t column, int32_t row, awb_xy_t point, int32_t luma)
{
    sa_handle_t* handle = active_sun_assist(sensor_index);
    if (!handle || !in_block_grid(column, row))
        return;
    // The class is read from the handle, so the block must have been classified before its colour
    // is added.
    const SunBlockClass& block = handle->block_classes[row][column];
    if (const sa_sky_def_t& sky = handle->tuning().sky; sky.enable != 0)
        add_evidence(*handle, sky, block.object_class == SA_CLASS_SKY, block, point, luma, handle->pass.sky);
    for (int32_t i = 0; i < SA_EXTRA_COLOR_NUM; ++i) {
        const sa_extra_color_t& color = handle->tuning().extra_colors[i];
        // An empty class mask can match no class, so such a colour gathers no evidence at all, not
        // even for any_class_count.
        if (color.mode != SA_EXTRA_COLOR_OFF && (color.class_mask[0] | color.class_mask[1]) != 0) {
            add_evidence(*handle, color, takes_class(color.class_mask, block.object_class), block, point, luma,
                         handle->pass.colors[i].evidence);
        }
    }
}

void sa_cal_sky_weight(uint32_t sensor_index, int32_t light_value)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    if (!handle || handle->tuning().sky.enable == 0)
        return;
    // A fade-out looks only at the remembered weight and ignores the evidence of the frame.
    // apply_sky stores the faded weight for the next step.
    if (handle->fading())
        handle->pass.sky_weight = faded(*handle, handle->history.sky.weight);
    else
        weigh_sky(*handle, light_value);
}

void sa_cal_extra_color_weight(uint32_t sensor_index, int32_t light_value)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    // Colours that are off are not skipped here; the steps that use the weights test the mode
    // themselves.
    for (int32_t i = 0; handle && i < SA_EXTRA_COLOR_NUM; ++i) {
        if (handle->fading())
            fade_extra_color(*handle, i);
        else
            weigh_extra_color(*handle, i, light_value);
    }
}

int32_t sa_adjust_p2(uint32_t sensor_index, int32_t light, int32_t p2)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    cut_by_extra_colors<&sa_light_factors_t::p2, &ExtraColorResult::p2_weight, &ColorMemory::p2_weight>(
        handle, light, [&](const ProbabilityCut& cut) {
            // The cuts compound, each taking its share of what the one before left: a p2 of 80
            // with cuts of 50 and 25 percent becomes 40 and then 30. The clamp holds the result at
            // 0 if a cut exceeds 100 percent. The exchange keeps the earlier value for the log.
            const int32_t before = std::exchange(p2, std::clamp(percent_of(p2, 100 - cut.percent), 0, 100));
            AWB_LOG(handle->log(),
                    "[AWBSA][%d] Extra(%d), Light(%d), P2_Wei(%d = %d x %d), P2(%d), OrigP2(%d), TmpP2Wei(%d)\n",
                    handle->frame, cut.color, light, cut.percent, cut.weight, cut.factor, p2, before, cut.weight);
        });
    return p2;
}

int32_t sa_adjust_day_prob_extra(uint32_t sensor_index, int32_t light, int32_t day_prob)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    cut_by_extra_colors<&sa_light_factors_t::daylight, &ExtraColorResult::daylight_weight,
                        &ColorMemory::daylight_weight>(handle, light, [&](const ProbabilityCut& cut) {
        // Compounds like the cuts of p2 but without a clamp, so the result stays on whatever scale
        // the caller's probability has.
        day_prob = percent_of(day_prob, 100 - cut.percent);
        AWB_LOG(handle->log(), "[AWBSA][%d] Extra(%d), Light(%d), DL_Wei(%d = %d x %d), DayProb(%d) \n", handle->frame,
                cut.color, light, cut.percent, cut.weight, cut.factor, day_prob);
    });
    return day_prob;
}

} // namespace awb
