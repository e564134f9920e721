#include "lut/tools/curves.h"

#include "lut/lut_append.h"
#include "runtime/fixed_point.h"
#include "runtime/log.h"

namespace awb {
namespace {

/// Each of these takes what it reads off the front of `words`, and gives false when they run out.
bool read(std::span<const float>& words, float& value)
{
    if (words.empty())
        return false;
    value = words.front();
    words = words.subspan(1);
    return true;
}

template <typename Item>
bool read(std::span<const float>& words, Curve<Item>& curve)
{
    float count = 0;
    if (!read(words, count) || saturate_cast<uint32_t>(count) > words.size())
        return false;
    curve.allocate(saturate_cast<uint32_t>(count));
    for (size_t i = 0; i < curve.size(); ++i) {
        const bool complete = std::is_same_v<Item, float> ? read(words, curve.keys[i]) && read(words, curve.items[i])
                                                          : read(words, curve.items[i]) && read(words, curve.keys[i]);
        if (!complete)
            return false;
    }
    return true;
}

template <typename Item, typename ValueOf>
float interpolate(const Curve<Item>& curve, float x, ValueOf value_of)
{
    if (curve.size() == 0)
        return kCurveUndefined;
    const size_t last = curve.size() - 1;
    if (x <= curve.keys[0])
        return value_of(curve.items[0]);
    if (x >= curve.keys[last])
        return value_of(curve.items[last]);
    for (size_t i = 1; i <= last; ++i) {
        if (curve.keys[i - 1] <= x && x < curve.keys[i]) {
            const float lower = value_of(curve.items[i - 1]);
            const float upper = value_of(curve.items[i]);
            return lower + (x - curve.keys[i - 1]) / (curve.keys[i] - curve.keys[i - 1]) * (upper - lower);
        }
    }
    return kCurveUndefined;
}

template <typename Item>
std::span<const float> keys_of(const Curve<Item>& curve)
{
    return {curve.keys.data(), curve.size()};
}

} // namespace

template <typename CurveType>
std::optional<CurveType> load_curve(std::span<const float> words)
{
    CurveType curve;
    return read(words, curve) ? std::optional(std::move(curve)) : std::nullopt;
}

template std::optional<awb2_curve1d_t> load_curve(std::span<const float>);
template std::optional<awb2_curve2d_t> load_curve(std::span<const float>);
template std::optional<awb2_curve3d_t> load_curve(std::span<const float>);

float evaluate_curve(const awb2_curve1d_t& curve, float x)
{
    return interpolate(curve, x, [](float value) { return value; });
}

float evaluate_curve(const awb2_curve2d_t& table, float x, float y)
{
    return interpolate(table, x, [y](const awb2_curve1d_t& curve) { return evaluate_curve(curve, y); });
}

float evaluate_curve(const awb2_curve3d_t& table, float x, float y, float z)
{
    return interpolate(table, x, [y, z](const awb2_curve2d_t& inner) { return evaluate_curve(inner, y, z); });
}

void print_curve(const awb2_curve1d_t& curve)
{
    for (size_t i = 0; i < curve.size(); ++i)
        AWB_LOG_AT(global_logger(), curve.print_level, "%f: %f, ", curve.keys[i], curve.items[i]);
}

void print_curve(const awb2_curve2d_t& table)
{
    for (size_t i = 0; i < table.size(); ++i) {
        AWB_LOG_AT(global_logger(), table.print_level, "%f:\n", table.keys[i]);
        print_curve(table.items[i]);
        AWB_LOG_AT(global_logger(), table.print_level, "\n");
    }
}

void print_curve(const awb2_curve3d_t& table)
{
    for (size_t i = 0; i < table.size(); ++i) {
        AWB_LOG_AT(global_logger(), table.print_level, "* %f:\n", table.keys[i]);
        print_curve(table.items[i]);
    }
}

void shift_curve_keys(const awb2_curve2d_t& source, float shift, awb2_curve2d_t& target)
{
    for (size_t i = 0; i < std::min(source.size(), target.size()); ++i)
        shift_keys(source.items[i], shift, target.items[i]);
}

bool awb2_lut_add_1d_curve(awb2_lut_set_t& set, const awb2_curve1d_t& curve)
{
    return append_lut_curve(set, keys_of(curve), {curve.items.data(), curve.size()});
}

bool awb2_lut_add_2d_curve(awb2_lut_set_t& set, const awb2_curve2d_t& table)
{
    return append_lut_table(set, set.tables_2d, set.curves, keys_of(table),
                            [&](size_t i) { return awb2_lut_add_1d_curve(set, table.items[i]); });
}

bool awb2_lut_add_3d_curve(awb2_lut_set_t& set, const awb2_curve3d_t& table)
{
    return append_lut_table(set, set.tables_3d, set.tables_2d, keys_of(table),
                            [&](size_t i) { return awb2_lut_add_2d_curve(set, table.items[i]); });
}

std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, float value)
{
    return append_lut(set, AWB2_LUT_0D, set.luts.count, value, [] { return true; });
}

std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve1d_t& curve, float default_value)
{
    return append_lut(set, AWB2_LUT_1D, set.curves.count, default_value,
                      [&] { return awb2_lut_add_1d_curve(set, curve); });
}

std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve2d_t& table, float default_value)
{
    return append_lut(set, AWB2_LUT_2D, set.tables_2d.count, default_value,
                      [&] { return awb2_lut_add_2d_curve(set, table); });
}

std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve3d_t& table, float default_value)
{
    return append_lut(set, AWB2_LUT_3D, set.tables_3d.count, default_value,
                      [&] { return awb2_lut_add_3d_curve(set, table); });
}

} // namespace awb
