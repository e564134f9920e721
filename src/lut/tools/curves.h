// Piecewise-linear curves that own their points: what LUT sets are made from. The algorithm evaluates only the pool.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lut/lut_set.h"

namespace awb {

/// One item for each key: a value, or a curve of the next lower dimension.
template <typename Item>
struct Curve {
    std::vector<float> keys; ///< ascending
    std::vector<Item> items;
    int32_t print_level = 1;

    size_t size() const { return std::min(keys.size(), items.size()); }

    /// Makes room for `count` points, all zero.
    void allocate(size_t count)
    {
        keys.assign(count, 0);
        items.assign(count, Item{});
    }

    /// Ignores a point that the curve has no room for.
    void set(size_t index, float key, Item item)
    {
        if (index >= size())
            return;
        keys[index] = key;
        items[index] = std::move(item);
    }
};

using awb2_curve1d_t = Curve<float>;
using awb2_curve2d_t = Curve<awb2_curve1d_t>;
using awb2_curve3d_t = Curve<awb2_curve2d_t>;

/// Reads the flat form: the count, then for each point its key and value, or its inner curve and then its key.
/// Nothing when `words` ends too soon. `CurveType` is one of the three above.
template <typename CurveType>
std::optional<CurveType> load_curve(std::span<const float> words);

/// What a curve gives where its keys do not ascend, and a curve without points everywhere.
inline constexpr float kCurveUndefined = -99999.0f;

/// Beyond its ends a curve holds its end values.
float evaluate_curve(const awb2_curve1d_t& curve, float x);
float evaluate_curve(const awb2_curve2d_t& table, float x, float y);
float evaluate_curve(const awb2_curve3d_t& table, float x, float y, float z);

/// Prints through the process-wide printer, at the curve's own level.
void print_curve(const awb2_curve1d_t& curve);
void print_curve(const awb2_curve2d_t& table);
void print_curve(const awb2_curve3d_t& table);

/// The keys of `target` become those of `source`, which has the same shape, plus `shift`.
template <typename Item>
void shift_keys(const Curve<Item>& source, float shift, Curve<Item>& target)
{
    for (size_t i = 0; i < std::min(source.size(), target.size()); ++i)
        target.keys[i] = source.keys[i] + shift;
}

/// The same for the keys of their curves.
void shift_curve_keys(const awb2_curve2d_t& source, float shift, awb2_curve2d_t& target);

/// These append a record, with all that it holds, to a set. False when it does not fit.
bool awb2_lut_add_1d_curve(awb2_lut_set_t& set, const awb2_curve1d_t& curve);
bool awb2_lut_add_2d_curve(awb2_lut_set_t& set, const awb2_curve2d_t& table);
bool awb2_lut_add_3d_curve(awb2_lut_set_t& set, const awb2_curve3d_t& table);

/// These append a LUT and return its id; nothing when it does not fit. The first makes a 0D LUT.
std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, float value);
std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve1d_t& curve, float default_value);
std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve2d_t& table, float default_value);
std::optional<uint16_t> awb2_lut_add_curve(awb2_lut_set_t& set, const awb2_curve3d_t& table, float default_value);

} // namespace awb
