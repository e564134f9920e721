// What the host has told an instance through control requests.
#pragma once

#include <cstdint>

#include "chroma_eq/assists.h"
#include "chroma_eq/context.h"
#include "chroma_eq/face.h"

namespace awb {

/// Whether an AWB mode estimates the light, as opposed to being told.
constexpr bool is_automatic(uint32_t awb_mode)
{
    return awb_mode == AWB_MODE_AUTO || awb_mode == AWB_MODE_MWB2;
}

/// An RGBW ratio of 1.0.
inline constexpr int32_t kRgbwRatioUnit = 1024;

struct HostContext {
    uint32_t awb_mode = AWB_MODE_AUTO;
    uint32_t hdr_mode = 0;     ///< only reported; HDR white balance goes by the frame's
    bool mode_changed = false; ///< either mode was set since the last frame
    uint32_t mono = 0;         ///< 1: a monochrome sensor, whose gains are unity
    uint32_t isp_platform = 5;

    awb_sensor_info_t sensor{};
    awb_pipeline_info_t pipeline{};
    awb_otp_gain_info_t otp{};
    awb_speed_ctrl_t speed_ctrl{};

    /// The virtual gamma of frames that bring no pair of their own: the tone mapping's, or until the host sends
    /// one, the debug properties'.
    uint32_t vgamma_tp = 0;
    uint32_t vgamma_ct = 0;
    bool vgamma_from_tone_mapping = false;
    int32_t rgbw_ratio = kRgbwRatioUnit;
    int32_t iso = 0;
    awb_light_ratios_t light_ratios{};
    awb_hdr_exposure_t latest_exposure{};
    awb_gain_t sim_target_gain{};
};

/// The latest input for each assist. A stage clears the flag of the one it takes.
struct AssistInputs {
    awb_fd_area_t fd{};
    awb_aifa_info_t aifa{};
    uint32_t aifa_enable = 0;
    bool aifa_is_new = false;

    // These two have their flag inside.
    awb_sa_info_t sun{};
    awb_ma_info_t map{};

    struct ColorSensor {
        awb_cs_info_t reading{};
        bool is_new = false;
    } color_sensors[2]; ///< front, inverse
};

} // namespace awb
