// The gains of an instance on their way from the estimate to the host.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/frame.h"
#include "runtime/gain.h"

namespace awb {

/// The colour temperature and tint of a gain, with the values that they came from.
struct awb_cct_info_t {
    int32_t reserved[4];
    awb_xy_t point;
    int32_t mired_high;
    int32_t mired_low;
    int32_t mired;
    int32_t f_upper; ///< the Y of fluorescent index 100
    int32_t f_lower; ///< of -100
    int32_t f_middle;
    int32_t df_upper; ///< likewise for the daylight-fluorescent index
    int32_t df_lower;
    int32_t df_middle;
    int32_t cct; ///< kelvin
    int32_t F_Idx;
    int32_t DF_Idx;
};
AWB_ASSERT_SIZE(awb_cct_info_t, 72);

/// A frame's gains as the ISP takes them.
struct ReformattedGains {
    awb_gain_t awb = kUnityGain;
    awb_gain_t pregain_removed = kUnityGain; ///< `awb` as the golden module would have it
    awb_gain_t full_wb = kUnityGain;
    awb_gain_t target = kUnityGain;
    awb_gain_t no_pref = kUnityGain;            ///< for the golden module
    awb_gain_t calibrated_no_pref = kUnityGain; ///< for this one
};

/// How far an estimate could trust the neutral blocks of its frame.
enum class ReliableMode : uint32_t { kReliable = 0, kPartlyReliable = 1, kNotReliable = 2 };

struct Gains {
    static constexpr int32_t kDefaultCct = 5000;

    // What the last estimate arrived at, relative to StatCal.
    awb_gain_t target{};
    awb_gain_t target_no_pref{};
    awb_gain_t full_wb{};

    // What follows the two targets, by statistics kind and also relative to StatCal.
    std::array<awb_gain_t, AWB_STAT_KIND_NUM> output{};
    std::array<awb_gain_t, AWB_STAT_KIND_NUM> output_no_pref{};

    int32_t speed = 0;   ///< percent of the remaining distance per frame, unless the host controls it
    uint32_t stable = 0; ///< 1: the output has arrived
    ReliableMode prediction_state = ReliableMode::kReliable; ///< of the last estimate

    awb_cct_info_t cct_info = default_cct_info();
    int32_t full_wb_cct = kDefaultCct;

    ReformattedGains reformatted;        ///< of the last frame, in the sensor's own colours
    awb_gain_t last_output = kUnityGain; ///< the AWB gain that the last frame handed out

    awb_gain_t custom{};        ///< the host's, from the main input
    awb_gain_t custom_target{}; ///< the same divided by OutputCal

private:
    static constexpr awb_cct_info_t default_cct_info()
    {
        awb_cct_info_t info{};
        info.cct = kDefaultCct;
        info.F_Idx = info.DF_Idx = 100;
        return info;
    }
};

} // namespace awb
