// Building blocks for a tuning of the second generation.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/tuning/luts.h"

namespace sim {

/// Says which predictors the gain processor hears: those of the first level before those of the next.
void set_predictor_levels(config::awb_groupnormal2_Param& group, const std::vector<std::vector<int>>& levels);

/// A confidence that is one LUT over one property.
constexpr awb2_ig_conf_param_t confidence_from(std::uint16_t lut, int property = AWB2_PROP_NONE)
{
    return {.nodes = {{.enable = 1, .lut = lut, .prop_x = static_cast<awb2_prop_id_t>(property)}}};
}

/// Predicts the gain that two properties hold.
constexpr awb2_ig_gain_param_t gain_from_properties(int r, int b)
{
    return {.enable = 1,
            .source = AWB2_IG_GAIN_FROM_PROPS,
            .conf_weight = 1,
            .prop_x = static_cast<awb2_prop_id_t>(r),
            .prop_y = static_cast<awb2_prop_id_t>(b),
            .r_scale = 1,
            .b_scale = 1};
}

/// Predicts one gain whatever the scene.
awb2_ig_gain_param_t fixed_gain(config::awb_groupnormal2_Param& group, const awb_gain_t& gain);

/// Finds the colours within `reach` of `centre`, in X and in Y.
awb2_od_param_t detector_around(config::awb_groupnormal2_Param& group, awb_xy_t centre, int reach);

} // namespace sim
