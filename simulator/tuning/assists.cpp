/*
 * Fills tuning records so that one scene assist takes effect, with positions and gains derived
 * from a sensor's calibration. The map and sun functions reset their whole record before setting
 * fields, while the colour sensor function overwrites single fields of the first-generation record
 * and fills the second-generation ones from a fresh record. Both colour sensor records take their
 * curve from the same list of lights.
 */
#include "simulator/tuning/assists.h"

#include <cstdint>

namespace sim {
namespace {

using enum Light;

constexpr std::int16_t kUnit = 1024;
constexpr sa_curve3_t kAlwaysFull{0, 512, kUnit, kUnit, kUnit, kUnit};

// Centres a box on the point where this sensor sees blue sky under 6500 K, reaching 150 XY units
// each way. The area ramp runs from 1024 / 20 = 51 to 1024 / 5 = 204.
sa_sky_def_t blue_sky(const Calibration& calibration)
{
    constexpr std::int32_t kReach = 150;
    const awb_xy_t middle = calibration.point(calibration.sensor.see(kBlueSky, kD65));
    sa_sky_def_t sky{.enable = 1,
                     .ramp_frames = 4,
                     .lv_fade = 20,
                     .box = {middle.x + kReach, middle.x - kReach, middle.y + kReach, middle.y - kReach},
                     .luma = {4, 250},
                     .lv = {70, 180},
                     .area_ramp = {kUnit / 20, kUnit / 5},
                     .strength = {0, 100}};
    const awb_gain_t daylight = calibration.gain(kD65);
    // Positions spread evenly from 0 to 100, and every target holds the same daylight gain, so the
    // position makes no difference to the gain. The division needs at least two targets.
    for (int i = 0; i < SA_SKY_TARGET_NUM; ++i) {
        sky.targets[i] = {static_cast<std::int16_t>(100 * i / (SA_SKY_TARGET_NUM - 1)),
                          static_cast<std::int32_t>(daylight.r), static_cast<std::int32_t>(daylight.b)};
    }
    return sky;
}

/// The lights of both generations' curves, from warm to cool.
constexpr Light kCurveLights[AWB_CS_CURVE_NODES] = {kHorizon, kTungsten, kTriBand, kCoolWhite, kD50, kD65, kShade};
// Code that looks up the 6500 K node by index depends on this order, so a reordered list fails to
// compile.
static_assert(kCurveLights[AWB_CS_CURVE_D65] == kD65);

// Fields not set here keep the values they had before the call.
void tune_first_generation_sensor(awb_cs_basic_tuning_t& record, const Calibration& calibration)
{
    record.enable = 1;
    record.cs_ir_scaling_factor = 1;
    for (int i = 0; i < AWB_CS_CURVE_NODES; ++i) {
        const int cct = info(kCurveLights[i]).cct;
        record.curve[i] = {{cct, cct}, calibration.point(kCurveLights[i])};
    }
    fill(record.p0, 100);
    fill(record.p1, 100);
    for (awb_cs_lux_curve_t& curve : record.p2)
        fill(curve.confidence, 100);
    fill(record.daylight_ratio, 100);
    fill(record.neutral_gain_ratio, 100);
    // The weights show in the debug record; they reach the gain only through the ratio tables that stay 0 here.
    record.front_weights = {.confidence = {0, 100}, .distance = {50, 100, 200}, .penalty = {0, 50, 100}};
}

awb_cs2_sensor_tuning_t second_generation_sensor(const Calibration& calibration)
{
    awb_cs2_sensor_tuning_t record{
        .enable = 1, .node_count = AWB_CS_CURVE_NODES, .smoothing = 512, .stable_count = {0, 4}};
    // Colour temperature and point share an index across the three arrays, so they must be filled
    // together.
    for (int i = 0; i < AWB_CS_CURVE_NODES; ++i) {
        const awb_xy_t point = calibration.point(kCurveLights[i]);
        record.cct[i] = info(kCurveLights[i]).cct;
        record.x[i] = point.x;
        record.y[i] = point.y;
    }
    return record;
}

} // namespace

void tune_map_assist(Tuning& tuning)
{
    awb_aimanvram_Param& record = tuning.aima.aimanvram;
    // This assignment clears every field it does not name, `data` included, so it has to come
    // before the settings below.
    record = {.nvram_enable = 1, .time_key = NVRAM_KEY_PLAIN};
    awb_ma_tuning_t& data = record.data;
    data.version = 30;
    data.config.enable = 1;
    data.illu_thr = {10, 100};
    data.var_thr = {100, 500};
    data.dist = {100, 400};
    // Equal weights, inside and outside the light areas, keep the class of a block from mattering.
    for (awb_ma_light_weights_t* weights : {&data.c4_nn_light_wt, &data.block_light_weights}) {
        weights->outside = 100;
        fill(weights->by_light, 100);
    }
    data.smoothing = {.enable = 1, .speed = 50, .confidence_range = 50};
}

void tune_sun_assist(Tuning& tuning, const Sensor& sensor)
{
    awb_aisanvram_Param& record = tuning.aisa.aisanvram;
    record = {.config_id = SA_NVRAM_CFG_ID, .enable = 1, .key = NVRAM_KEY_PLAIN};
    sa_tuning_t& data = record.data;
    data.p0_curve = data.p2_curve = kAlwaysFull;
    fill(data.p1_table, 100);
    data.strength_curve = {0, 512, kUnit, 0, 512, kUnit};
    fill(data.class_curves, sa_curve3_t{0, 64, 128, 0, 512, kUnit});

    // Every slot is first marked as unused; the sky then takes the first one, so these two steps
    // cannot be swapped.
    fill(data.scenes, sa_obj_item_t{.object_class = SA_CLASS_NONE});
    // The assignment yields the stored element, so the reference edits the table itself. It also
    // clears lv_weight, which is why the weights are filled afterwards.
    sa_obj_item_t& sky_item = data.scenes[0][0] = {.object_class = SA_CLASS_SKY, .weight = kUnit};
    fill(sky_item.lv_weight, 100);
    fill(data.day_prob, kUnit);
    data.sky = blue_sky(Calibration(sensor));

    // The grey-point predictor stays off, but its locus is checked all the same.
    for (int i = 0; i < SA_LOCUS_POINT_NUM; ++i)
        data.grey_point.locus[i] = {.point = {100 * i - 300, 0}, .gain = {AWB_GAIN_UNIT, AWB_GAIN_UNIT}};
    data.speed = 50;
    data.fade_speed = 50;
    data.min_step = 2;
}

void tune_color_sensor(Tuning& tuning, const Sensor& sensor)
{
    const Calibration calibration(sensor);
    tune_first_generation_sensor(tuning.normal.colorsensor.basic, calibration);
    // All sensor slots get the same record, so front and rear agree on the curve.
    fill(tuning.normal2.colorsensor2.sensors, second_generation_sensor(calibration));
}

} // namespace sim
