// Reference whites: objects that are taken to be white, and the gain that makes them so.
#include "assists/sun/handle.h"

namespace awb {
namespace {

/// The id of the colours that move the gain.
constexpr uint8_t kGainMovingId = 1;

/// An area weight of 1.0 times a light-value weight of 100 %.
constexpr int32_t kFullWeight = 100 * kSunUnit;

// Null both when the assist does not act and when the tuning has no reference white. Callers take
// null as nothing to do: the gain passes through unchanged and a weight reads 0.
sa_handle_t* with_reference_whites(uint32_t sensor_index)
{
    sa_handle_t* handle = active_sun_assist(sensor_index);
    return handle && handle->tables.has_ref_white ? handle : nullptr;
}

// The block's class must be in the colour's mask in either case. What else decides depends on the
// colour's window: switched off, the block's light must be in the light mask; switched on, the
// light is not looked at and the block's chromaticity must lie in the box.
bool qualifies(const sa_ref_w_color_t& color, const sa_ref_w_window_t& window, const sa_block_rec_t& block,
               const SunBlockClass& block_class)
{
    if (color.id == 0 || !has_bit(color.class_mask, block_class.object_class))
        return false;
    if (window.enable == 0)
        return has_bit(color.light_mask, block.light);
    // The cell count is that of the block's commonest class, so a block of mixed objects can fail
    // here even though its class and point fit.
    return window_holds(window.box, block.point) && block_class.cells >= window.min_cells;
}

// The gain to pull toward: the measured one as it stands, or with red and blue scaled when the
// window is on.
awb_gain_t target_of(const ReferenceWhite& white, const sa_ref_w_window_t& window)
{
    if (window.enable == 0)
        return white.gain;
    // Tunings were made with this rounding term, which is a whole unit.
    const auto scaled = [](uint32_t factor, uint32_t gain) { return (factor * gain + AWB_GAIN_UNIT) >> 9; };
    // The shift by 9 makes a factor of 512 count as 1.0, so 640 raises red or blue by a quarter
    // before the rounding term. Green is left alone.
    return {scaled(window.gain_r, white.gain.r), white.gain.g, scaled(window.gain_b, white.gain.b)};
}

} // namespace

// Reads the block's class from the grid that the last map filled, so the map has to be taken
// before the blocks are added.
void add_to_reference_whites(sa_handle_t& handle, const sa_block_rec_t& block)
{
    if (!handle.tables.has_ref_white)
        return;
    const SunBlockClass& block_class = handle.block_classes[block.row][block.column];
    for (int32_t i = 0; i < SA_REF_W_COLOR_NUM; ++i) {
        // The loop goes on after a match, so one block can count toward several colours.
        if (!qualifies(handle.tuning().ref_w_colors[i], handle.tables.ref_windows[i], block, block_class))
            continue;
        ReferenceWhite& white = handle.pass.ref_whites[i];
        white.sum += block.sum;
        ++white.count;
    }
}

// Needs the finished block counts of the pass. With no blocks the earlier weights stay as they
// are.
void sa_cal_ref_w_color_weight(uint32_t sensor_index, int32_t block_count)
{
    sa_handle_t* handle = with_reference_whites(sensor_index);
    if (!handle || block_count == 0)
        return;
    for (int32_t i = 0; i < SA_REF_W_COLOR_NUM; ++i) {
        const sa_ref_w_color_t& color = handle->tuning().ref_w_colors[i];
        ReferenceWhite& white = handle->pass.ref_whites[i];
        if (color.id != 0)
            white.weight = curve_at(color.area_weight, grid_share(white.count, block_count));
    }
}

// The sums are brought to the calibrated scale before they become a gain. A colour without blocks
// keeps its old gain, which is why sa_apply_ref_w_color_gain also checks the count.
void sa_cal_ref_w_color_gain(uint32_t sensor_index, const awb_gain_t& stat_cal)
{
    sa_handle_t* handle = with_reference_whites(sensor_index);
    if (!handle)
        return;
    for (ReferenceWhite& white : handle->pass.ref_whites) {
        if (white.count != 0)
            white.gain = awb_rgb_to_gain(scale_sum_by_gain(white.sum, stat_cal));
    }
}

// Colours act in turn, each pulling on what the one before it left, so their order in the tuning
// matters. Weights and gains must have been worked out first.
awb_gain_t sa_apply_ref_w_color_gain(uint32_t sensor_index, int32_t algo_light_value, const awb_gain_t& gain)
{
    sa_handle_t* handle = with_reference_whites(sensor_index);
    if (!handle)
        return gain;
    awb_gain_t result = gain;
    for (int32_t i = 0; i < SA_REF_W_COLOR_NUM; ++i) {
        const sa_ref_w_color_t& color = handle->tuning().ref_w_colors[i];
        ReferenceWhite& white = handle->pass.ref_whites[i];
        // The area curve may give a weight to a colour that no block showed, and which so has no gain.
        if (color.id != kGainMovingId || white.weight == 0 || white.count == 0)
            continue;
        // An area weight of 512 and a light-value weight of 50 give 25600 out of 102400: a quarter
        // of the way to the target, and a stored weight of 256.
        const int32_t weight = white.weight * lv_curve_at(color.lv_weight, algo_light_value);
        // The stored weight now includes the light value. A second call without new area weights
        // would apply that factor twice.
        white.weight = awb_interp_linear(weight, 0, kFullWeight, 0, kSunUnit);
        result = awb_interp_gain(weight, 0, kFullWeight, result, target_of(white, handle->tables.ref_windows[i]));
    }
    return result;
}

// The weight in percent that the colours of this id give to one light, or 0 if none of them names
// it.
int32_t sa_get_ref_w_light_weight(uint32_t sensor_index, int32_t id, int32_t algo_light_value, int32_t light)
{
    const sa_handle_t* handle = with_reference_whites(sensor_index);
    if (!handle)
        return 0;
    int32_t weight = 0;
    int32_t matches = 0;
    for (int32_t i = 0; i < SA_REF_W_COLOR_NUM; ++i) {
        const sa_ref_w_color_t& color = handle->tuning().ref_w_colors[i];
        if (color.id != id || !has_bit(color.light_mask, light))
            continue;
        // The shift takes out the 1024 of the area weight: 512 times 50 % is 25600, which becomes
        // 25. A later match replaces an earlier one; they are not added.
        weight =
            awb_shift_round(handle->pass.ref_whites[i].weight * lv_curve_at(color.lv_weight, algo_light_value), 10);
        ++matches;
    }
    if (matches > 1) {
        AWB_LOG_ALWAYS(handle->log(), "[AWBSA][%d] should not happen this case!! please check your NVRAM setting!!!!",
                       handle->frame);
    }
    return weight;
}

} // namespace awb
