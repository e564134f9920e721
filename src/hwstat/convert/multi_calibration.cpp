/*
 * Converts the long exposure of a job into out.le, one block at a time. Each block is read, either
 * as the ISP averaged it or rebuilt, compressed by the gamma curve if there is one, corrected for
 * its light and packed into 12 bits. The correction comes after the reading because it is chosen
 * by the light that the reading settles on.
 */
#include <optional>

#include "hwstat/convert/levels.h"

namespace awb {
namespace {

constexpr char kMode[] = "hls_to_alg_multi_cali";

bool can_convert(const ConversionJob& job)
{
    if (!is_conversion_request(job, kMode))
        return false;
    if (job.in.parse.platform >= HW_ADAPT_PLF_V7_S) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, platform(%d) not support, Only Valid Before ISP7\n", kMode,
                       job.in.parse.platform);
        return false;
    }
    if (!has_parsed_frame(job, kMode))
        return false;
    if (!job.out.le)
        AWB_LOG_ALWAYS(job.log, "[%s] Error, Null algo opt buffer! le(%p)\n", kMode, static_cast<void*>(job.out.le));
    return job.out.le;
}

// A vgamma_en of 0 leaves the choice to dbg_vgamma_en, while a value other than 0 and 1 keeps the
// gamma off even when debugging asks for it.
std::optional<GammaCurve> gamma_of(const ConversionJob& job)
{
    const ParseResult& parse = job.in.parse;
    AWB_LOG(job.log, "[%s] hdr_mode:%d vgamma_en:%d dbg_vgamma_en:%d\n", kMode, parse.hdr_mode, job.cal.vgamma_en,
            job.in.dbg_vgamma_en);
    if (parse.hdr_mode == kHdrModeOff || !(job.cal.vgamma_en == 1 || (job.cal.vgamma_en == 0 && job.in.dbg_vgamma_en)))
        return std::nullopt;
    const GammaCurve curve(job.in.vgamma, parse.hdr_ratio);
    AWB_LOG(job.log, "[%s] hdr ratio = %d, vgamma CT = %d, vgamma TP = %d\n", kMode, parse.hdr_ratio, curve.ct,
            curve.tp);
    return curve;
}

ClassifiedLevels read_block(const BlockReader& reader, size_t i, const std::optional<GammaCurve>& gamma)
{
    const uint32_t isp_light = reader.isp_light(i);
    // An ISP reject code keeps a block from being rebuilt only while there is no gamma. With one,
    // the block is rebuilt and classified afresh, and the code is dropped.
    if (reader.needs_rebuilding(i) && (gamma || !is_isp_reject(isp_light))) {
        Levels levels = reader.rebuilt(i);
        if (gamma)
            hw_adapt_vgamma_rescale(*gamma, levels);
        return {levels, reader.light_of_12_bits(levels)};
    }
    Levels levels = reader.averages(i);
    const bool rescaled = gamma && hw_adapt_vgamma_rescale(*gamma, levels);
    // The ISP's code stands unless the levels were compressed, and a reject code stands even then.
    return {levels, rescaled && !is_isp_reject(isp_light) ? reader.light_of_12_bits(levels) : isp_light};
}

ClassifiedLevels hw_adapt_3ill_comp(const IlluminantCompensation& compensation, const BlockReader& reader,
                                    const ClassifiedLevels& block)
{
    const ChannelRatios* ratios = compensation.ratios_for(block.light);
    if (!ratios)
        return block;
    // Clipping comes before scaling, so a level of 5000 at a ratio of 0.5 gives 2048, not 2500. A
    // ratio above 1.0 can exceed 12 bits again, which pack_block limits.
    const Levels levels = scale_levels(block.levels.limited(kMax12Bit), *ratios);
    return {levels, block.light == AWB_LIGHT_INVALID ? block.light : reader.light_of_12_bits(levels)};
}

} // namespace

void hls_to_alg_multi_cali(const ConversionJob& job)
{
    inverse_hdr_ratio(job, kMode); // This mode only reports a bad ratio.
    if (!can_convert(job))
        return;
    const std::optional<GammaCurve> gamma = gamma_of(job);
    const BlockReader reader(job);
    const IlluminantCompensation compensation(job.cal);
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i) {
        const ClassifiedLevels block = hw_adapt_3ill_comp(compensation, reader, read_block(reader, i, gamma));
        job.out.le[i] = pack_block(block, kMax12Bit, reader.over_exposure_nibble(i));
    }
}

} // namespace awb
