// The state of one sensor's colour-sensor assist.
#pragma once

#include <array>
#include <cstdint>

#include "assists/color_sensor/color_sensor.h"
#include "assists/color_sensor/lookup.h"
#include "assists/support.h"
#include "chroma_eq/statistics.h"
#include "runtime/ring.h"

namespace awb {

struct Stability {
    int32_t count = 0;       ///< good readings less bad ones
    int32_t stable_conf = 0; ///< percent
};

/// What outlasts csast_init.
struct ColorSensorSetup {
    csast_config_t config;
    uint32_t speed_mode = 0;
    awb_colorsensor2_Param gen2_tuning{};
    PerSensor<Stability> stability;
};

/// Where an IR ratio lies among the three classes of the IR descriptor.
struct IrClass {
    TablePosition among_classes;
    int32_t position = 0; ///< 0 low, 50 middle, 100 high
};

/// What is worked out from one sensor's reading, beside what others may see.
struct SensorFindings {
    int32_t smoothed_cct = 0;
    Rgb neutral{};
    IrClass ir;
};

/// The factors of the front sensor's confidence, in percent.
struct ConfidenceTerms {
    int32_t p0 = 0; ///< by the IR ratio
    int32_t p1 = 0; ///< by CCT and DUV
    int32_t p2 = 0; ///< by how the lux fits the scene's light value
};

struct BlockSum {
    int64_t r = 0;
    int64_t g = 0;
    int64_t b = 0;
    int32_t count = 0;
};

/// What one pass over the parent blocks gathers.
struct ColorSensorPass {
    std::array<int32_t, AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y> values{};
    int32_t value_count = 0;
    PerLight<BlockSum> plain{};
    std::array<PerLight<BlockSum>, kWeightSets> weighted{};
};

/// A light's point with the sensor's block weights and without, for the debug record.
struct LightPoints {
    awb_xy_t weighted{};
    awb_xy_t camera{};
};

struct csast_handle_t {
    uint32_t sensor_index = 0;
    ColorSensorSetup setup;
    int32_t log_switch = 0;
    int32_t log_level = 1; ///< no line depends on it yet
    int32_t force_mode = 0;

    /// The second generation's tuning only sets its enable.
    awb_colorsensor_Param tuning{};
    csast_calib_t calib;
    bool is_full_descriptor = false; ///< a tuning had an IR descriptor; a later one without does not undo that

    ColorSensorState state;
    int32_t lv = 80;
    int32_t algo_light_value = 80;
    float scaled_ir_ratio = 0;
    PerSensor<SensorFindings> findings;
    ConfidenceTerms terms;
    int32_t inverse_confidence = 0;
    Ring<PerSensor<awb1_dbg_cs_queued_t>> agreed_readings;

    ColorSensorPass pass;
    int32_t scene_reference = 0; ///< the X of the scene's own neutral blocks
    std::array<int32_t, kWeightSets> block_weight{};
    PerLight<LightPoints> light_points{};
    PerLight<int32_t> p5{};

    Logger log() const { return setup.config.logger.at(log_switch); }
    bool second_generation() const { return setup.config.form == ColorSensorForm::kSecondGeneration; }

    const ColorSensorReading& reading(int32_t direction) const { return state.sensors[direction].reading; }
    const ColorSensorReading& front() const { return reading(AWB_CS_FRONT); }
    const ColorSensorReading& inverse() const { return reading(AWB_CS_INVERSE); }

    bool in_use(int32_t direction) const { return state.sensors[direction].support_code == csast_support_code::kInUse; }
    bool active() const { return state.enable != 0 && in_use(AWB_CS_FRONT); }
    /// A stricter test than active(): an enable byte other than 1 runs the assist but does not rate the lights.
    bool rates_lights() const { return state.enable == 1 && in_use(AWB_CS_FRONT); }
    bool double_mode() const { return tuning.doublecs == 1 && in_use(AWB_CS_INVERSE); }
    int32_t weight_sets() const { return double_mode() ? kWeightSets : 1; }

    TablePosition scaled_ir_position() const { return uniform_position(whole(scaled_ir_ratio), AWB_CS_IR_LEVELS); }
};

AssistResult csast_set_info(csast_handle_t& handle, const awb_cs_info_t& info);
AssistResult rate_readings(csast_handle_t& handle);

/// Each maps the readings that are in use to their neutral points and gains, for one generation.
void map_readings_v1(csast_handle_t& handle);
void cs_awb_v2_map_xryr(csast_handle_t& handle, awb_rotation_t rotation);

void write_result(const csast_handle_t& handle, csast_result_v1_t& result);
void write_result(const csast_handle_t& handle, csast_result_t& result);

void write_debug_info(const csast_handle_t& handle, awb1_dbg_color_sensor_t& record);
void write_debug_info(const csast_handle_t& handle, int32_t direction, awb2_dbg_color_sensor_t& record);

} // namespace awb
