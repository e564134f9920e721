// The control ids of the colour-sensor assist, and the records that it takes and gives.
#pragma once

#include <array>
#include <cstdint>

#include "assists/assist.h"
#include "chroma_eq/assists.h"
#include "chroma_eq/debug/assists.h"
#include "chroma_eq/nvram.h"
#include "runtime/gain.h"

namespace awb {

/// Where two records are named, the first is the first generation's and the second the second's.
enum csast_ctrl_id_t : uint32_t {
    CSAST_CTRL_SET_PARAM = 1,      ///< in awb_colorsensor2_Param
    CSAST_CTRL_SET_SPEED_MODE = 2, ///< in uint32_t; not 0 lets the stable confidence build up over time
    CSAST_CTRL_SET_INFO = 3,       ///< in awb_cs_info_t
    CSAST_CTRL_CALC_CONF = 4,      ///< rates the readings, for the first generation
    CSAST_CTRL_MAP_XRYR = 5,       ///< in nothing, or awb_rotation_t
    CSAST_CTRL_GET_SUP_CODE = 6,   ///< out PerSensor<csast_support_code>
    CSAST_CTRL_GET_RESULT = 7,     ///< out csast_result_v1_t, or csast_result_t
    CSAST_CTRL_GET_DBG_INFO = 8,   ///< out awb1_dbg_color_sensor_t, or two awb2_dbg_color_sensor_t
};

/// By awb_cs_direction.
template <typename T>
using PerSensor = std::array<T, AWB_CS_NUM>;

enum class ColorSensorForm { kFirstGeneration, kSecondGeneration };

struct csast_config_t {
    ColorSensorForm form = ColorSensorForm::kFirstGeneration;
    Logger logger;
    awb_property_get_fn property_get = nullptr;
};

struct csast_calib_t {
    awb_rotation_t rotation{};
    awb_awbarea_Param areas{};
};

enum class csast_support_code : int32_t {
    kNoReading = 0,
    kInUse = 1,
    kNotEnabled = 2, ///< the reading is valid, but the tuning does not use it
    kAbnormal = 4,
};

struct csast_result_v1_t {
    int32_t light = 0; ///< the assist does not write it
    awb_gain_t gain{}; ///< relative to D65
    Rgb neutral{};     ///< the colour of the light at a green of 100
};

struct OneSensorResult {
    uint16_t stable_conf = 0; ///< percent
    int16_t ir_ratio = 0;
    uint32_t lux = 0;
    int16_t cct = 0;
    int16_t smoothed_cct = 0;
    int16_t duv = 0; ///< x 10000
    awb_xy_t point{};
    awb_gain_t gain{};
};

using csast_result_t = PerSensor<OneSensorResult>;

/// The last good reading of a sensor.
struct ColorSensorReading {
    float cct = 0;
    float r = 0;
    float g = 0;
    float b = 0;
    float c = 0;
    float w = 0;
    float ir_ratio = 0;
    float x = 0;
    float y = 0;
    float lux = 0;
    float duv = 0;
};

struct OneSensorState {
    csast_support_code support_code = csast_support_code::kNoReading;
    ColorSensorReading reading;
    awb_xy_t point{}; ///< the neutral point that the reading maps to
    awb_gain_t gain = kUnityGain;
};

/// The references by which blocks are weighed. The last two exist only in double mode.
enum ColorSensorWeightSet { kFrontSet, kInverseSet, kSceneSet, kWeightSets };

/// What the assist lets others see. Confidences, ratios and probabilities are percent.
struct ColorSensorState {
    uint8_t enable = 0; ///< the tuning's enable byte; the switches and the light-statistics event set 0 or 1
    PerSensor<OneSensorState> sensors;
    int32_t light = 0;                          ///< of the neutral point that was mapped last
    int32_t confidence = 0;                     ///< of the front sensor
    std::array<int32_t, kWeightSets> r_value{}; ///< the share of the blocks that agree with each reference
    PerLight<int32_t> sta_gain_ratio{};
    PerLight<int32_t> neutral_gain_prob{};
    int32_t p5_ratio = 0;
    std::array<int32_t, 7> double_terms{}; ///< P0 to P6
    int32_t double_confidence = 0;
};

} // namespace awb
