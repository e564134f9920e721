// The second generation's look-up tables, evaluated by id. Whatever is missing or damaged evaluates to 0.
#pragma once

#include <array>
#include <cstdint>

#include "lut/lut_set.h"

namespace awb {

/// One table entry that an evaluation has blended.
struct LutCorner {
    float k3; ///< its key in the 3D table
    float k2; ///< in the 2D table
    float k1; ///< in the curve
    float value;
    float weight;
};

/// How an evaluation came about. A curve fills two corners, a 2D table four and a 3D table eight, those of the lower
/// key first. On a key or beyond the ends only the lower half is filled, so clear the record beforehand.
struct awb2_lut_interp_t {
    std::array<LutCorner, 8> corners{};
};

/// Evaluates record `record` of its own dimension. `interp` may be null.
using LutEvaluator = float (*)(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y,
                               float z);

struct awb2_lut_entry_t {
    uint32_t type = 0;
    uint16_t record = 0;
    float default_value = 0;
    LutEvaluator evaluator = nullptr;
};

struct awb2_lut_pool_t {
    awb2_lut_set_t main;   ///< the tuning's LUTs
    awb2_lut_set_t second; ///< copies that are reshaped from frame to frame; id 0 means none
    std::array<awb2_lut_entry_t, AWB2_LUT_MAX_LUTS> main_entries{};
    std::array<awb2_lut_entry_t, AWB2_LUT_MAX_LUTS> second_entries{};
};

/// Leaves both sets without LUTs. Id 0 of the second set stays taken, as it means none.
void awb2_lut_clear(awb2_lut_pool_t& pool);

/// Replaces all LUTs by the stored ones. A description beyond the limits of a set gives an empty pool, and false.
bool awb2_lut_init(awb2_lut_pool_t& pool, const awb_lutdescription_Param& description, const awb_lutdata_Param& data);

/// Gives every LUT of both sets the evaluator of its type, which holds the end values beyond the ends of an axis.
void awb2_lut_bind_eval(awb2_lut_pool_t& pool);

/// Replaces the evaluator of a LUT of the main set until the next binding. False when there is no such LUT.
bool awb2_lut_set_eval(awb2_lut_pool_t& pool, uint32_t id, LutEvaluator evaluator);

/// A 3D evaluator that goes on with slope 1 beyond the ends of the `y` axis.
float awb2_lut_eval3d_mode_a(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y,
                             float z);

/// The same for the `x` axis.
float awb2_lut_eval3d_mode_b(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y,
                             float z);

/// The value of a LUT of the main set. `x` is looked up on the outermost axis; inputs that the LUT lacks are ignored.
float awb2_lut_eval(const awb2_lut_pool_t& pool, uint32_t id, float x, float y = 0, float z = 0);

/// The same, and how it came about.
float awb2_lut_eval_info(const awb2_lut_pool_t& pool, uint32_t id, awb2_lut_interp_t& interp, float x, float y = 0,
                         float z = 0);

/// The value of a LUT of the second set.
float awb2_lut_eval_set2(const awb2_lut_pool_t& pool, uint32_t id, float x, float y = 0, float z = 0);

/// What stands in for a LUT of the main set while its inputs are not valid.
float awb2_lut_get_default(const awb2_lut_pool_t& pool, uint32_t id);

} // namespace awb
