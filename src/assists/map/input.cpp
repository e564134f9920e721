// All that touches what the host's thread writes: the enable and the posted map.
#include <utility>

#include "assists/map/handle.h"
#include "runtime/locks.h"

namespace awb {
namespace {

constexpr int kMapPlanes = 2; // colour and variance

// The first reason that applies wins, so the order decides what is reported. The host's switch
// comes first, and a missing tuning comes before the tuning's own enable, which means nothing
// without one.
ma_support_code support_code_of(const moonast_handle_t& handle)
{
    if (!handle.input.ma_enable)
        return ma_support_code::kDisabledByHost;
    if (!handle.input.valid_input)
        return ma_support_code::kNoInput;
    if (handle.nvram.time_key == 0)
        return ma_support_code::kNoTuning;
    if (handle.nvram.nvram_enable == 0)
        return ma_support_code::kDisabledByTuning;
    return ma_support_code::kActive;
}

/// A run has nothing to work on before a map has been converted.
ma_support_code run_support_code(const moonast_handle_t& handle)
{
    const ma_support_code code = support_code_of(handle);
    // A map that came while the host had the assist off sets valid_input but is not converted.
    // Once the assist is switched on, support_code_of alone would say kActive and the run would
    // work on an empty map.
    return code == ma_support_code::kActive && !handle.input.converted ? ma_support_code::kNoInput : code;
}

// Both callers hold AWB_MUTEX_AIMA. From here on active() answers by the new code, also for the
// queries that take no lock.
void ma_set_support_code(moonast_handle_t& handle, ma_support_code code)
{
    MapInput& input = handle.input;
    input.support_code = code;
    AWB_LOG(handle.log(), "[%d][%s] support_code:%d, ma_enable:%d valid_input:%d timekey:%d nvram_enable:%d\n",
            handle.sensor_index, __func__, static_cast<int>(input.support_code.get()), input.ma_enable.get(),
            input.valid_input, handle.nvram.time_key, handle.nvram.nvram_enable);
}

awb_gain_t gain_of_sums(const awb_ma_block_t& sum)
{
    // Avoids a division by zero: a map with an empty channel gives a neutral gain.
    if (sum.r <= 0 || sum.g <= 0 || sum.b <= 0)
        return kUnityGain;
    // The gains bring red and blue up to green: sums of 200, 400 and 100 give 2, 1 and 4 times
    // AWB_GAIN_UNIT. The product is 64 bits wide because a sum over the whole map times the unit
    // may not fit in 32.
    const int64_t green = int64_t{sum.g} * AWB_GAIN_UNIT;
    return {static_cast<uint32_t>(awb_div_round64(green, sum.r)), AWB_GAIN_UNIT,
            static_cast<uint32_t>(awb_div_round64(green, sum.b))};
}

// The caller holds the lock and has checked that the map is there.
void ma_gainmap_convert(moonast_handle_t& handle, const awb_ma_map_t& map, int32_t lv)
{
    PostedMap& posted = handle.input.posted;
    awb_ma_block_t sum{};
    for (int32_t i = 0; i < AWB_MA_MAP_CELLS; ++i) {
        const awb_ma_block_t cell{map.color[i].r, map.color[i].g, map.color[i].b, map.variance[i]};
        // The host's cells are one flat array, row after row: the quotient is the row and the
        // remainder the column.
        posted.cells[i / AWB_MA_MAP_WIDTH][i % AWB_MA_MAP_WIDTH] = cell;
        sum += cell;
    }
    posted.lv = lv;
    moonast_nn_info_t& target = posted.nn_info_target;
    // The ratio of the sums equals that of the means, so the sums need no division first. The gain
    // must be set before locate_gain, which reads it.
    target.gain = gain_of_sums(sum);
    locate_gain(handle.calib, target);
    handle.input.converted = true;

    AWB_LOG(handle.log(),
            "[%d][%s] model_info:(%d, %d, %d) lv:%d nn_info_target:(%d, %d, %d)(%d, %d)(%d) "
            "mean_rgbv:(%d, %d, %d, %d)\n",
            handle.sensor_index, __func__, AWB_MA_MAP_WIDTH, AWB_MA_MAP_HEIGHT, kMapPlanes, lv, target.gain.r,
            target.gain.g, target.gain.b, target.point.x, target.point.y, target.light, sum.r / AWB_MA_MAP_CELLS,
            sum.g / AWB_MA_MAP_CELLS, sum.b / AWB_MA_MAP_CELLS, sum.variance / AWB_MA_MAP_CELLS);
}

} // namespace

void locate_gain(const moonast_calib_t& calib, moonast_nn_info_t& info)
{
    // The light is looked up by the point, so the point comes first.
    info.point = awb_gain_to_xy(info.gain, calib.rotation);
    info.light = awb_xy_light_area(info.point, calib.areas.light);
}

void moonast_set_enable(uint32_t sensor_index, bool enable)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return;
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    handle->input.ma_enable = enable;
    // Switching off works at once. Switching on leaves the code as it is until the next posted map
    // or run works it out again.
    if (!enable)
        handle->input.support_code = ma_support_code::kDisabledByHost;
    AWB_LOG(handle->log(), "[%d][%s] mgr set ma_enable:%d\n", sensor_index, __func__, enable);
}

void moonast_set_input(uint32_t sensor_index, const awb_ma_info_t* info)
{
    // A tool's reload inside a frame can free the handle, and does so under this lock.
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return;
    if (!info)
        AWB_LOG_ALWAYS(handle->log(), "[%d][%s] invalid p_ma_info: 0x%x\n", sensor_index, __func__, 0);
    else if (!info->map)
        AWB_LOG_ALWAYS(handle->log(), "[%d][%s] invalid p_map:0x%x\n", sensor_index, __func__, 0);

    // Set before support_code_of, which reads it. A post without a map therefore stops the assist
    // with kNoInput, even if an earlier map was converted.
    handle->input.valid_input = info && info->map;
    const ma_support_code code = support_code_of(*handle);
    ma_set_support_code(*handle, code);
    // kActive implies valid_input, so neither `info` nor its map is null here.
    if (code == ma_support_code::kActive)
        ma_gainmap_convert(*handle, *info->map, info->light_value);
}

void post_map_info(uint32_t sensor_index, awb_ma_info_t& kept, const awb_ma_info_t& info)
{
    // The mark comes last, or a run could take it and still find the map before.
    moonast_set_input(sensor_index, &info);
    // Taken only now because moonast_set_input takes and releases the same lock itself.
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    kept = info;
    // Must follow the copy, which overwrites the mark with the host's value.
    kept.is_new = 1;
}

std::optional<uint32_t> take_new_map(uint32_t sensor_index, awb_ma_info_t& kept)
{
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    // Reads and clears the mark in one step under the lock. Two maps posted before a run give one
    // mark, with the request number of the later.
    return std::exchange(kept.is_new, 0) != 0 ? std::optional(kept.magic_number) : std::nullopt;
}

bool take_posted_map(moonast_handle_t& handle)
{
    const auto lock = lock_instance(handle.sensor_index, AWB_MUTEX_AIMA);
    // Worked out anew, as the enable or the tuning may have changed since the map was posted.
    ma_set_support_code(handle, run_support_code(handle));
    if (!handle.active())
        return false;
    // The run then works on its own copy, and the host can post the next map meanwhile.
    handle.map = handle.input.posted;
    return true;
}

awb_gain_t moonast_predict_gain(uint32_t sensor_index, const awb_gain_t& gain)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return gain;
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_AIMA);
    const PostedMap& posted = handle->input.posted;
    // Uses the posted map directly, so it does not wait for a run. The gain is copied out before
    // the lock is released.
    const awb_gain_t predicted = handle->active() ? posted.nn_info_target.gain : gain;
    AWB_LOG(handle->log(), "[%d][%s] lv:%d gain:(%d, %d, %d)\n", sensor_index, __func__, posted.lv, predicted.r,
            predicted.g, predicted.b);
    return predicted;
}

} // namespace awb
