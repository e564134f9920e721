// What HDR white balance is told, each member by its own control id.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/context.h"
#include "chroma_eq/frame.h"
#include "chroma_eq/tuning.h"
#include "instance/light_stats.h"
#include "instance/state/window.h"
#include "runtime/gain.h"

namespace awb {

/// The exposure histogram. The host keeps it alive, and the module may write into it.
struct HdrAeHistogram {
    awb_aaho_t* data;
    uint32_t size; ///< bytes that the host gave; fewer than an awb_aaho_t are not used
};

struct HdrCustomMultiInfo {
    uint32_t ctrl;       ///< 1 while a custom multi-WB configuration is active
    uint32_t enable;     ///< its first word
    uint32_t confidence; ///< its second, 256 = full
    awb_gain_t gain;
};

struct HdrWeightControl {
    uint32_t preset_enable;
    uint32_t roi_enable;
};

struct HdrStatisticsMode {
    uint32_t vgamma_en;
    int32_t strobe_crop_x; ///< parent blocks
    int32_t strobe_crop_y;
    uint8_t divid_hdr;
    uint8_t apply_midtone_gain;
    uint8_t fullbit_en;
};

/// What brings a gain into the form that the ISP takes.
struct HdrOutputFormat {
    awb_color_matrices_t matrices;
    awb_gain_t raw_pregain;
    int32_t gain_unit;
    int32_t gain_max;
};

struct HdrSpatialCurves {
    int32_t mode;
    PerLight<int32_t> dark_knees;
};

/// The gains of one exposure with and without preference, and that which makes its whites neutral.
struct HdrTargets {
    awb_gain_t target = kUnityGain;
    awb_gain_t no_pref = kUnityGain;
    awb_gain_t full_wb = kUnityGain;
};

using GainByKind = std::array<awb_gain_t, AWB_STAT_KIND_NUM>;
inline constexpr GainByKind kUnityByKind{kUnityGain, kUnityGain, kUnityGain, kUnityGain};

/// The targets of an exposure and the output gains that follow them, all relative to StatCal.
struct HdrExposureGains {
    HdrTargets targets;
    GainByKind output = kUnityByKind;
    GainByKind output_no_pref = kUnityByKind;
};

/// For each of the first generation's extra colours, the parent blocks in its windows. Both forms come first, then
/// the excluded colours.
using HdrExtraColorRows =
    std::array<std::array<int32_t, AWB_EXTRA_COLOR_WINDOWS>, 2 * AWB_EXTRA_COLORS + AWB_EXCLUDE_COLORS>;

/// The second generation's weights of the statistics, of their objects and of their exclusions.
using HdrExtraColorValues = std::array<int32_t, 3>;

struct HdrSettings {
    awb_pb_config_t grid = awb_pb_grid_default();
    awb_stat_config_t stat_config{};
    uint32_t awb_mode = AWB_MODE_AUTO;
    uint32_t gen2 = 0;

    // From the tuning of the long exposure.
    awb_convergency_Param convergency{};
    awb_oneshot_Param oneshot{};
    HdrWeightControl weight_control{};
    HdrStatisticsMode statistics{};
    HdrOutputFormat format{};
    awb_gain_t pregain = kUnityGain; ///< StatCal
    std::array<awb_xy_t, AWB_SPAT_GAIN_NUM> spatial_points{};
    HdrSpatialCurves spatial_curves{};
    awb_p0_refinement_t p0_refinement{};
    uint32_t aisa_enable = 0;

    // From the host.
    awb_speed_ctrl_t speed_ctrl{};
    HdrAeHistogram ae_histogram{};
    uint32_t prescaled = 0;
    HdrCustomMultiInfo custom{};

    // From the estimate of the long exposure.
    const awb_blk_stat_t* le_stat_buf = nullptr;
    uint32_t sa_enable = 0;
    HdrExposureGains le;
    HdrExtraColorRows extra_color_rows{};
    HdrExtraColorValues extra_color_values{};

    /// The statistics keep all their bits, in the scale of the short exposure.
    bool in_short_scale() const { return statistics.divid_hdr == 1 && statistics.fullbit_en == 1 && prescaled == 0; }
};

} // namespace awb
