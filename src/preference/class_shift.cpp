/*
 * Turns a colour's place against the daylight locus into red and blue factors for a gain. The
 * colour is projected onto the locus, which gives its distance along the line and its distance off
 * it. The class of the light picks the tables that turn these distances into four factors, and
 * their product is the shift. Nothing is kept between calls.
 */
#include "preference/class_shift.h"

#include "runtime/geometry.h"
#include "runtime/interpolate.h"
#include "runtime/logarithm.h"

namespace awb {
namespace {

int32_t length(awb_xy_t vector)
{
    return awb_isqrt(awb_point_norm2(vector));
}

/// The height of the locus at `x`.
int32_t locus_y(DaylightLocus locus, int32_t x)
{
    return div_trunc(x * locus.rise, locus.run);
}

awb_rb_factor_t factor_of_offset(awb_xy_t offset)
{
    return {awb_exp10_q14(offset.x), awb_exp10_q14(offset.y)};
}

awb_rb_factor_t interp_factor(int32_t x, int32_t x0, int32_t x1, awb_rb_factor_t f0, awb_rb_factor_t f1)
{
    return {awb_interp_linear(x, x0, x1, f0.r, f1.r), awb_interp_linear(x, x0, x1, f0.b, f1.b)};
}

/// How much of the position beyond the threshold is left uncorrected: all of it in bright light, a part in dim.
int32_t shifted_position(const awb_prefercolor_Param& tables, PreferClass kind, const LocusProjection& projection,
                         int32_t limit, int32_t light_value)
{
    // With a threshold of 1000, a dpar of 1600 gives 600. If the class adds its excess, a dperp of
    // 500 against a limit of 300 makes that 800.
    int32_t excess = projection.dpar - tables.threshold[kind];
    if (tables.limit[kind].add_excess != 0 && projection.dperp > limit)
        excess += projection.dperp - limit;
    const int32_t percent = awb_interp_uniform_table(excess, tables.dim_percent[kind], AWB_PREFER_POSITION_STEP);
    const awb_bounds_t lv = tables.lv[kind];
    // At lv.low the percentage applies in full, at lv.high not at all. An excess of 800 at 50
    // percent runs from 400 to 800 between them.
    return awb_interp_linear(light_value, lv.low, lv.high, awb_div_round(excess * percent, 100), excess);
}

/// Shade lies on the other side of D65 than the warm lights, so its cast runs the other way.
awb_rb_factor_t along_factor(DaylightLocus locus, PreferClass kind, int32_t along)
{
    // Dropping the sign of run leaves the direction to the class alone. For run 3, rise 4 and
    // along 100 the length is 5, so x is 60 and y is 80; shade gets -60 and -80.
    const int32_t run = locus.run < 0 ? -locus.run : locus.run;
    const int32_t x = run * along / std::max(length({locus.run, locus.rise}), 1);
    const int32_t signed_x = kind == kPreferShade ? -x : x;
    return factor_of_offset({signed_x, locus_y(locus, signed_x)});
}

awb_rb_factor_t perp_factor(const LocusProjection& projection, int32_t limit)
{
    // The limit is the part of the offset to take away. With dperp 400 and limit 100, three
    // quarters of the offset stay; a limit equal to dperp leaves none.
    return factor_of_offset(awb_interp_xy(limit, 0, projection.dperp, projection.color - projection.foot, {0, 0}));
}

awb_rb_factor_t position_factor(const awb_prefercolor_Param& tables, PreferClass kind, int32_t position)
{
    const auto& keys = tables.along[kind].keys;
    const auto& factors = tables.factors[kind].position;
    const auto [lo, hi] = awb_bracket_sorted(position, keys);
    return interp_factor(position, keys[lo], keys[hi], factors[lo], factors[hi]);
}

awb_rb_factor_t excess_factor(const awb_prefer_factors_t& tables, bool above, int32_t excess)
{
    constexpr int32_t kStep = AWB_PREFER_OFFSET_STEP;
    const auto& factors = above ? tables.above : tables.below;
    const auto [lo, hi] = *awb_bracket_uniform(excess, AWB_PREFER_OFFSET_POINTS - 1, kStep);
    return interp_factor(excess, kStep * lo, kStep * hi, factors[lo], factors[hi]);
}

} // namespace

LocusProjection pref_locus_project(DaylightLocus locus, const Rgb& color)
{
    const awb_xy_t point{awb_log10_q14(awb_ratio_q9(color.r, color.g)), awb_log10_q14(awb_ratio_q9(color.b, color.g))};
    const awb_xy_t direction{locus.run, locus.rise};
    // For run 3, rise 4 and the point (50, 0) the foot is (18, 24), with dperp 40 and dpar 30.
    // dpar has no sign, so it does not tell on which side of the origin the foot lies.
    const int32_t foot_x = div_trunc(locus.run * awb_point_dot(direction, point), awb_point_norm2(direction));
    const awb_xy_t foot{foot_x, locus_y(locus, foot_x)};
    return {point, foot, point.y >= locus_y(locus, point.x), length(foot - point), length(foot)};
}

awb_rb_factor_t multiply_factors(awb_rb_factor_t a, awb_rb_factor_t b)
{
    return {awb_div_round(a.r * b.r, AWB_GAIN_UNIT), awb_div_round(a.b * b.b, AWB_GAIN_UNIT)};
}

awb_gain_t apply_factor(const awb_gain_t& gain, awb_rb_factor_t factor)
{
    return awb_gain_mul(gain, make_gain(factor.r, AWB_GAIN_UNIT, factor.b));
}

ClassShift pref_class_shift(const ClassShiftModel& model, PreferClass kind, const LocusProjection& projection,
                            int32_t light_value)
{
    const awb_prefercolor_Param& tables = model.tables;
    // The class indexes the tables, so kPreferNone has to leave before a threshold is read.
    if (kind == kPreferNone || projection.dpar <= tables.threshold[kind])
        return {};

    const auto& limits = projection.above ? tables.limit[kind].above : tables.limit[kind].below;
    int32_t limit = awb_interp_uniform_table(projection.dpar, limits, AWB_PREFER_POSITION_STEP);
    const int32_t position = shifted_position(tables, kind, projection, limit, light_value);
    const int32_t along = awb_interp_sorted_table(position, tables.along[kind].keys, tables.along[kind].shift);
    // At an along of 0 the limit becomes dperp, so perp and excess see nothing beyond it; the
    // tuned limit is back once along reaches the span. The position above is taken from the tuned
    // limit, so this step has to come after it.
    if (model.refinement.limit_blend_enable != 0)
        limit = awb_interp_linear(along, 0, model.refinement.limit_blend_span[kind], projection.dperp, limit);

    ClassShift shift{.along = along_factor(model.locus, kind, along),
                     .perp = perp_factor(projection, limit),
                     .position = position_factor(tables, kind, position),
                     .excess = excess_factor(tables.factors[kind], projection.above, projection.dperp - limit)};
    shift.total = shift.perp;
    for (const awb_rb_factor_t factor : {shift.along, shift.position, shift.excess})
        shift.total = multiply_factors(shift.total, factor);
    return shift;
}

ClassShift shift_for_light(const ClassShiftModel& model, int32_t light, const Rgb& color, int32_t light_value)
{
    return pref_class_shift(model, prefV2_light_class(light), pref_locus_project(model.locus, color), light_value);
}

int32_t locus_probability(const awb_prefercolor_Param& tables, PreferClass kind, const LocusProjection& projection)
{
    const auto& table = projection.above ? tables.p2[kind].above : tables.p2[kind].below;
    // The entries for warm fluorescent lie twice as far apart. They count in 256ths, so 128 comes
    // out as 50 percent.
    const int32_t step = kind == kPreferWarmFluorescent ? 2 * AWB_PREFER_OFFSET_STEP : AWB_PREFER_OFFSET_STEP;
    return awb_div_round(100 * awb_interp_uniform_table(projection.dperp, table, step), 256);
}

} // namespace awb
