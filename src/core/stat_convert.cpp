/*
 * Has the hardware adaptor turn a frame's statistics into the blocks of the working buffer and,
 * while HDR white balance runs, into its second set of blocks. Statistics already in block form,
 * posted or from the host, share one path that hands over their parse result; raw ones are parsed
 * and converted in a single request. Both paths build their input and output descriptions with the
 * same helpers, so tuning, gamma and destinations agree between them. Around the conversion, the
 * block statistics and the converted blocks can be dumped to files for calibration. The two
 * functions at the end answer questions about exposures and calibration and convert nothing.
 */
#include "core/stat_convert.h"

#include <array>
#include <cstdio>

#include "hdrwb/hdrwb.h"
#include "platform/debug_files.h"

namespace awb {
namespace {

// The values become part of the dump's file name, so renumbering them renames the files.
enum class DumpKind { kBlockStatistics = 0, kConvertedBlocks = 1 };

void cal_illum_dump_buffer(const awb_inst_t& inst, DumpKind kind, const void* data, size_t size)
{
    constexpr int kFailureLine = 2815; // by which tools know this line
    // Without data there is no file at all, rather than an empty one. A file that cannot be opened
    // is logged and does not disturb the conversion.
    if (inst.calibration.CalIllumDbg != 1 || !data)
        return;
    std::array<char, 64> path;
    std::snprintf(path.data(), path.size(), "/data/vendor/awb/awb_%d_%d.bin", static_cast<int>(kind),
                  inst.debug.stat_dump_count);
    if (const File file = open_debug_file(path.data(), "wb"))
        std::fwrite(data, 1, size, file.get());
    else
        AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %5d:, %s%s", __func__, kFailureLine,
                       "fail to open file to save img: ", path.data());
}

void finish_dump(awb_inst_t& inst)
{
    // The smaller of the two sizes, so that the dump does not read past the end of the block
    // array.
    const size_t size = std::min<size_t>(inst.working_buf.size, sizeof(BlockArray));
    cal_illum_dump_buffer(inst, DumpKind::kConvertedBlocks, inst.working_buf.blocks.get(), size);
    // Raised only after the second dump, so both files of a frame share a number, such as
    // awb_0_7.bin and awb_1_7.bin. It advances even while dumping is off.
    ++inst.debug.stat_dump_count;
}

VirtualGamma gamma_in_force(const awb_inst_t& inst, VirtualGamma frames_own)
{
    // One non-zero point is enough for the frame's pair to be taken whole. A pair of 0 and 300
    // stays as it is; its 0 is not filled in from the instance.
    if (frames_own.tp != 0 || frames_own.ct != 0)
        return frames_own;
    return {inst.host.vgamma_tp, inst.host.vgamma_ct};
}

// Leaves `hls` and `parse` for the caller to set. Only the path for block statistics does so, as
// raw statistics have neither yet.
hw_adapt_algo_in_t conversion_input(const awb_inst_t& inst, const ConversionHints& hints)
{
    const awb_misc_Param& misc = inst.tuning.misc;
    return {.log_switch = inst.log.level == 1,
            .dbg_vgamma_en = inst.switches.vgamma_enable != 0,
            .sw_3ill = inst.calibration.CalIllum_En,
            .fullbit_en = misc.fullbit_en,
            .info_word = hints.info_word,
            .divid_hdr = misc.divid_hdr,
            .apply_midtone_gain = misc.apply_midtone_gain,
            .midtone_gain = inst.frame.midtone_gain,
            .awb_mode = inst.host.awb_mode,
            .vgamma = gamma_in_force(inst, hints.vgamma)};
}

// A destination is set only where its buffer exists. The second one also needs HDR white balance
// to be running.
hw_adapt_algo_out_t conversion_output(const awb_inst_t& inst, uint32_t request)
{
    hw_adapt_algo_out_t out{.request = request};
    if (inst.working_buf.blocks)
        out.le = inst.working_buf.blocks->data();
    if (const hdrwb_handle_t* hdr = running_hdr(inst); hdr && hdr->se_stat_buf)
        out.se = hdr->se_stat_buf->data();
    return out;
}

void convert_block_statistics(awb_inst_t& inst, void* hls, size_t size, const ParseResult& parse,
                              const ConversionHints& hints)
{
    // Dumped ahead of the conversion, under the number that `finish_dump` then uses for the
    // result.
    cal_illum_dump_buffer(inst, DumpKind::kBlockStatistics, hls, size);
    hw_adapt_algo_in_t in = conversion_input(inst, hints);
    in.hls = hls;
    in.parse = parse;
    hw_adapt_algo_out_t out = conversion_output(inst, kRequestConversion);
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_hls_to_algo, input_of(in), output_of(out));
    finish_dump(inst);
}

} // namespace

void hls_converter(awb_inst_t& inst, const bufmgr_buf_t& buffer, const ConversionHints& hints)
{
    convert_block_statistics(inst, buffer.data.get(), buffer.size, buffer.parse, hints);
}

void hls_converter(awb_inst_t& inst, const HostBlockStatistics& statistics, const ConversionHints& hints)
{
    // A posted buffer carries its parse result with it; for the host's buffer the adaptor has to
    // supply one.
    convert_block_statistics(inst, statistics.data, statistics.size, hw_adapt_host_buffer_parse(inst.adaptor), hints);
}

void aao_converter(awb_inst_t& inst, const awb_main_input_t& main_input)
{
    // The size is the line size times the rows of windows, so it follows the layout now in
    // `inst.window`.
    const hw_adapt_pars_in_t in{
        .aao = {.log_switch = inst.log.level == 1,
                .multi_exposure = is_multi_exposure(inst, main_input.hdr_ratio, main_input.hdr_mode),
                .aao = main_input.stat,
                .stride = main_input.line_size,
                .size = main_input.line_size * inst.window.config.win_num_y,
                .hdr_ratio = main_input.hdr_ratio,
                .hdr_mode = main_input.hdr_mode},
        .algo = conversion_input(inst, hints_of(main_input))};
    hw_adapt_algo_out_t out = conversion_output(inst, kRequestFromAao);
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_aao_to_algo, input_of(in), output_of(out));

    // Here the block statistics can be dumped only after the call: the caller holds raw ones, and
    // the parsed ones lie in the adaptor's local buffer.
    cal_illum_dump_buffer(inst, DumpKind::kBlockStatistics, inst.adaptor.local_buffer.get(),
                          inst.adaptor.local_buffer_size);
    finish_dump(inst);
}

bool is_multi_exposure(const awb_inst_t& inst, uint32_t hdr_ratio, uint32_t hdr_mode)
{
    const hdrwb_handle_t* hdr = running_hdr(inst);
    // An HDR frame alone is not enough: without a running handle, or with another method, its
    // statistics are treated as a single exposure. This reads the HDR handle, so a caller outside
    // the frame's own processing should hold AWB_MUTEX_MAIN, as posting does.
    return is_hdr_frame(hdr_ratio, hdr_mode) && hdr && hdr->hdr_wb_method == kHdrMethodTwoExposures;
}

hw_adapt_cal_t adaptor_calibration(const awb_inst_t& inst)
{
    const awb_cal_illum_t& calibration = inst.calibration;
    return {.vgamma_en = inst.tuning.misc.vgamma_en,
            .linear_en = inst.tuning.linearaao.enable,
            .linear_threshold = inst.tuning.linearaao.threshold,
            .fullbit_threshold = inst.tuning.hwconfig.fullbit_threshold,
            .num_3ill = calibration.GainSetNum,
            .gain_h = calibration.pregain_h,
            .gain_m = calibration.pregain_m,
            .gain_l = calibration.pregain_l,
            .mask_hm = calibration.hm_mask,
            .mask_hl = calibration.hl_mask};
}

} // namespace awb
