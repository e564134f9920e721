// The records that both generations need: where the lights lie for this sensor, and how gains reach the ISP.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "simulator/scene.h"
#include "simulator/tuning/tuning.h"

namespace sim {
namespace {

using enum Light;

/// The library classifies with the rotation and the areas given here, not with those of the tuning: keep them equal.
awb_stat_config_t statistics_windows(const Calibration& calibration)
{
    awb_stat_config_t config{};
    config.win_num_x = kGridWidth;
    config.win_num_y = kGridHeight;
    config.win_size_x = config.win_size_y = config.pitch_x = config.pitch_y = 16;
    config.err_shift_bit = 3; // the 256 pixels of a window then span the four bits of the over-exposure code
    config.rotation = calibration.rotation;
    for (int light = 0; light < AWB_LIGHT_NUM; ++light) {
        const awb_box_t& area = calibration.areas[light];
        config.light_bounds.x_max[light] = area.x_max;
        config.light_bounds.x_min[light] = area.x_min;
        config.light_bounds.y_min[light] = area.y_min;
        config.light_bounds.y_max[light] = area.y_max;
    }
    return config;
}

awb_calibrate_Param lamps(const Calibration& calibration)
{
    // By awb_calibration_lamp. No strobe was measured; daylight is close to one.
    constexpr Light kLamps[AWB_LAMP_NUM] = {kD50,       kHorizon, kTungsten, kTriBand,
                                            kCoolWhite, kD50,     kD65,      kDaylightFluorescent};
    awb_calibrate_Param record{};
    for (int lamp = 0; lamp < AWB_LAMP_NUM; ++lamp) {
        record.xy[lamp] = calibration.point(kLamps[lamp]);
        record.gain[lamp] = calibration.gain(kLamps[lamp]);
    }

    const auto [cos, sin] = calibration.rotation;
    const double degrees = std::atan2(sin, cos) * 180 / std::numbers::pi;
    record.rotation = {.angle = static_cast<std::int32_t>(std::lround(degrees)), .cos = cos, .sin = sin};

    const Color warm = calibration.sensor.grey(kTungsten);
    const Color cool = calibration.sensor.grey(kD65);
    const double slope = std::log(cool.b / warm.b) / std::log(cool.r / warm.r);
    record.slope_denominator = 128;
    record.slope_numerator = static_cast<std::int32_t>(std::lround(record.slope_denominator * slope));
    return record;
}

/// The algorithm works relative to D65, and so do these anchors. No temperature is reported beyond the outer two.
awb_cct_Param cct_anchors(const Calibration& calibration)
{
    constexpr Light kAnchors[AWB_CCT_ANCHOR_NUM] = {kHorizon, kTungsten, kTriBand, kD50, kD65};
    awb_cct_Param record{};
    for (int anchor = 0; anchor < AWB_CCT_ANCHOR_NUM; ++anchor) {
        record.cct[anchor] = info(kAnchors[anchor]).cct;
        record.x[anchor] = calibration.point(kAnchors[anchor]).x - calibration.point(kD65).x;
    }
    return record;
}

/// AWB modes 2 to 9 are the eight lights, from warm to cool.
awb_pwb_Param presets(const Calibration& calibration)
{
    awb_pwb_Param record{.reference_area = calibration.all_lights};
    for (int preset = 0; preset < AWB_PRESET_NUM; ++preset)
        record.preset_gain[preset] = calibration.gain(kLights[preset].light);
    return record;
}

template <class Group>
void tune_group(Group& group, const Calibration& calibration)
{
    group.d65gain.gain = calibration.gain(kD65);
    group.calibrate = lamps(calibration);
    std::copy(calibration.areas.begin(), calibration.areas.end(), group.awbarea.light);
    group.cct = cct_anchors(calibration);
    group.pwb = presets(calibration);

    // Rebuild every block from its unclipped pixels, so that the library and not the ISP decides on its light.
    group.linearaao = {.enable = 1, .threshold = -1};
    // A quarter of the way in each frame settles within two thirds of a second without a visible jump.
    group.convergency = {.speed = 25, .stable_threshold = 225, .min_step = 1};
    group.chip = {.gain_unit = AWB_GAIN_UNIT, .gain_max = 8191, .rotation_unit = 256};

    // AWB mode 11 adds no cast of its own.
    fill(group.mwb2.r, AWB_GAIN_UNIT);
    fill(group.mwb2.b, AWB_GAIN_UNIT);
}

} // namespace

void tune_common(Tuning& tuning, const Calibration& calibration)
{
    tuning.stat_config = statistics_windows(calibration);
    tune_group(tuning.normal, calibration);
    tune_group(tuning.normal2, calibration);
}

} // namespace sim
