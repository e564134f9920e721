#include "gen1/statistics/light_area_bound.h"

#include <algorithm>
#include <cstdlib>

namespace awb {
namespace {

constexpr int32_t kOpenSide = 5000;
constexpr int32_t kNoNeighbour = 65535;

/// The table has no entry for the strobe.
constexpr int32_t entry(int32_t light)
{
    return light - 1;
}

awb_box_t shrink(const awb_box_t& box, int32_t wanted_margin)
{
    const int32_t side = std::min(std::abs(box.x_max - box.x_min), std::abs(box.y_max - box.y_min));
    const int32_t margin = std::min(wanted_margin, side < 2 ? 0 : (side >> 1) - 1);
    return {box.x_max - margin, box.x_min + margin, box.y_max - margin, box.y_min + margin};
}

/// Whether T is a column of its own left of WF, rather than lying above it.
bool tungsten_is_column(const awb_awbarea_Param& areas)
{
    const awb_box_t& tungsten = areas.light[AWB_LIGHT_T];
    const awb_box_t& warm = areas.light[AWB_LIGHT_WF];
    const int32_t middle = (tungsten.x_max + tungsten.x_min) / 2;
    return warm.x_max > middle && warm.x_min > middle;
}

/// At the two ends of the locus there is no neighbour to share with.
void open_outer_sides(LightWeightTable& table, bool tungsten_column)
{
    awb_box_t& shade = table.outer[entry(AWB_LIGHT_S)];
    shade.x_max = shade.y_max = kOpenSide;
    awb_box_t& tungsten = table.outer[entry(AWB_LIGHT_T)];
    tungsten.x_min = -kOpenSide;
    tungsten.y_max = kOpenSide;
    awb_box_t& lowest = tungsten_column ? tungsten : table.outer[entry(AWB_LIGHT_WF)];
    lowest.x_min = lowest.y_min = -kOpenSide;
}

/// A light reaches to just short of its nearest neighbour's inner box, and at least into a corner of its own area.
void set_distance_caps(LightWeightTable& table, const awb_awbarea_Param& areas, bool tungsten_column)
{
    const auto inner = [&](int32_t light) { return table.inner[entry(light)]; };
    const auto x_gap = [&](int32_t left, int32_t right) { return inner(right).x_min - inner(left).x_max - 1; };
    const auto y_gap = [&](int32_t lower, int32_t upper) { return inner(upper).y_min - inner(lower).y_max - 1; };
    const auto set_cap = [&](int32_t light, std::initializer_list<int32_t> gaps) {
        const int32_t margin = areas.light[light].x_max - inner(light).x_max;
        table.distance_caps[entry(light)] = std::max({std::min(gaps), 2 * margin, 0});
    };

    // Beside WF, T's gap is measured backward. It comes out negative, which leaves both lights their own corners.
    const int32_t t_to_wf =
        tungsten_column ? inner(AWB_LIGHT_T).x_max - inner(AWB_LIGHT_WF).x_min - 1 : y_gap(AWB_LIGHT_WF, AWB_LIGHT_T);
    const int32_t t_to_f = tungsten_column ? kNoNeighbour : x_gap(AWB_LIGHT_T, AWB_LIGHT_F);
    const int32_t wf_to_f = tungsten_column ? x_gap(AWB_LIGHT_WF, AWB_LIGHT_F) : kNoNeighbour;
    const int32_t wf_to_cwf = x_gap(AWB_LIGHT_WF, AWB_LIGHT_CWF);
    const int32_t f_to_cwf = y_gap(AWB_LIGHT_CWF, AWB_LIGHT_F);
    const int32_t f_to_d = x_gap(AWB_LIGHT_F, AWB_LIGHT_D);
    const int32_t cwf_to_df = x_gap(AWB_LIGHT_CWF, AWB_LIGHT_DF);
    const int32_t d_to_df = y_gap(AWB_LIGHT_DF, AWB_LIGHT_D);
    const int32_t d_to_s = x_gap(AWB_LIGHT_D, AWB_LIGHT_S);

    set_cap(AWB_LIGHT_T, {t_to_wf, t_to_f});
    set_cap(AWB_LIGHT_WF, {t_to_wf, wf_to_f, wf_to_cwf});
    set_cap(AWB_LIGHT_F, {t_to_f, f_to_d, f_to_cwf});
    set_cap(AWB_LIGHT_CWF, {wf_to_cwf, f_to_cwf, cwf_to_df});
    set_cap(AWB_LIGHT_D, {f_to_d, d_to_df, d_to_s});
    set_cap(AWB_LIGHT_S, {d_to_s});
    set_cap(AWB_LIGHT_DF, {cwf_to_df, d_to_df});
}

} // namespace

LightWeightTable calc_light_area_bound(const awb_awbarea_Param& areas, const awb_statsmooth_Param& smoothing)
{
    LightWeightTable table;
    table.enable = smoothing.enable != 0;
    for (int32_t light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light)
        table.inner[entry(light)] = shrink(areas.light[light], smoothing.margin[light]);
    table.outer = table.inner;
    const bool tungsten_column = tungsten_is_column(areas);
    open_outer_sides(table, tungsten_column);
    set_distance_caps(table, areas, tungsten_column);
    return table;
}

} // namespace awb
