// The parsers, one for each ISP generation, that bring raw statistics into block statistics.
#pragma once

#include <cstdint>

#include "hwstat/records.h"
#include "runtime/log.h"

namespace awb {

/// Everything that a parse reads, copied out of the adaptor so that it runs without a lock.
struct ParseJob {
    uint32_t sensor_index;
    Logger log;
    uint32_t platform;
    hw_adapt_config_t config;
    hw_adapt_aao_in_t in;
};

/// Without statistics a parser writes nothing and only describes them. A failure leaves the blocks as they were.
ParseResult awb_stat_main_v4_6(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v5_0(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v6_0(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v6_s(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v7_0(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v7_s(const ParseJob& job, hw_adapt_hls_out_t& out);
ParseResult awb_stat_main_v8_0(const ParseJob& job, hw_adapt_hls_out_t& out);

} // namespace awb
