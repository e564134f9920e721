/*
 * Starts an estimate by copying the frame's conditions into `inst.frame` and filling the working
 * buffer from one source of statistics. `take_frame_context` comes first, since the log line of
 * `take_frame_statistics` reads the window layout from that copy. The source is chosen by rank
 * among the host's blocks, the latest posted buffer and the raw statistics of the main input, and
 * exactly one conversion runs. Without a source the working buffer is left alone and the stage
 * fails.
 */
#include "core/statistics/frame_input.h"

#include <algorithm>

#include "core/buffer_manager.h"
#include "core/stat_convert.h"
#include "hwstat/hls_view.h"
#include "runtime/locks.h"
#include "runtime/trace.h"

namespace awb {
namespace {

// A lower level from the host, 0 included, is raised to this.
constexpr uint32_t kMinFullScaleLevel = 4096;

void log_statistics(const awb_inst_t& inst, const awb_main_input_t& in, const char* step)
{
    const awb_stat_config_t& config = inst.frame.stat_config;
    AWB_LOG(inst.log,
            "[%d][%s] AWB Stat Buf 0x%8x  WH %d x %d  Size %d x %d  Pitch %d x %d LineSize %d, MagNum:%d, "
            "SttMagNum:%d\n",
            inst.sensor_index, step, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(in.stat)), config.win_num_x,
            config.win_num_y, config.win_size_x, config.win_size_y, config.pitch_x, config.pitch_y, in.line_size,
            in.magic_number, in.stat_magic_number);
}

HostBlockStatistics host_statistics(const awb_inst_t& inst)
{
    // Held only for the copy, so the conversion does not block a thread that posts. What `data`
    // points at is not copied.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    return inst.host_statistics;
}

/// False when no source has statistics.
bool convert_best_source(awb_inst_t& inst, const awb_main_input_t& in, const bufmgr_buf_t* posted)
{
    const HostBlockStatistics hosts = host_statistics(inst);
    // A one-shot frame without statistics of its own still falls back to the posted ones.
    const bool prefers_own = in.stat && in.speed_mode == AWB_SPEED_MODE_ONE_SHOT;
    // A buffer below the multi-exposure size is passed over without an error, and the next source
    // gets its turn.
    if (hosts.data && hosts.size >= hls_buffer_size(inst.host.isp_platform, true)) {
        const TraceSection section(inst.switches.trace, "hls_converter_v2");
        hls_converter(inst, hosts, hints_of(in));
    } else if (posted && !prefers_own) {
        const TraceSection section(inst.switches.trace, "hls_converter");
        hls_converter(inst, *posted, hints_of(in));
    } else if (in.stat) {
        const TraceSection section(inst.switches.trace, "aao_converter");
        aao_converter(inst, in);
    } else {
        return false;
    }
    return true;
}

} // namespace

void take_frame_context(awb_inst_t& inst, const awb_main_input_t& in)
{
    FrameState& frame = inst.frame;
    frame.awb_mode = inst.host.awb_mode;
    frame.speed_mode = in.speed_mode;
    // An unknown kind becomes the last known one, which keeps the value below AWB_STAT_KIND_NUM.
    frame.stat_kind = std::min<uint32_t>(in.stat_kind, AWB_STAT_KIND_NUM - 1);
    frame.strobe_fired = in.strobe_fired;
    frame.light_value = in.light_value;
    frame.algo_light_value = in.light_value + kAlgoLightValueOffset;
    frame.hdr_ratio = in.hdr_ratio;
    frame.hdr_mode = in.hdr_mode;
    frame.full_scale_level = std::max(in.full_scale_level, kMinFullScaleLevel);
    frame.midtone_gain = in.midtone_gain;
    // Copied with the sensor size, so a new configuration during the estimate does not change what
    // later stages read from the frame.
    frame.stat_config = inst.window.config;
    frame.sensor_width = inst.window.sensor_width;
    frame.sensor_height = inst.window.sensor_height;
}

awb_result_t take_frame_statistics(awb_inst_t& inst, const awb_main_input_t& in, const InputStep& step)
{
    log_statistics(inst, in, step.name);
    // Set before the outcome is known, so it names this frame's statistics even when the
    // conversion finds none.
    inst.frame.latest_numbers.stt_main = in.stat_magic_number;

    // Posted statistics are used up even when another source outranks them, so that no later frame finds them.
    bufmgr_buf_t* const posted = bufmgr_get_latest_buf(inst);
    const bool converted = convert_best_source(inst, in, posted);
    // Only after the conversion, which reads from the buffer.
    if (posted)
        bufmgr_release_buf(inst, *posted);
    if (converted)
        return AWB_OK;
    AWB_LOG_ALWAYS(inst.log, "[%d][%s] Err: %5d:, %s", inst.sensor_index, step.name, step.error_line,
                   "E_LIBAWB_STATISTIC_ERROR");
    return E_LIBAWB_STATISTIC_ERROR;
}

} // namespace awb
