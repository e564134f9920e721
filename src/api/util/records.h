// The records of the tools' entries. Tools are built apart from the library, so their sizes are fixed.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning.h"
#include "gen2/integrator/integrator.h"
#include "gen2/processors/gain_processor.h"

namespace awb {

struct PointRequest {
    awb_xy_t point;
    awb_rotation_t rotation;
};

struct GainRequest {
    awb_gain_t gain;
    awb_rotation_t rotation;
};

/// A slice through a LUT: the second input runs along a row, and the third down the rows. Both ends are included.
struct LutImageRequest {
    awb_lutdescription_Param description;
    awb_lutdata_Param data;
    int32_t lut;
    int32_t first;
    int32_t second_start;
    int32_t second_end;
    int32_t third_start;
    int32_t third_end;
    int32_t step;
};
AWB_ASSERT_SIZE(LutImageRequest, 41024);

/// The areas of the sun assist, and whether each is switched on and acted in the last estimate.
template <size_t kCount>
struct AreaSummary {
    std::array<uint8_t, kCount> enabled;
    std::array<uint8_t, kCount> active;
    std::array<awb_box_t, kCount> boxes;
};

struct SunAssistSummary {
    AreaSummary<SA_EXTRA_COLOR_NUM> colors;
    AreaSummary<SA_MATCH_WIN_NUM> windows;
};
AWB_ASSERT_SIZE(SunAssistSummary, 216);

struct DetectorReport {
    std::array<DetectorBoxRecords, AWB2_OD_NUM> boxes;
    awb_objectdetector_Param param;
    std::array<float, kPropGroupSizes[AWB2_PROP_GRP_OD]> properties;
};
AWB_ASSERT_SIZE(DetectorReport, 10800);

struct IntegratorReport {
    awb_integrator_Param param;
    PerPredictor<awb2_ig_run_t> run;
    PerPredictor<float> group_sum;
    std::array<uint8_t, 144> reserved;
};
AWB_ASSERT_SIZE(IntegratorReport, 34992);

/// A parent block as it would be with the calibration for daylight, whatever its own light.
struct InvertedBlock {
    awb_xy_t point;
    Rgb mean; ///< 8 bits
    uint16_t count;
    uint16_t light;
};
AWB_ASSERT_SIZE(InvertedBlock, 24);

/// With any pointer null, nothing is written.
struct InvertedBlocksRequest {
    InvertedBlock* blocks; ///< room for the grid, packed row by row
    float* columns;
    float* rows;
};

/// The keys of a 3D LUT's two outer axes.
struct LutMainPoints {
    static constexpr size_t kMaxRows = 15;
    static constexpr size_t kMaxPoints = 8;

    std::array<std::array<awb_xy_t, kMaxPoints>, kMaxRows> points;
    int32_t row_count; ///< the counts are the LUT's, even beyond the room here
    std::array<int32_t, kMaxRows> point_counts;
};

/// Weights are 10000 = 1.0.
struct SubPointReport {
    awb_xy_t point;
    awb_gain_t gain;
    int32_t distance;
    int32_t confidence;
    int32_t distance_weight;
    int32_t smoothed_weight;
    int32_t final_weight;
};

struct PreferenceReport {
    awb_xy_t input_point;
    awb_gain_t preference;
    awb_gain_t eqv_gain;
    awb_xy_t eqv_point;
    awb_gain_t sub_gain;
    LutMainPoints default_points;
    LutMainPoints assisted_points;
    int32_t default_weight;
    int32_t assisted_weight;
    int32_t sub_weight;
    std::array<SubPointReport, AWB2_PREF_SUB_POINT_NUM> sub_points;
};
AWB_ASSERT_SIZE(PreferenceReport, 2752);

struct FusionCandidate {
    awb_gain_t gain;
    uint32_t predictor;
    uint32_t level;
    float confidence;
};

struct FusionReport {
    awb_gain_t gain;
    float confidence;
    std::array<FusionCandidate, kMaxGainModules> candidates;
    uint32_t count;
};
AWB_ASSERT_SIZE(FusionReport, 1556);

struct StatisticsReport {
    uint32_t columns;
    uint32_t rows;
    std::array<awb_pb_stat_t, kMaxGridCells> blocks; ///< packed row by row
    awb_gain_t gain;
    awb_xy_t point;
    int32_t available_percent;
};
AWB_ASSERT_SIZE(StatisticsReport, 21536);

/// The values of one group in place. They live as long as the instance.
struct PropertyGroupView {
    const float* values;
    uint32_t count;
};
AWB_ASSERT_SIZE(PropertyGroupView, 16);

/// Each names a member of ExifSimulation.
enum ExifItemType : uint32_t {
    AWBSIM_SET_EXIF_IN_STAT = 0,
    AWBSIM_SET_EXIF_IN_AISA = 1,
    AWBSIM_SET_EXIF_IN_AIFA = 2,
    AWBSIM_SET_EXIF_IN_AIMA = 3,
    AWBSIM_SET_EXIF_IN_MULTIWB = 4,
    AWBSIM_SET_EXIF_IN_MULTIWB_PREFERENCE = 5,
};

/// The data are copied, but not what they point to. Missing bytes count as 0, and an unknown type is skipped.
struct ExifItem {
    uint32_t type;
    const void* data;
    uint32_t size;
};
AWB_ASSERT_SIZE(ExifItem, 24);

struct ExifItems {
    uint8_t count;
    const ExifItem* items;
};
AWB_ASSERT_SIZE(ExifItems, 16);

} // namespace awb
