#include <array>

#include "hwstat/convert/levels.h"

namespace awb {
namespace {

constexpr char kMode[] = "hls_to_alg_fullbit_stats";
constexpr int kMidtoneGainBits = 10; ///< the midtone gain has 1024 for 1.0

/// The three calibrations of the module.
enum GainSet { kHigh, kMiddle, kLow, kGainSets };

GainSet gain_set_of(uint32_t light)
{
    if (light == AWB_LIGHT_F || light == AWB_LIGHT_CWF)
        return kMiddle;
    return light == AWB_LIGHT_T || light == AWB_LIGHT_WF ? kLow : kHigh;
}

class FullBitExposure {
public:
    FullBitExposure(const ConversionJob& job, uint64_t inverse_ratio)
        : job_(job), reader_(job), inverse_ratio_(inverse_ratio),
          saturated_threshold_(pixel_threshold(job.config, job.cal.fullbit_threshold))
    {
        const std::array gains{job.cal.gain_h, job.cal.gain_m, job.cal.gain_l};
        for (size_t from = 0; from < kGainSets; ++from) {
            for (size_t to = 0; to < kGainSets; ++to)
                ratios_[from][to] = gain_ratios(gains[to], gains[from]);
        }
    }

    ClassifiedLevels convert(size_t i) const
    {
        const Levels averages = reader_.averages(i);
        const bool saturated = reader_.over_exposed_pixels(i) > saturated_threshold_;
        if (!saturated && reader_.needs_rebuilding(i))
            return classify(scaled(reader_.rebuilt(i)), kHigh);
        if (averages.largest() <= kMax12Bit)
            return {scaled(averages), reader_.isp_light(i)};
        if (saturated)
            return {averages, AWB_LIGHT_INVALID};
        return classify(scaled(averages), isp_gain_set(averages, reader_.isp_light(i)));
    }

    Levels scaled(Levels levels) const
    {
        if (job_.in.apply_midtone_gain)
            levels = scale_levels(levels, job_.in.midtone_gain, kMidtoneGainBits);
        if (job_.in.divid_hdr && job_.in.parse.hdr_ratio > 100)
            levels = scale_levels(levels, inverse_ratio_, kRatioBits);
        return levels;
    }

    const BlockReader& reader() const { return reader_; }
    int64_t saturated_threshold() const { return saturated_threshold_; }

private:
    /// The calibration that the ISP applied to a block, having seen only its clipped colour.
    GainSet isp_gain_set(const Levels& averages, uint32_t isp_light) const
    {
        if (isp_light < AWB_LIGHT_NUM)
            return gain_set_of(isp_light);
        const auto& areas = job_.config.light_areas;
        const int32_t x = awb_rgb_to_xy(averages.color(), job_.config.rotation).x;
        if (x < std::max(areas[AWB_LIGHT_T].x_max, areas[AWB_LIGHT_WF].x_max))
            return kLow;
        return x < std::max(areas[AWB_LIGHT_F].x_max, areas[AWB_LIGHT_CWF].x_max) ? kMiddle : kHigh;
    }

    /// Classifies by all the bits, and moves the block to its light's calibration if it has another.
    ClassifiedLevels classify(const Levels& levels, GainSet applied) const
    {
        const uint32_t light = reader_.light_of_16_bits(levels);
        const GainSet due = gain_set_of(light);
        if (due == applied || !job_.has_gain_sets())
            return {levels, light};
        const Levels moved = scale_levels(levels, ratios_[applied][due]);
        return {moved, reader_.light_of_16_bits(moved)};
    }

    const ConversionJob& job_;
    BlockReader reader_;
    uint64_t inverse_ratio_;
    int64_t saturated_threshold_;
    std::array<std::array<ChannelRatios, kGainSets>, kGainSets> ratios_;
};

/// The blocks of each light. The strobe's entry counts every code that is not another light's.
struct LightCensus {
    std::array<int, AWB_LIGHT_NUM> lights{};
    int dark_invalid = 0;
    int dark_outside = 0;

    void add(uint32_t light, bool dark_and_unlit)
    {
        ++lights[light < AWB_LIGHT_NUM ? light : 0];
        dark_invalid += dark_and_unlit && light == AWB_LIGHT_INVALID;
        dark_outside += dark_and_unlit && light == AWB_LIGHT_OUTSIDE;
    }
};

void log_reclassification(const ConversionJob& job, const FullBitExposure& exposure, uint32_t scale)
{
    LightCensus isp;
    LightCensus ours;
    int dark_and_unlit_blocks = 0;
    for (size_t i = 0; i < job.config.blocks(); ++i) {
        const uint32_t before = exposure.reader().isp_light(i);
        const uint32_t after = block_light(job.out.le[i]);
        const bool dark_and_unlit =
            exposure.reader().averages(i).largest() <= kMax12Bit && before >= AWB_LIGHT_NUM && after >= AWB_LIGHT_NUM;
        dark_and_unlit_blocks += dark_and_unlit;
        isp.add(before, dark_and_unlit);
        ours.add(after, dark_and_unlit);
    }
    const auto& a = isp.lights;
    const auto& b = ours.lights;
    AWB_LOG(job.log,
            "[%s] T(%d->%d) WF(%d->%d) F(%d->%d) CWF(%d->%d) D(%d->%d) S(%d->%d) DF(%d->%d) Err(%d->%d) multi_cali(%d) "
            "ill_num(%d) linear_en(%d) err_block_thr(%d) divid_hdr(%d/%d) apply_midtone_gain(%d/%d) "
            "hdrinv_midtone(%d) under 0xFFF err(%d) 0xE(%d->%d) 0xF(%d->%d)\n",
            kMode, a[1], b[1], a[2], b[2], a[3], b[3], a[4], b[4], a[5], b[5], a[6], b[6], a[7], b[7], a[0], b[0],
            job.has_gain_sets(), job.cal.num_3ill, job.cal.linear_en, static_cast<int>(exposure.saturated_threshold()),
            job.in.divid_hdr, job.in.parse.hdr_ratio, job.in.apply_midtone_gain, job.in.midtone_gain, scale,
            dark_and_unlit_blocks, isp.dark_invalid, ours.dark_invalid, isp.dark_outside, ours.dark_outside);
}

} // namespace

uint32_t hls_to_alg_fullbit_stats(const ConversionJob& job)
{
    const uint64_t inverse_ratio = inverse_hdr_ratio(job, kMode);
    if (!is_conversion_request(job, kMode) || !has_parsed_frame(job, kMode))
        return 0;
    const bool force_se = job.forces_short_exposure();
    if (!job.out.le) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, Null algo opt buffer! le(%p) se(%p) hdr_mode(%d) force_se(%d)\n", kMode,
                       static_cast<void*>(job.out.le), static_cast<void*>(job.out.se), job.in.parse.hdr_mode, force_se);
        return 0;
    }

    const FullBitExposure exposure(job, inverse_ratio);
    for (size_t i = 0, blocks = job.config.blocks(); i < blocks; ++i) {
        const ClassifiedLevels block = exposure.convert(i);
        job.out.le[i] = pack_block(block, UINT16_MAX, exposure.reader().over_exposure_nibble(i));
        if (force_se)
            job.out.se[i] = pack_block(block, UINT16_MAX, 0);
    }

    constexpr uint32_t kUnscaled = 1000;
    const uint32_t scale = exposure.scaled({kUnscaled, kUnscaled, kUnscaled}).g;
    if (job.log.level != 0)
        log_reclassification(job, exposure, scale);
    return scale;
}

} // namespace awb
