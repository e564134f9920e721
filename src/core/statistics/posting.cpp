/*
 * Receives statistics from the host between or during frames and leaves them where the next
 * conversion finds them. Raw statistics are parsed at once into a free buffer of the buffer
 * manager, which is then published under its magic number. Statistics already in block form stay
 * in the host's memory: they are checked, described to the adaptor and to HDR white balance, and
 * only then published in `inst.host_statistics` under AWB_MUTEX_MAIN. Their frame sums go to the
 * detectors last.
 */
#include "core/statistics/posting.h"

#include "core/buffer_manager.h"
#include "core/scheduler/scheduler.h"
#include "core/stat_convert.h"
#include "hdrwb/hdrwb.h"
#include "hwstat/hls_view.h"
#include "runtime/locks.h"
#include "runtime/trace.h"

namespace awb {
namespace {

void parse_into(bufmgr_buf_t& buffer, awb_inst_t& inst, const awb_stat_info_t& info, bool multi_exposure)
{
    // The size follows from the line size and the rows of windows in the current configuration,
    // not from the host.
    const hw_adapt_aao_in_t raw{.log_switch = static_cast<uint32_t>(inst.log.level),
                                .multi_exposure = multi_exposure,
                                .aao = info.aao,
                                .stride = info.line_size,
                                .size = info.line_size * inst.window.config.win_num_y,
                                .hdr_ratio = info.hdr_ratio,
                                .hdr_mode = info.hdr_mode};
    // The request must match the kind of buffer that was fetched, so both come from the same
    // `multi_exposure`. The capacity tells the adaptor how much room there is.
    hw_adapt_hls_out_t parsed{.request = multi_exposure ? kRequestMultiExposure : kRequestSingleExposure,
                              .buffer = buffer.data.get(),
                              .capacity = buffer.size};
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_aao_to_hls, input_of(raw), output_of(parsed));
    // Kept with the buffer, because the conversion happens later, in a frame that knows nothing of
    // this call.
    buffer.parse = parsed.result;
}

bool buffers_suffice(const awb_inst_t& inst, const awb_hls_buf_info_t& info)
{
    // The multi-exposure size is required even for a single exposure; `convert_best_source` passes
    // over anything smaller.
    const uint32_t needed = hls_buffer_size(inst.host.isp_platform, true);
    if (info.aao && info.aaho && info.aao_size >= needed && info.aaho_size >= AWB_AAHO_MIN_SIZE)
        return true;

    AWB_LOG_ALWAYS(inst.log,
                   has_v8_layout(inst.host.isp_platform)
                       ? "[set_hls_buffer][Error] (awbo, aaho) = (%x, %x), (awbo_insize, aaho_insize) = (%d, %d), "
                         "(awbo_size, aaho_size) = (%d, %d)\n"
                       : "[set_hls_buffer][Error] (aao, aaho) = (%x, %x), (aao_insize, aaho_insize) = (%d, %d), "
                         "(aao_size, aaho_size) = (%d, %d)\n",
                   low_bits(info.aao), low_bits(info.aaho), info.aao_size, info.aaho_size, needed, AWB_AAHO_MIN_SIZE);
    return false;
}

uint32_t full_bit_flag(const awb_hls_buf_info_t& info)
{
    // Shifted AI frames count as prescaled without a look at the buffer. Otherwise the flag is
    // read from the header at its start, so `buffers_suffice` must have accepted the pointer and
    // the size first.
    return info.hdr_mode == kHdrModeAiShifted ? 1 : static_cast<const hls_header_t*>(info.aao)->multi_exposure;
}

/// A tool's reload inside a frame can change the HDR tuning and free the HDR handle, and does both under this lock.
bool posts_two_exposures(const awb_inst_t& inst, const awb_stat_info_t& info)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    return is_multi_exposure(inst, info.hdr_ratio, info.hdr_mode);
}

Rgb frame_color(const awb_frame_sums_t& sums)
{
    // The two greens are averaged, rounding down: 1000 and 1003 give 1001. That puts green on the
    // same footing as red and blue, which have one sum each.
    return {static_cast<int32_t>(sums.r), static_cast<int32_t>((sums.gr + sums.gb) >> 1), static_cast<int32_t>(sums.b)};
}

} // namespace

void set_statistic_info(awb_inst_t& inst, const awb_stat_info_t& info)
{
    // Asked once and then reused. A tuning reload between two questions could otherwise pair a
    // single-exposure buffer with a multi-exposure parse.
    const bool multi_exposure = posts_two_exposures(inst, info);
    const TraceSection section(inst.switches.trace, "aao2hls_converter");
    AWB_LOG(inst.log, "[%d][%s] Magic(%d) \n", inst.sensor_index, __func__, info.magic_number);

    // No buffer is taken when the host has no statistics, so the early return has nothing to give
    // back.
    bufmgr_buf_t* buffer = info.aao ? bufmgr_get_free_buf(inst, multi_exposure) : nullptr;
    if (!buffer) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] dequeue algo stat buffer fail! Stat_Magic(%d) aao_buff(%p) ret(%d)\n",
                       inst.sensor_index, __func__, info.magic_number, info.aao, -1);
        return;
    }
    // A failed parse is published too. Its result makes the conversion keep the blocks of the frame before.
    parse_into(*buffer, inst, info, multi_exposure);
    // Comes after the parse, so that a frame which fetches the buffer finds its blocks and parse
    // result complete.
    bufmgr_publish_buf(inst, *buffer, info.magic_number);
}

awb_result_t set_hls_buffer(awb_inst_t& inst, const awb_hls_buf_info_t& info)
{
    if (!buffers_suffice(inst, info))
        return E_LIBAWB_INVALID_PARAM;

    HostBlockStatistics statistics{.data = info.aao, .size = info.aao_size, .prescaled = full_bit_flag(info)};
    // Only the second generation gets the sum here; for the first it keeps its initial value.
    if (inst.is_gen2())
        statistics.frame_sum = frame_color(info.sums);

    // Described before it is published, so that no frame finds a buffer that the adaptor knows nothing of.
    const hw_adapt_aao_in_t description{.log_switch = inst.log.level == 1,
                                        .multi_exposure = statistics.prescaled,
                                        .hdr_ratio = info.hdr_ratio,
                                        .hdr_mode = info.hdr_mode};
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_set_hls_buf, input_of(description));

    hdrwb_handle_t* hdr = inst.modules.hdrwb.get();
    const HdrAeHistogram histogram{static_cast<awb_aaho_t*>(info.aaho), info.aaho_size};
    // Also fills in `ae_hist_valid`, so it must run before the statistics are copied into the
    // instance below.
    hdrwb_ctrl(hdr, HDRWB_CTRL_SET_AE_HIST, input_of(histogram), output_of(statistics.ae_hist_valid));
    hdrwb_ctrl(hdr, HDRWB_CTRL_SET_PRESCALED, input_of(statistics.prescaled));
    {
        // The frame copies the structure under the same lock and so sees either the old set or the
        // new one, not a mixture. The block ends before `post_frame_sums`, which takes this mutex
        // itself.
        const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
        inst.host_statistics = statistics;
    }
    post_frame_sums(inst, info.sums);
    return AWB_OK;
}

} // namespace awb
