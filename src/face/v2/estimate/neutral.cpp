#include "face/v2/estimate/neutral.h"

#include "lut/lut_pool.h"

namespace awb {
namespace {

struct PairLookup {
    awb_xy_t neutral{};
    awb2_lut_interp_t interp; ///< of the first LUT
};

PairLookup look_up(const face_v2_handle_t& handle, awb_face_lut_pair_t ids, awb_xy_t face_xy)
{
    const auto x = static_cast<float>(face_xy.x);
    const auto y = static_cast<float>(face_xy.y);
    const auto lv = static_cast<float>(handle.prop_info.lv);
    PairLookup lookup;
    const auto first =
        saturate_cast<int32_t>(awb2_lut_eval_info(*handle.param.lut_pool, ids.first, lookup.interp, y, x, lv));
    const auto second = saturate_cast<int32_t>(awb2_lut_eval(*handle.param.lut_pool, ids.second, y, x, lv));
    lookup.neutral = handle.tuning().lut_out_mode == AWB_FACE_LUT_XY
                         ? awb_xy_t{first, second}
                         : awb_gain_to_xy(make_gain(first, AWB_GAIN_UNIT, second), handle.config.rotation);
    return lookup;
}

/// Merges the corners that differ only in their light value.
FaceLutNodes nodes_of(const awb2_lut_interp_t& interp, float share)
{
    FaceLutNodes nodes{};
    auto end = nodes.begin();
    for (const LutCorner& corner : interp.corners) {
        const awb_xy_t key{saturate_cast<int32_t>(corner.k2), saturate_cast<int32_t>(corner.k3)};
        const auto node = std::find_if(nodes.begin(), end, [&](const FaceLutNode& known) { return known.key == key; });
        if (node == nodes.end())
            continue;
        if (node == end)
            *end++ = {key};
        node->weight += share * corner.weight;
    }
    return nodes;
}

float race_share(const awb_faceawb_Param& tuning, int32_t race, int32_t race_conf)
{
    if (race == AWB_FACE_RACE_NONE)
        return 0;
    return static_cast<float>(awb_interp_linear_f64(race_conf, tuning.race_conf_x0[race], tuning.race_conf_y0[race],
                                                    tuning.race_conf_x1[race], tuning.race_conf_y1[race]) /
                              kFaceUnit);
}

awb_xy_t blend(awb_xy_t from, awb_xy_t to, float share)
{
    const auto between = [=](int32_t a, int32_t b) {
        return saturate_cast<int32_t>((1 - share) * static_cast<float>(a) + share * static_cast<float>(b));
    };
    return {between(from.x, to.x), between(from.y, to.y)};
}

} // namespace

face_v2_lut_eval_t face_awb_v2_eval_lut(const face_v2_handle_t& handle, awb_xy_t face_xy, int32_t race_idx,
                                        int32_t race_conf)
{
    if (!handle.param.lut_pool)
        return {};
    const awb_faceawb_Param& tuning = handle.tuning();
    const auto side_1 = static_cast<float>(awb_interp_linear_f64(handle.nav_value, tuning.nav_x0, 0, tuning.nav_x1, 1));
    const float of_race = race_share(tuning, race_idx, race_conf);
    const int32_t race_pair = group_of_race(race_idx);

    face_v2_lut_eval_t eval;
    const auto evaluate_side = [&](size_t side, const auto& pairs, float share) {
        const PairLookup base = look_up(handle, pairs[0], face_xy);
        const PairLookup race = race_pair == 0 ? base : look_up(handle, pairs[race_pair], face_xy);
        eval.sides[side] = {nodes_of(base.interp, share * (1 - of_race)), nodes_of(race.interp, share * of_race)};
        return blend(base.neutral, race.neutral, of_race);
    };
    eval.neutral =
        blend(evaluate_side(0, tuning.lut_id_s0, 1 - side_1), evaluate_side(1, tuning.lut_id_s1, side_1), side_1);
    return eval;
}

} // namespace awb
