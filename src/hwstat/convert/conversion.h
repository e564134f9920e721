// The conversion of block statistics into the algorithm's blocks, and its three modes.
#pragma once

#include <cstdint>

#include "chroma_eq/frame.h"
#include "hwstat/records.h"
#include "runtime/log.h"

namespace awb {

/// Everything that a conversion reads, copied out of the adaptor so that it runs without a lock.
struct ConversionJob {
    uint32_t sensor_index;
    Logger log;
    hw_adapt_cal_t cal;
    hw_adapt_config_t config;
    hw_adapt_algo_in_t in;
    hw_adapt_algo_out_t out;

    bool is_multi_exposure() const { return in.parse.hls_result == HlsResult::kMultiExposure; }

    /// The module was calibrated under more than one light, and the AWB mode is an automatic one.
    bool has_gain_sets() const
    {
        return (cal.num_3ill == 2 || cal.num_3ill == 3) &&
               (in.awb_mode == AWB_MODE_AUTO || in.awb_mode == AWB_MODE_MWB2);
    }

    /// A short exposure is wanted of an ISP that could give one, and is derived from the long one.
    bool forces_short_exposure() const
    {
        return in.parse.hls_result == HlsResult::kSingleExposure && out.se && in.parse.platform > HW_ADAPT_PLF_V6_S;
    }
};

/// Converts by the mode that the job calls for. Returns the scale of full-bit blocks (1000 = unscaled), else 0. A
/// failure is logged and leaves the blocks as they were.
uint32_t do_pars_hls_to_algo(ConversionJob job);

/// Logs why not, as `mode`, unless the job asks for a conversion that fits its buffers.
bool is_conversion_request(const ConversionJob& job, const char* mode);

/// Logs why not, as `mode`, unless the buffer holds a parsed frame.
bool has_parsed_frame(const ConversionJob& job, const char* mode);

/// Compensates every block for the calibration of its own light.
void hls_to_alg_multi_cali(const ConversionJob& job);

/// For one calibration light, or an ISP that compensates by itself. The only mode that takes two exposures.
void hls_to_alg_single_cali(const ConversionJob& job);

/// Keeps 16 bits of every level. Returns their scale.
uint32_t hls_to_alg_fullbit_stats(const ConversionJob& job);

} // namespace awb
