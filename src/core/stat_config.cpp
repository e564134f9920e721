/*
 * Takes a new window layout, parent-block grid or AWB mode into the instance and hands it to the
 * modules that work from it. A statistics configuration passes a check of its window counts, is
 * stored in `inst.window`, and then goes to the sync, the hardware adaptor, HDR white balance and,
 * outside the automatic modes, the preset. Both ways of changing the grid read it before and after
 * the change, because listeners are told only of a real difference. The limits of the ISP's
 * registers are merely counted and logged for test tools, so a configuration that breaks them
 * still takes effect.
 */
#include "core/stat_config.h"

#include <algorithm>
#include <span>

#include "core/preset/preset.h"
#include "hdrwb/hdrwb.h"
#include "runtime/fixed_point.h"
#include "sync/sync.h"

namespace awb {
namespace {

bool is_window_count(int32_t count)
{
    // A count of 0 passes, so code behind this check has to cope with an empty layout.
    return count >= 0 && count <= AWB_MAX_STAT_WINDOWS;
}

/// The fewest windows to a parent block that keep the grid within its arrays.
int32_t smallest_filter(int32_t windows, int32_t max_parent_blocks)
{
    // Division rounded up: 128 windows over at most 32 parent blocks give (128 + 31) / 32 = 4, and
    // 33 windows give 2. The lower bound of 1 is for 0 windows, where the quotient is 0 and the
    // caller would go on to divide by it.
    return std::max(div_trunc(windows + max_parent_blocks - 1, max_parent_blocks), 1);
}

// `before` has to be read ahead of the change, since the new grid is taken from the instance here.
// The filters are compared as well as the counts: the same number of parent blocks can cover a
// different number of windows.
void announce_grid_change(awb_inst_t& inst, const awb_pb_config_t& before)
{
    const awb_pb_config_t now = inst.window.grid();
    if (now.num_x == before.num_x && now.num_y == before.num_y && now.filter_x == before.filter_x &&
        now.filter_y == before.filter_y)
        return;
    // The hook is optional for a generation; HDR white balance is told whether or not there is
    // one.
    if (inst.generation->grid_changed)
        inst.generation->grid_changed(inst);
    hdrwb_algo_set_pb_config(inst);
}

void take_config(awb_inst_t& inst, const awb_stat_config_t& config, int32_t width, int32_t height)
{
    StatWindow& window = inst.window;
    // One positive side alone is not enough. The two are then both derived, so that width and
    // height come from the same source.
    const bool size_given = width >= 1 && height >= 1;
    window.config = config;
    // The origin counts twice, as an equal margin on both sides: 120 windows at a pitch of 32 with
    // an origin of 8 make 120 * 32 + 2 * 8 = 3856.
    window.sensor_width = size_given ? width : config.pitch_x * config.win_num_x + 2 * config.origin_x;
    window.sensor_height = size_given ? height : config.pitch_y * config.win_num_y + 2 * config.origin_y;
    AWB_LOG(inst.log,
            "[%d][%s] InSensorWD(%d, %d)->(%d, %d), WinNum(%d, %d), Pitch(%d, %d), WinSize(%d, %d) Origin(%d, %d) \n",
            inst.sensor_index, "set_awb_stat_config", width, height, window.sensor_width, window.sensor_height,
            config.win_num_x, config.win_num_y, config.pitch_x, config.pitch_y, config.win_size_x, config.win_size_y,
            config.origin_x, config.origin_y);
}

/// The sync compares cameras as if their windows were spread evenly over the whole sensor.
awb_sync_stat_window_t sync_window(const StatWindow& window)
{
    // Rounded down to an even number: a length of 4000 over 120 windows gives 33, which becomes
    // 32.
    const auto pitch = [](int32_t length, int32_t count) { return div_trunc(length, count) / 2 * 2; };
    // Half of what the plain division leaves over, before the pitch is made even: 4000 over 120
    // leaves 40, so the offset is 20.
    const auto offset = [](int32_t length, int32_t count) { return mod_trunc(length, count) / 2; };
    awb_sync_stat_window_t sync{};
    sync.width = window.sensor_width;
    sync.height = window.sensor_height;
    sync.num_x = window.config.win_num_x;
    sync.num_y = window.config.win_num_y;
    sync.pitch_x = pitch(window.sensor_width, window.config.win_num_x);
    sync.pitch_y = pitch(window.sensor_height, window.config.win_num_y);
    sync.offset_x = offset(window.sensor_width, window.config.win_num_x);
    sync.offset_y = offset(window.sensor_height, window.config.win_num_y);
    return sync;
}

// Reads everything from `inst.window`, so `take_config` must have run, or the receivers would get
// the previous layout.
void pass_config_on(awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    awb_sync_set_stat_window(inst.sensor_index, sync_window(inst.window));
    if (!is_automatic(inst.host.awb_mode))
        pwb_ctrl(inst.preset, PWB_CTRL_SET_INFO, input_of(preset_info(config)));
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_set_config, input_of(hw_adapt_config_of(config)));
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_SET_STAT_CONFIG, input_of(config));
}

int count_outside(std::span<const int32_t> values, int32_t min, int32_t max)
{
    // Both bounds are themselves allowed.
    return static_cast<int>(
        std::count_if(values.begin(), values.end(), [=](int32_t value) { return value < min || value > max; }));
}

/// The settings that the ISP's registers cannot take.
int count_config_errors(const awb_stat_config_t& config, uint32_t isp_platform)
{
    constexpr int32_t kMaxLevel = 4096;
    constexpr int32_t kMaxWideLevel = (1 << 24) - 1;
    const bool wide = isp_platform == HW_ADAPT_PLF_V8_0;
    const int32_t max_level = wide ? kMaxWideLevel : kMaxLevel;

    // Each broken rule adds one, so a single value can count twice: a window width of 3 is both
    // below 4 and odd.
    const int geometry = (config.win_size_x < 4) + (config.win_size_y < 2) + (config.win_size_x % 2 != 0) +
                         (config.win_size_y % 2 != 0) + (config.pitch_x < config.win_size_x) +
                         (config.pitch_y < config.win_size_y);
    // Only the wide platform takes negative low thresholds, down to -16777216. The auxiliary
    // thresholds keep the limit of 4096 on every platform.
    const int thresholds = count_outside(config.low_threshold, wide ? -kMaxWideLevel - 1 : 0, max_level) +
                           count_outside(config.high_threshold, 0, max_level) +
                           count_outside(config.aux_threshold, 0, kMaxLevel);
    return geometry + thresholds + count_outside(std::array{config.rotation.cos, config.rotation.sin}, -256, 256);
}

void report_config_to_test_tool(const awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    const Logger log = inst.log.at(inst.switches.auto_test);
    // The count only chooses between PASS and FAIL in the log; by now the configuration has been
    // stored and passed on.
    const int errors = count_config_errors(config, inst.host.isp_platform);
    AWB_LOG(log, "[CAT][AWB] sensor_index:%d ChkResult:%d WinX:%d WinY:%d PitX:%d PitY:%d ConfigChk:%s \n",
            inst.sensor_index, errors, config.win_size_x, config.win_size_y, config.pitch_x, config.pitch_y,
            errors == 0 ? "PASS" : "FAIL");
    AWB_LOG(log,
            "[CAT][AWB] sensor_index:%d PreGainR:%d PreGainG:%d PreGainB:%d PostGainR:%d PostGainG:%d PostGainB:%d "
            "ErrThr:%d MoErrThr:%d ErrShiftBit:%d\n",
            inst.sensor_index, config.pre_gain_r, config.pre_gain_g, config.pre_gain_b, config.post_gain_r,
            config.post_gain_g, config.post_gain_b, config.err_thr, config.mo_err_thr, config.err_shift_bit);
    AWB_LOG(log, "[CAT][AWB] sensor_index:%d ValidDataWidth:%d HdrSupport:%d StatMode:%d OutputFormatShift:%d \n",
            inst.sensor_index, config.valid_data_width, config.hdr_support, config.stat_mode,
            config.output_format_shift);
}

} // namespace

awb_result_t set_awb_stat_config(awb_inst_t& inst, const awb_stat_config_t& config, int32_t sensor_width,
                                 int32_t sensor_height)
{
    // Checked before anything is written, so a refused configuration leaves the instance and the
    // other modules as they were.
    if (!is_window_count(config.win_num_x) || !is_window_count(config.win_num_y)) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] Invalid Statistic Window WxH %d x %d\n", inst.sensor_index, __func__,
                       config.win_num_x, config.win_num_y);
        return E_LIBAWB_INVALID_PARAM;
    }
    // A copy from before `take_config`, which can change the default grid through the window
    // counts.
    const awb_pb_config_t grid_before = inst.window.grid();
    take_config(inst, config, sensor_width, sensor_height);
    pass_config_on(inst);
    announce_grid_change(inst, grid_before);
    report_config_to_test_tool(inst);
    return AWB_OK;
}

awb_result_t set_parent_grid(awb_inst_t& inst, const awb_pb_config_t& grid)
{
    if (grid.num_x < 0 || grid.num_x > AWB_MAX_PB_NUM_X || grid.num_y < 0 || grid.num_y > AWB_MAX_PB_NUM_Y) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] Invalid parent-block grid %d x %d\n", inst.sensor_index, __func__,
                       grid.num_x, grid.num_y);
        return E_LIBAWB_INVALID_PARAM;
    }
    // Taken before the override is stored. Asking for the grid already in force therefore
    // announces nothing.
    const awb_pb_config_t before = inst.window.grid();
    inst.window.requested_grid = grid;
    announce_grid_change(inst, before);
    return AWB_OK;
}

awb_pb_config_t awb_pb_config_from_win(int32_t win_num_x, int32_t win_num_y)
{
    // 120 x 90 windows would fit in fours, but make a whole grid only in fives.
    const int32_t filter_x = win_num_x == 120 ? 5 : smallest_filter(win_num_x, AWB_MAX_PB_NUM_X);
    // With at most 24 parent blocks, 90 windows would get a filter of 4 and 22 blocks, leaving two
    // rows out; 5 gives 18 blocks and leaves none. Each axis is decided by itself, whatever the
    // other count is.
    const int32_t filter_y = win_num_y == 90 ? 5 : smallest_filter(win_num_y, AWB_MAX_PB_NUM_Y);
    // Windows left over by the division belong to no parent block: 33 windows with a filter of 2
    // make 16 blocks, and the last window is not covered.
    return {static_cast<int16_t>(div_trunc(win_num_x, filter_x)), static_cast<int16_t>(div_trunc(win_num_y, filter_y)),
            static_cast<uint8_t>(filter_x), static_cast<uint8_t>(filter_y)};
}

void awb_set_mode(awb_inst_t& inst, uint32_t awb_mode)
{
    // An estimate under way keeps the mode that `take_frame_context` copied into the frame state;
    // the new one counts from the next time that runs.
    inst.host.awb_mode = awb_mode;
    inst.host.mode_changed = true;
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_SET_AWB_MODE, input_of(awb_mode));
    AWB_LOG(inst.log, "[%d] AWB Mode = %d \n", inst.sensor_index, awb_mode);
}

} // namespace awb
