// The state of HDR white balance.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbaccessor/groups.h"
#include "hdrwb/settings.h"
#include "instance/light_stats.h"
#include "instance/luma_curve.h"
#include "instance/state/scheduler.h"
#include "instance/state/stat_buffers.h"
#include "runtime/log.h"

namespace awb {

enum HdrMethod : uint32_t {
    kHdrMethodNone = 0,
    kHdrMethodVirtualGamma = 1,
    kHdrMethodTwoExposures = 2, ///< the ISP delivers the statistics of both in one buffer
};

constexpr HdrMethod tuned_hdr_method(const awb_hdrconfig_Param& config, uint32_t vgamma_en)
{
    if (config.method2_enable == 1)
        return kHdrMethodTwoExposures;
    return vgamma_en == 1 ? kHdrMethodVirtualGamma : kHdrMethodNone;
}

struct hdrwb_frame_info_t {
    int32_t auto_test = 0;
    int32_t summary = 0; ///< 1: the smoothing adds to the frame's summary line
    uint32_t speed_mode = 0;
    int32_t light_value = 0;
    int32_t algo_light_value = 0;
    bool apply_pregain = false;
    uint32_t stat_kind = 0;
    uint32_t hdr_ratio = 100; ///< percent
    uint32_t hdr_mode = kHdrModeOff;
    uint32_t full_scale_level = 0;
    uint32_t midtone_gain = 0; ///< 1024 = 1.0
    uint32_t non_bayer = 0;
    uint32_t strobe_fired = 0;
    uint32_t trace = 0;
    uint32_t latest_hdr_ratio = 0; ///< 0 when the host has given none
};

/// The levels of the merged picture between which the gain passes from the long to the short exposure's.
struct HdrNodes {
    int32_t start = 0; ///< N1, the turning point
    int32_t stop = 0;  ///< N2
};

struct HdrNodeSearch {
    int32_t upper_start = 0; ///< N1b: the turning point of a smaller share of the pixels
    HdrNodes previous;       ///< before scaling
    int32_t previous_upper_start = 0;
    uint32_t aaho_ratio = 0;          ///< percent: how far the brightest pixels exceed full scale
    int32_t se_lv_offset = 0;         ///< how much brighter than the frame the short exposure's scene is
    bool from_host_histogram = false; ///< this estimate searched the host's histogram before its statistics
};

/// The neutral blocks of the short exposure under one light.
struct HdrLightStat {
    Rgb sum{};
    int32_t weight_sum = 0;
    int32_t block_count = 0;
    int32_t bright_count = 0; ///< that clip in the long exposure
    awb_xy_t xy{};
    Rgb gained_sum{}; ///< times StatCal
};

/// Percent, by light code.
struct HdrProbabilities {
    PerLight<int32_t> p0{};
    PerLight<int32_t> p1{};
    PerLight<int32_t> p2{};
    PerLight<int32_t> p{};
    bool any_light = false;

    bool is_present(int32_t light) const { return any_light && p0[light] > 0; }
};

/// How a light's measured colour and its expected one become its equivalent colour.
struct HdrLightPrediction {
    int32_t day_probability = 0;
    int32_t trusted_probability = 0; ///< lowered by the light value and the sun assist
    int32_t eqv_probability = 0;     ///< and by a small number of blocks
    awb_xy_t spatial_point{};
    awb_xy_t current_point{};
    awb_xy_t eqv_point{};
    awb_gain_t current_gain{};
    awb_gain_t spatial_gain{};
    awb_gain_t eqv_gain{};
};

struct HdrTargetDistance {
    awb_xy_t reference_point{};
    awb_xy_t estimated_point{};
    int32_t distance = 0;
    int32_t largest_light = 0;
    int32_t largest_light_count = 0;
};

inline constexpr int32_t kFullHdrConfidence = 256;

struct HdrConfidence {
    // What it goes by.
    std::array<int32_t, 3> group_counts{}; ///< blocks of warm light, fluorescent light and daylight
    int32_t largest_daylight_x = 0;
    int32_t smallest_warm_x = 0;
    int32_t extra_color_amount = 0;
    int32_t warm_share = 0; ///< percent
    int32_t daylight_share = 0;
    int32_t daylight_lead = 0;

    /// By block count, distance, mixture, light-value offset, extra colours, outdoor probability and light value.
    std::array<int32_t, 7> factors{};
    int32_t custom = 0;
    int32_t total = 0;
};

enum HdrProtection : uint8_t { kSlopeLimited = 0x01, kSlopeKeptFromZero = 0x10 };

struct hdrwb_handle_t {
    static constexpr uint32_t kNoSensor = UINT32_MAX;

    uint32_t sensor_index = kNoSensor;
    Logger log; ///< at the level of the frame
    config::awb_grouphdrwb_Param tuning{};
    HdrSettings settings;
    hdrwb_frame_info_t frame;
    awb_hdr_ccm_t ccm{};
    bool mode_changed = false;

    CoreState stage = AWB_CORE_STATE_INPUT; ///< the scheduler drives it beside the estimate's own

    Relaxed<uint32_t> hdr_wb_method = kHdrMethodNone; ///< also read by the thread that posts statistics
    bool se_hdr_configured = false;
    bool vhdr_en = false;        ///< this frame has two exposures
    bool se_hdr_en = false;      ///< it has one, whose highlights are balanced apart
    bool roi_en = false;         ///< standing down for weight control
    bool runtime_enable = false; ///< this estimate balances the short exposure

    std::unique_ptr<BlockArray> se_stat_buf; ///< the adaptor fills it
    std::vector<awb_pb_stat_t> se_cb_stat;   ///< every block of the grid, classified; filled in simulation only

    // By the frame's light value.
    PerLight<awb_gain_t> prefer_gains{};
    PerLight<int32_t> reliable_counts{};
    int32_t light_value_confidence = 0;
    LumaCurve block_weights{};

    // An estimate, in its order.
    HdrNodeSearch search;
    HdrNodes nodes;
    PerLight<HdrLightStat> lights{};
    int32_t total_block_count = 0;       ///< of the last estimate that gathered statistics
    int32_t accumulated_block_count = 0; ///< since this estimate began
    HdrProbabilities probabilities;
    int32_t outdoor_probability = 0; ///< by the sun assist, 1024 = certain
    PerLight<HdrLightPrediction> predictions{};
    PerLight<awb_gain_t> light_gains{}; ///< each light's equivalent gain times its prefer gain
    bool no_reliable_light = false;
    HdrTargets estimate; ///< of the short exposure alone
    HdrTargetDistance target_distance;
    HdrConfidence confidence;
    HdrExposureGains se; ///< between that and the long exposure's, by the confidence

    // The last output.
    bool stable = false;
    int32_t ai_shift_ratio = 0; ///< percent
    uint8_t protection_flags = 0;
    HdrNodes output_nodes;
    awb_slopes_t output_slopes{};
    awb_gain_t protected_gain{};
    awb_gain_t se_output_gain = kUnityGain;
    bool se_output_valid = false;
    int32_t se_cct = 0; ///< of `se_output_gain`; `estimate_cct` sets it

    /// For the lines that automatic test tools read too.
    Logger test_log() const { return log.at(log.level != 0 || frame.auto_test != 0); }

    awb_rotation_t rotation() const { return settings.stat_config.rotation; }
    int32_t window_count() const { return settings.stat_config.win_num_x * settings.stat_config.win_num_y; }
    awb_aaho_t* ae_histogram() const { return settings.ae_histogram.data; }
    int32_t se_light_value() const { return search.se_lv_offset + frame.light_value; }
    int32_t se_algo_light_value() const { return search.se_lv_offset + frame.algo_light_value; }
    bool may_run() const { return settings.awb_mode == AWB_MODE_AUTO && !roi_en; }
    bool is_tuned_on() const { return tuning.hdrconfig.method2_enable == 1 || tuning.hdrconfig.se_hdr_enable == 1; }
};

} // namespace awb
