// The second generation: one predictor, which follows the grey world of the colours near the sensor's greys, and a
// fallback for scenes that have too few of them.
#include "simulator/tuning/gen2.h"

#include <algorithm>

#include "simulator/tuning/tuning.h"

namespace sim {
namespace {

using Group = config::awb_groupnormal2_Param;

/// A colour counts fully up to this far from the greys, and not at all from twice as far.
constexpr int kAreaReachX = 60;
constexpr int kAreaReachY = 40;

/// The greys by X. Of two that nearly coincide, such as daylight and its fluorescent imitation, one is enough.
std::vector<awb_xy_t> locus(const Calibration& calibration)
{
    std::vector<awb_xy_t> points;
    for (const LightInfo& light : kLights)
        points.push_back(calibration.point(light.light));
    std::sort(points.begin(), points.end(), [](awb_xy_t a, awb_xy_t b) { return a.x < b.x; });
    const auto coincide = [](awb_xy_t kept, awb_xy_t next) { return next.x - kept.x < 10; };
    points.erase(std::unique(points.begin(), points.end(), coincide), points.end());
    return points;
}

/// The weight in percent over Xr and Yr: a band along the locus.
Table2d light_area(const Calibration& calibration)
{
    Table2d area;
    const auto add_section = [&](int x, float y, float weight) {
        area.emplace_back(x, Curve{{y - 2 * kAreaReachY, 0},
                                   {y - kAreaReachY, weight},
                                   {y + kAreaReachY, weight},
                                   {y + 2 * kAreaReachY, 0}});
    };
    const std::vector<awb_xy_t> greys = locus(calibration);
    add_section(greys.front().x - 2 * kAreaReachX, greys.front().y, 0);
    add_section(greys.front().x - kAreaReachX, greys.front().y, 100);
    for (const awb_xy_t grey : greys)
        add_section(grey.x, grey.y, 100);
    add_section(greys.back().x + kAreaReachX, greys.back().y, 100);
    add_section(greys.back().x + 2 * kAreaReachX, greys.back().y, 0);
    return area;
}

void tune_statistics(Group& group, const Calibration& calibration)
{
    group.statpx.enable = 1;
    group.statpx.pb_mode = AWB2_PB_MODE_DOMINANT_LIGHT;
    group.statpx.brightness_lut = add_lut(group, 100);
    group.statpx.area_lut = add_lut(group, Table3d{{0, light_area(calibration)}});
    group.statpx.merge_distance_lut = add_lut(group, 60);
}

void tune_prediction(Group& group)
{
    // Trusted once a fifth of the frame could be grey.
    awb2_ig_param_t& grey_world = group.integrator.predictors[0];
    grey_world.conf = confidence_from(add_lut(group, Curve{{2, 0}, {20, 1}}), AWB2_PROP_STAT_AVAILABLE_RATIO);
    grey_world.gain = gain_from_properties(AWB2_PROP_STAT_GAIN_R, AWB2_PROP_STAT_GAIN_B);
    set_predictor_levels(group, {{0}});
}

/// Hold the last good gain until the light value has changed by three stops, then assume daylight.
void tune_fallback(Group& group, const awb_gain_t& daylight)
{
    group.nonreliablepx = {.enable = 1,
                           .enqueue_threshold = 0.9f,
                           .lv_diff_low = 10,
                           .lv_diff_high = 30,
                           .spatial_r_lut = add_lut(group, daylight.r),
                           .spatial_b_lut = add_lut(group, daylight.b),
                           .lv_conf_lut = add_lut(group, 1),
                           .conf_low = 0.1f,
                           .conf_high = 0.5f};
    fill(group.multiwbinfo.spatgain.gain, daylight);
    // A preset keeps its own gain unless a tenth of the frame looks like its light.
    fill(group.multiwbinfo.noisereduce.reliable_percent, 10);
}

} // namespace

void set_predictor_levels(Group& group, const std::vector<std::vector<int>>& levels)
{
    Table2d table;
    for (const std::vector<int>& level : levels) {
        Curve predictors;
        for (const int predictor : level)
            predictors.emplace_back(predictor, 0);
        table.emplace_back(table.size(), predictors);
    }
    group.gainpx.module_level_lut = add_lut(group, table);
}

awb2_ig_gain_param_t fixed_gain(Group& group, const awb_gain_t& gain)
{
    return {.enable = 1,
            .source = AWB2_IG_GAIN_FROM_LUTS,
            .conf_weight = 1,
            .r_lut = add_lut(group, gain.r),
            .b_lut = add_lut(group, gain.b),
            .r_scale = 1,
            .b_scale = 1};
}

awb2_od_param_t detector_around(Group& group, awb_xy_t centre, int reach)
{
    return {.enable = 1,
            .boxes = {{.enable = 1,
                       .x_min_lut = add_lut(group, centre.x - reach),
                       .x_max_lut = add_lut(group, centre.x + reach),
                       .y_min_lut = add_lut(group, centre.y - reach),
                       .y_max_lut = add_lut(group, centre.y + reach)}}};
}

void tune_second_generation(Tuning& tuning, const Calibration& calibration)
{
    // Whatever is left untuned names LUT 0.
    add_lut(tuning.normal2, 0);
    tune_statistics(tuning.normal2, calibration);
    tune_prediction(tuning.normal2);
    tune_fallback(tuning.normal2, calibration.gain(Light::kD65));
}

} // namespace sim
