// What the stages, the processors and the assists of the second generation share during an estimate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/tuning/common.h"
#include "gen2/blackboard/grid.h"
#include "instance/state/calibration.h"
#include "lut/lut_pool.h"
#include "lut/prop_store.h"
#include "runtime/fixed_point.h"

namespace awb {

/// What a map's values are. Only labels are treated apart.
enum class MapKind : uint32_t { kLevel = 0, kChromaticity = 1, kShare = 3, kLabel = 4 };

struct awb2_prop_map_t {
    bool filled = false;
    PbMap value{};
    MapKind kind = MapKind::kLevel;
};

/// Keeps a detector's map for the predictors that need it later in the same estimate.
struct awb2_od_slot_t {
    bool in_use = false;
    bool filled = false;
    uint8_t detector = 0;
    std::optional<uint8_t> owner; ///< the predictor after which it is released; without one, the next to run
    PbMap map{};
};

using ObjectMapCache = std::array<awb2_od_slot_t, AWB2_OD_NUM>;

enum class DetectorStatus : uint32_t { kNotRun = 0, kFound = 1, kFoundNothing = 2 };

/// A colour, or a factor for each channel.
struct RgbF {
    float r = 0;
    float g = 0;
    float b = 0;

    RgbF operator*(const RgbF& other) const { return {r * other.r, g * other.g, b * other.b}; }
    void operator+=(const RgbF& other) { *this = {r + other.r, g + other.g, b + other.b}; }
};

/// What a block's colour is divided by, so that a dark block counts as much as a bright one. Below the floor its
/// colour is mostly noise, which must not be amplified.
constexpr int32_t normalising_brightness(int32_t brightness)
{
    constexpr int32_t kNoiseFloor = 4;
    constexpr int32_t kFullScale = 255;
    return awb_clamp(brightness, kNoiseFloor, kFullScale);
}

/// The lights that a module is calibrated under, by colour temperature.
enum CalibrationLight { kHighCct, kMiddleCct, kLowCct, kCalibrationLights };

/// The one that stands for a light code.
constexpr CalibrationLight calibration_light(uint32_t light)
{
    if (light == AWB_LIGHT_T || light == AWB_LIGHT_WF)
        return kLowCct;
    return light == AWB_LIGHT_F || light == AWB_LIGHT_CWF ? kMiddleCct : kHighCct;
}

/// The module's pregain under each of those lights.
using CalibrationPregains = std::array<awb_gain_t, kCalibrationLights>;

inline CalibrationPregains calibration_pregains(const awb_cal_illum_t& calibration)
{
    return {calibration.pregain_h, calibration.pregain_m, calibration.pregain_l};
}

/// Takes colours that were calibrated for one of those lights to the calibration for the high one, and back.
struct CalibrationRatios {
    static constexpr RgbF kSame{1, 1, 1};

    std::array<RgbF, kCalibrationLights> to_high{kSame, kSame, kSame};
    std::array<RgbF, kCalibrationLights> from_high{kSame, kSame, kSame};
};

struct awb2_common_data_t {
    awb2_prop_store_t props;
    std::array<awb2_prop_map_t, AWB2_MAP_NUM> maps{};
    ObjectMapCache object_maps{};
    std::array<DetectorStatus, AWB2_OD_NUM> detector_status{};
    GridSize grid; ///< that the maps were last filled for
    CalibrationRatios ratios;
};

/// The total of the position weights, by which a detector's find becomes a share of the frame.
struct WeightMapState {
    bool valid = false;
    GridSize grid;
    float sum = 0;
    float inverse_sum = 0;
};

/// Makes all properties invalid, empties the cache and declares the maps.
void awb2_prop_init(awb2_common_data_t& common);

/// Starts an estimate: nothing that the last one published is valid any more.
void awb2_prop_reset(awb2_common_data_t& common);

CalibrationRatios calibration_ratios(const CalibrationPregains& pregains);

/// Fills the weight map from `control`. Without one that is enabled and made for `grid`, all parent blocks weigh 1.
WeightMapState load_weight_map(awb2_common_data_t& common, GridSize grid, const awb_weightcontrol_Param* control);

/// The LUT at the values of two properties, or its default unless both are valid.
float awb2_ig_lut_by_props(const awb2_lut_pool_t& pool, const awb2_prop_store_t& props, uint16_t lut, awb2_prop_id_t x,
                           awb2_prop_id_t y);

} // namespace awb
