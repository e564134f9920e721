#include "hwstat/convert/conversion.h"

#include <algorithm>

#include "hwstat/block.h"
#include "hwstat/bounds.h"

namespace awb {
namespace {

constexpr char kName[] = "do_pars_hls_to_algo";

void apply_isp_switches(hw_adapt_cal_t& cal, const ParseResult& parse)
{
    if (parse.rebuild_every_block) {
        cal.linear_en = 1;
        cal.linear_threshold = -1;
    }
    cal.sum_pregain = parse.sum_pregain.value_or(cal.sum_pregain != 0);
    cal.hw_3ill = parse.hw_3ill.value_or(cal.hw_3ill != 0);
}

void log_block(const ConversionJob& job, uint32_t index)
{
    const awb_blk_stat_t& le = job.out.le[index];
    if (!job.is_multi_exposure() || !job.out.se) {
        AWB_LOG(job.log, "[%s] le[%d]:%d %d %d %d\n", kName, index, le.r, le.g, le.b, block_light(le));
        return;
    }
    const awb_blk_stat_t& se = job.out.se[index];
    AWB_LOG(job.log, "[%s] le[%d]:%d %d %d %d, se[%d]:%d %d %d %d\n", kName, index, le.r, le.g, le.b, block_light(le),
            index, se.r, se.g, se.b, block_light(se));
}

void log_sample_blocks(const ConversionJob& job)
{
    AWB_LOG(job.log, "[%s][sw_3ill:%d][hw_3ill:%d][num_3ill:%d][hls_result:%d] r_avg, g_avg, b_avg, lightsrc:\n", kName,
            job.in.sw_3ill, job.cal.hw_3ill, job.cal.num_3ill, job.is_multi_exposure() ? 2 : 0);
    if (!job.out.le) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, NULL pointer le[%p]\n", kName, static_cast<void*>(job.out.le));
        return;
    }
    if (!grid_fits(job.config, job.in.parse.platform) || job.config.width == 0)
        return;
    const uint32_t step = std::max(job.config.height / 3, 2u) - 1;
    for (uint32_t row = 0; row < job.config.height; row += step)
        log_block(job, row * job.config.width);
}

} // namespace

bool is_conversion_request(const ConversionJob& job, const char* mode)
{
    if (!(job.out.request & kRequestConversion)) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, invalid parsing request %d\n", mode, job.out.request);
        return false;
    }
    if (!grid_fits(job.config, job.in.parse.platform)) {
        AWB_LOG_ALWAYS(job.log, "[%s] Error, invalid buffer size in: (%d, %d) out: (%d, %d)\n", mode, job.config.width,
                       job.config.height, job.config.blocks(), hls_max_blocks(job.in.parse.platform));
        return false;
    }
    return true;
}

bool has_parsed_frame(const ConversionJob& job, const char* mode)
{
    if (job.in.hls && job.in.parse.hls_result != HlsResult::kNone)
        return true;
    AWB_LOG_ALWAYS(job.log, "[%s] Error, invalid hls result buffer %d\n", mode,
                   static_cast<int>(job.in.parse.hls_result));
    return false;
}

uint32_t do_pars_hls_to_algo(ConversionJob job)
{
    if (!job.out.le)
        AWB_LOG_ALWAYS(job.log, "[%d][%s] null statistic buffer!!\n", job.sensor_index, kName);
    apply_isp_switches(job.cal, job.in.parse);

    uint32_t fullbit_scale = 0;
    if (job.in.sw_3ill && !job.cal.hw_3ill && job.has_gain_sets())
        hls_to_alg_multi_cali(job);
    else if (job.in.fullbit_en && job.in.parse.hls_result == HlsResult::kSingleExposure)
        fullbit_scale = hls_to_alg_fullbit_stats(job);
    else
        hls_to_alg_single_cali(job);

    if (job.log.level != 0)
        log_sample_blocks(job);
    return fullbit_scale;
}

} // namespace awb
