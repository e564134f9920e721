/*
 * Fills out.le from the long exposure and, if the job calls for it, out.se, either from the short
 * exposure in the buffer or by dividing the long one by the HDR ratio. The ISP's averages and
 * lights are copied where nothing needs correcting. Otherwise LongExposure decides for each block
 * whether to rebuild it from its sums, and applies the gamma and the calibration gains. That
 * rebuilding can change the sums in the input buffer, so a block must be converted only once.
 */
#include <optional>

#include "hwstat/convert/levels.h"

namespace awb {
namespace {

constexpr char kMode[] = "hls_to_alg_single_cali";

bool can_convert(const ConversionJob& job)
{
    if (!is_conversion_request(job, kMode) || !has_parsed_frame(job, kMode))
        return false;
    if (job.out.le && (job.out.se || !job.is_multi_exposure()))
        return true;
    AWB_LOG_ALWAYS(job.log, "[%s] Error, Null algo opt buffer! multiexp:%d, le(%p) se(%p) hdr_mode(%d) force_se(%d)\n",
                   kMode, job.is_multi_exposure(), static_cast<void*>(job.out.le), static_cast<void*>(job.out.se),
                   job.in.parse.hdr_mode, job.forces_short_exposure());
    return false;
}

// Multiple exposures never get a curve, which lets convert_long_exposure copy them. Unlike in the
// multi-calibration mode, dbg_vgamma_en works here whatever vgamma_en holds.
std::optional<GammaCurve> gamma_of(const ConversionJob& job)
{
    const ParseResult& parse = job.in.parse;
    std::optional<GammaCurve> curve;
    if (parse.hdr_mode != kHdrModeOff && !job.is_multi_exposure() && (job.cal.vgamma_en == 1 || job.in.dbg_vgamma_en)) {
        curve.emplace(job.in.vgamma, parse.hdr_ratio);
        AWB_LOG(job.log, "[%s] hdr mode = %d, hdr ratio = %d, vgamma CT = %d, vgamma TP = %d\n", kMode, parse.hdr_mode,
                parse.hdr_ratio, curve->ct, curve->tp);
    }
    AWB_LOG(job.log, "[%s] multiexp:%d force_se(%d) hdr_mode:%d vgamma_en:%d dbg_vgamma_en:%d\n", kMode,
            job.is_multi_exposure(), job.forces_short_exposure(), parse.hdr_mode, job.cal.vgamma_en,
            job.in.dbg_vgamma_en);
    return curve;
}

void copy_exposure(const ConversionJob& job, Exposure exposure, awb_blk_stat_t* out)
{
    const BlockReader reader(job, exposure);
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i)
        out[i] = pack_block({reader.averages(i), reader.isp_light(i)}, kMax12Bit, reader.over_exposure_nibble(i));
}

void convert_short_exposure(const ConversionJob& job, uint64_t inverse_ratio)
{
    if (job.in.parse.platform != HW_ADAPT_PLF_V7_S) {
        copy_exposure(job, Exposure::kShort, job.out.se);
        return;
    }
    // This ISP gives the short exposure in the scale of the long one.
    const BlockReader reader(job, Exposure::kShort);
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i) {
        // At a ratio of 400 the factor is 2^24 / 4, so a level of 4000 becomes 1000. All channels
        // shrink alike, so the ISP's light is kept.
        const Levels levels = scale_levels(reader.averages(i), inverse_ratio, kRatioBits);
        job.out.se[i] = pack_block({levels, reader.isp_light(i)}, kMax12Bit, reader.over_exposure_nibble(i));
    }
}

void derive_short_exposure(const ConversionJob& job, uint64_t inverse_ratio)
{
    const BlockReader reader(job);
    const bool is_hdr = job.in.parse.hdr_ratio > 100;
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i) {
        ClassifiedLevels block{reader.averages(i), reader.isp_light(i)};
        if (is_hdr) {
            // The ISP classifies 12 bits, so its code for a brighter block is that of a clipped colour.
            const bool was_clipped = block.levels.largest() > kMax12Bit;
            // The clipping test has to come before this: at a ratio of 400 a level of 8000 becomes
            // 2000, which no longer shows that it was above 4095. A level of 3000 becomes 750 and
            // keeps the ISP's light.
            block.levels = scale_levels(block.levels, inverse_ratio, kRatioBits);
            if (was_clipped)
                block.light = reader.light_of_12_bits(block.levels);
        }
        // The over-exposure count belongs to the long exposure, so the derived block carries 0.
        job.out.se[i] = pack_block(block, kMax12Bit, 0);
    }
}

// Holds what is constant over the blocks of a frame. An empty optional means that its step is
// skipped.
class LongExposure {
public:
    LongExposure(const ConversionJob& job, const std::optional<GammaCurve>& gamma) : reader_(job), gamma_(gamma)
    {
        if (job.cal.sum_pregain && job.cal.gain_h != kUnityGain)
            sum_gain_ = job.cal.gain_h;
        if (job.in.sw_3ill && job.has_gain_sets())
            compensation_.emplace(job.cal);
    }

    awb_blk_stat_t convert(size_t i) const
    {
        // The gamma lifts the protection of reject codes, so with a curve such a block can be
        // rebuilt and get a new light.
        const bool rebuild = reader_.needs_rebuilding(i) && (gamma_ || !is_isp_reject(reader_.isp_light(i)));
        return pack_block(rebuild ? rebuilt(i) : averaged(i), kMax12Bit, reader_.over_exposure_nibble(i));
    }

private:
    ClassifiedLevels averaged(size_t i) const
    {
        Levels levels = reader_.averages(i);
        // A compressed block is classified again even if the ISP had rejected it. One that is left
        // alone keeps the ISP's code.
        const bool rescaled = gamma_ && hw_adapt_vgamma_rescale(*gamma_, levels);
        return {levels, rescaled ? reader_.light_of_12_bits(levels) : reader_.isp_light(i)};
    }

    /// The ISP has calibrated its averages but not its sums, so that is made up for here.
    ClassifiedLevels rebuilt(size_t i) const
    {
        // This must precede the reading of the sums, and it writes to the buffer: a second call
        // for the same block would apply the gain twice, turning a factor of 2 into 4.
        if (sum_gain_)
            reader_.apply_sum_gain(i, *sum_gain_);
        Levels levels = reader_.rebuilt(i);
        if (gamma_)
            hw_adapt_vgamma_rescale(*gamma_, levels);
        // The light is settled before the compensation and is not looked up again afterwards,
        // unlike in the multi-calibration mode.
        const uint32_t light = reader_.light_of_12_bits(levels);
        if (const ChannelRatios* ratios = compensation_ ? compensation_->ratios_for(light) : nullptr)
            levels = scale_levels(levels.limited(kMax12Bit), *ratios);
        return {levels, light};
    }

    BlockReader reader_;
    std::optional<GammaCurve> gamma_;
    std::optional<awb_gain_t> sum_gain_;
    std::optional<IlluminantCompensation> compensation_;
};

void convert_long_exposure(const ConversionJob& job, const std::optional<GammaCurve>& gamma)
{
    // With linear_en off the rebuild threshold is out of reach, so without a gamma each block
    // would come out as the plain copy anyway. Multiple exposures are copied even with linear_en
    // on.
    if (job.is_multi_exposure() || (!job.cal.linear_en && !gamma)) {
        copy_exposure(job, Exposure::kLong, job.out.le);
        return;
    }
    const LongExposure exposure(job, gamma);
    awb_blk_stat_t* out = job.out.le;
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i)
        out[i] = exposure.convert(i);
}

} // namespace

void hls_to_alg_single_cali(const ConversionJob& job)
{
    // Taken before the checks, so a bad ratio is logged even for a job that is then refused.
    const uint64_t inverse_ratio = inverse_hdr_ratio(job, kMode);
    if (!can_convert(job))
        return;
    const std::optional<GammaCurve> gamma = gamma_of(job);
    if (job.is_multi_exposure())
        convert_short_exposure(job, inverse_ratio);
    else if (job.forces_short_exposure())
        derive_short_exposure(job, inverse_ratio);
    convert_long_exposure(job, gamma);
}

} // namespace awb
