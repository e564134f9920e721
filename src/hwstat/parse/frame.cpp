/*
 * Turns one frame's raw statistics into block statistics, with a format descriptor supplying the
 * limits, the header values and the function that decodes the blocks. parse_aao drives the steps:
 * it returns early when there are no raw statistics, writes the request's part of the header, lets
 * can_parse refuse the job, then completes the header and calls the format's writer. The checks
 * must come before those last two steps, which use the output buffer without testing it.
 */
#include "hwstat/parse/frame.h"

#include "chroma_eq/results.h"

namespace awb {
namespace {

awb_result_t hw_adapt_check_buffers(const ParseJob& job, const hw_adapt_hls_out_t& out)
{
    awb_result_t result = AWB_OK;
    for (const uint32_t request : {kRequestSingleExposure, kRequestMultiExposure}) {
        if ((out.request & request) && (!job.in.aao || !out.buffer)) {
            AWB_LOG_ALWAYS(job.log, "[%d][hw_adapt] Err: nullptr (aao, hls) = (%x, %x)\n", job.sensor_index,
                           low_bits(job.in.aao), low_bits(out.buffer));
            result = E_LIBAWB_NULL_POINTER;
        }
    }
    return result;
}

const char* exposure_word(const AaoFormat& format)
{
    return format.multi_exposure ? "multi_exp " : "";
}

uint64_t least_aao_size(const ParseJob& job, const AaoFormat& format)
{
    const uint64_t nominal = uint64_t{job.config.blocks()} * format.min_bytes_per_two_blocks / 2;
    // An empty grid must leave here, because height - 1 below would wrap for a height of 0.
    if (format.row_bytes == 0 || job.config.blocks() == 0)
        return nominal;
    // The last row need not fill its stride: 3 rows of 800 bytes, 1000 apart, need 2 * 1000 + 800
    // = 2800 bytes.
    return std::max(nominal, uint64_t{job.config.height - 1} * job.in.stride + format.row_bytes);
}

bool can_parse(const ParseJob& job, const AaoFormat& format, const hw_adapt_hls_out_t& out)
{
    if (job.platform != format.platform) {
        AWB_LOG_ALWAYS(job.log, "[%s] Err: unsupported aao format!\n", format.parser);
        return false;
    }
    if (hw_adapt_check_buffers(job, out) != AWB_OK)
        return false;
    // Passing this also proves that the buffer is not null, since hw_adapt_check_buffers tested it
    // for the same flag.
    if (!(out.request & (format.multi_exposure ? kRequestMultiExposure : kRequestSingleExposure))) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, invalid %sparsing request %d\n", format.parser, exposure_word(format),
                       out.request);
        return false;
    }
    const uint64_t least_size = least_aao_size(job, format);
    const uint32_t layout_size = hls_buffer_size(job.platform, format.multi_exposure);
    if (!grid_fits(job.config, job.platform) || job.in.size < least_size || out.capacity < layout_size) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, invalid %sbuffer size in: (%d, %d) out: (%d, %d)\n", format.parser,
                       exposure_word(format), job.in.size, static_cast<int>(least_size), out.capacity, layout_size);
        return false;
    }
    return true;
}

/// The part of the header that describes the request, and is written even when that is refused.
void begin_header(const ParseJob& job, const AaoFormat& format, hls_header_t& header)
{
    header.bit_depth = format.bit_depth.plain;
    header.extra_bits = static_cast<uint8_t>(format.result.extra_bits);
    header.hdr_mode = static_cast<uint8_t>(job.in.hdr_mode);
    header.hdr_ratio = static_cast<uint16_t>(job.in.hdr_ratio);
}

void finish_header(const ParseJob& job, const AaoFormat& format, hls_header_t& header)
{
    header.width = static_cast<uint8_t>(job.config.width);
    header.height = static_cast<uint8_t>(job.config.height);
    header.multi_exposure = format.multi_exposure;
    const uint32_t headroom = hdr_headroom_bits(job.in.hdr_ratio);
    // With a plain depth of 12, a maximum of 6 and a last headroom of 8, a headroom of 7 gives 12
    // + 6 = 18, but 9 leaves 12.
    if (!format.multi_exposure && job.in.hdr_mode != kHdrModeOff && headroom <= format.bit_depth.last_headroom)
        header.bit_depth += std::min<uint32_t>(headroom, format.bit_depth.max_headroom);
}

} // namespace

ParseResult parse_aao(const ParseJob& job, const AaoFormat& format, hw_adapt_hls_out_t& out)
{
    ParseResult result = format.result;
    result.hls_result = format.multi_exposure ? HlsResult::kMultiExposure : HlsResult::kSingleExposure;
    if (!job.in.aao) {
        AWB_LOG(job.log, "[%s] bypass %s HW AAO -> HLS\n", format.parser, format.bypass_version);
        // Bits chosen by the frame's HDR state or exposure count are cleared here, while fixed
        // ones are still reported.
        if (!format.fixed_bits)
            result.le_bits = result.se_bits = {};
        return result;
    }

    auto* header = static_cast<hls_header_t*>(out.buffer);
    if (header && out.capacity >= sizeof *header)
        begin_header(job, format, *header);
    if (!can_parse(job, format, out))
        return {};

    finish_header(job, format, *header);
    AWB_LOG(job.log, "[%s] %s %s%s AAO -> HLS\n", format.parser, format.version, exposure_word(format), format.kind);
    format.write_blocks(job, format, out.buffer);
    // The capacity can only shrink here, since can_parse refused a smaller one. A later parse with
    // the same descriptor is held to the new value.
    out.size = out.capacity = hls_buffer_size(job.platform, format.multi_exposure);
    return result;
}

} // namespace awb
