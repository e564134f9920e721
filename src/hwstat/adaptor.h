// The statistics adaptor: turns the raw statistics of any ISP generation into the algorithm's blocks.
//
// It works in two steps. A parser brings the raw statistics (AAO) into block statistics (HLS), usually on the thread
// that posts them, and the conversion makes blocks of those, on the thread that runs the frame. The two may overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "hwstat/records.h"
#include "runtime/control.h"
#include "runtime/log.h"

namespace awb {

struct hw_adapt_ctx_t {
    uint32_t sensor_index = 0;
    Logger log;
    uint32_t platform = 0; ///< hw_adapt_platform

    /// The block statistics of a frame that is parsed and converted in one call.
    std::unique_ptr<std::byte[]> local_buffer;
    uint32_t local_buffer_size = 0;

    // Both threads use these, so only the adaptor touches them, under its lock.
    hw_adapt_hls_info_t info;
    hw_adapt_pars_in_t input;
    ParseResult host_buffer_parse;
};

enum hw_adapt_status_t : uint32_t {
    kHwAdaptOk = 0,
    kHwAdaptBadInput = 4,
    kHwAdaptBadOutput = 5,
    kHwAdaptBadConfig = 6,
};

/// Each record may be shorter than its type, and then replaces only the start of the one before (an output, that of an
/// empty one). It replaces no address that it cuts.
enum hw_adapt_ctrl_id_t : uint32_t {
    e_hw_adaptor_ctrl_set_config = 0,          ///< in hw_adapt_config_t
    e_hw_adaptor_ctrl_set_pars_input = 1,      ///< in hw_adapt_pars_in_t
    e_hw_adaptor_ctrl_aao_to_hls = 2,          ///< in hw_adapt_aao_in_t, in and out hw_adapt_hls_out_t
    e_hw_adaptor_ctrl_hls_to_algo = 3,         ///< in hw_adapt_algo_in_t, out hw_adapt_algo_out_t
    e_hw_adaptor_ctrl_aao_to_algo = 4,         ///< in hw_adapt_pars_in_t, out hw_adapt_algo_out_t
    e_hw_adaptor_ctrl_get_hls_result = 5,      ///< out HlsResult of the last parse
    e_hw_adaptor_ctrl_get_hls_info = 7,        ///< out hw_adapt_hls_info_t
    e_hw_adaptor_ctrl_set_hls_buf = 8,         ///< in hw_adapt_aao_in_t without statistics: describes the host's buffer
    e_hw_adaptor_ctrl_remap_hdr_wb_output = 9, ///< in hw_adapt_hdr_in_t, which it updates; out awb_hw_info_t
    e_hw_adaptor_ctrl_free_local_buf = 10,     ///< no record
    e_hw_adaptor_ctrl_ai_remap_hdr_wb_output = 11 ///< in awb_ai_remap_input_t, out awb_hw_info_t
};

void hw_adapt_set_info(hw_adapt_ctx_t& ctx, const hw_adapt_info_t& info);

/// Forgets all but the configuration, and selects the parser of the ISP platform for every instance of the process.
void hw_adapt_init(uint32_t sensor_index, hw_adapt_ctx_t& ctx);

void hw_adapt_set_data(hw_adapt_ctx_t& ctx, const hw_adapt_cal_t& cal);
void hw_adapt_notify(const hw_adapt_ctx_t& ctx, uint32_t event);

/// An unknown id does nothing. A parse or conversion that fails logs why and still answers kHwAdaptOk.
hw_adapt_status_t hw_adapt_ctrl(hw_adapt_ctx_t& ctx, uint32_t id, ControlInput in = {}, ControlOutput out = {});

/// What e_hw_adaptor_ctrl_set_hls_buf said of the host's buffer.
ParseResult hw_adapt_host_buffer_parse(const hw_adapt_ctx_t& ctx);

} // namespace awb
