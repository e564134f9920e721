// An HDR frame as a host hands it over whose exposure control has already parsed the statistics: the blocks of both
// exposures, and the histogram that places the transition between their gains.
#pragma once

#include <cstdint>
#include <memory>

#include "chroma_eq/chroma_eq.h"
#include "simulator/scene.h"

namespace sim {

/// In the form of ISP 7s.
class HdrStatistics {
public:
    /// `scene` is on the scale of the long exposure, and may exceed it by `hdr_ratio` percent.
    HdrStatistics(const Scene& scene, const awb_stat_config_t& config, std::uint32_t hdr_ratio);

    /// The input of AWB_ALGO_CTRL_SET_HLS_BUF, valid while this object lives. The library may write to the histogram,
    /// so each call renews it.
    awb_hls_buf_info_t hand_over(std::uint32_t hdr_mode = 1);

private:
    struct Buffers {
        hls_multi_stat_t blocks;
        awb_aaho_t measured;
        awb_aaho_t histogram;
        std::uint8_t histogram_tail[AWB_AAHO_MIN_SIZE - sizeof(awb_aaho_t)];
    };

    std::unique_ptr<Buffers> buffers_ = std::make_unique<Buffers>();
};

} // namespace sim
