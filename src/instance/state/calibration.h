// What an instance derives from its module's calibration and its tuning, once for each load.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/common.h"
#include "runtime/gain.h"

namespace awb {

/// How this module differs from the golden one under light of high, middle and low colour temperature.
struct awb_cal_illum_t {
    // A bit for each light code.
    uint16_t keep_mask = 0x00E0; ///< statistics that count as they are
    uint16_t hm_mask = 0x0018;   ///< compensated by the high and middle pregains
    uint16_t hl_mask = 0x0006;   ///< by the high and low ones

    // Unit gain over golden gain.
    awb_gain_t pregain_h = kUnityGain;
    awb_gain_t pregain_m = kUnityGain;
    awb_gain_t pregain_l = kUnityGain;

    uint32_t GainSetNum = 0;  ///< lights that the module was calibrated under
    uint32_t CalIllum_En = 0; ///< not 0: compensate each light by its own pregain
    uint32_t CalIllumDbg = 0; ///< 1: dump the statistics of every frame

    awb_otpgain_Param chosen{}; ///< the gains that the pregains came from

    bool compensates() const { return CalIllum_En != 0 && (GainSetNum == 2 || GainSetNum == 3); }
};

/// Set by `update_common_var` and the two refresh steps before it.
struct CommonVariables {
    awb_gain_t StatCal{};   ///< the D65 gain, which every gain inside the algorithm is relative to
    awb_gain_t OutputCal{}; ///< the same for this module

    /// Of the spatial gains divided by StatCal, by `awb_spatial_gain`.
    std::array<awb_xy_t, AWB_SPAT_GAIN_NUM> spatial_points{};

    // For the host's scene detection.
    awb_gain_t asd_d65_gain{};
    awb_gain_t asd_cwf_gain{};

    uint32_t algo_rate = 0; ///< estimates per second; 0 for one in every frame
    int32_t non_bayer = 0;
    uint32_t RcCnv = 0; ///< 0 or 1
    uint32_t calib_light_num = 0;

    /// False as long as no tuning has been accepted.
    bool tuned() const { return StatCal.r != 0 && StatCal.g != 0 && StatCal.b != 0; }
};

} // namespace awb
