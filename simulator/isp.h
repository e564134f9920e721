// The statistics unit of each ISP generation: a scene goes in, and the bytes that the hardware would write come out.
// It shares no code with the library's parsers, so that a mistake on either side shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chroma_eq/statistics.h"
#include "simulator/scene.h"

namespace sim {

/// The values are the ISP platform ids.
enum class Isp : std::uint32_t { k4_6Packed = 1, k4_6, k5_0, k6_0, k6s, k7_0, k7s, k8_0 };

inline constexpr std::array kIsps{Isp::k4_6Packed, Isp::k4_6, Isp::k5_0, Isp::k6_0,
                                  Isp::k6s,        Isp::k7_0, Isp::k7s,  Isp::k8_0};

/// One line for each row of the scene, each as short as the format allows.
struct RawStatistics {
    std::vector<std::uint8_t> bytes;
    std::uint32_t line_size = 0;
};

/// Where `color` lies in the XY domain of `rotation`.
awb_xy_t chromaticity(const Color& color, awb_rotation_t rotation);

/// The awb_light_code that the ISP gives a block of this colour.
int classify(const Color& color, const awb_stat_config_t& config);

/// One exposure. The ISP takes the window size, the rotation and the light areas from `config`. A value too large for
/// its field saturates, so the wide formats carry a scene beyond full scale as it is.
RawStatistics encode(Isp isp, const awb_stat_config_t& config, const Scene& scene);

/// The two exposures of an HDR frame, the first `hdr_ratio` percent of the second. Only ISP 7.0 and later have this.
RawStatistics encode(Isp isp, const awb_stat_config_t& config, const Scene& long_exposure, const Scene& short_exposure,
                     std::uint32_t hdr_ratio);

/// The same sums in the arrays that multi-camera sync compares.
std::vector<std::uint8_t> encode_for_sync(Isp isp, const awb_stat_config_t& config, const Scene& scene);

} // namespace sim
