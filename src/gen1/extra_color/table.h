// The three kinds of tuned scene colours, brought into one form.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/queries.h"
#include "chroma_eq/tuning/gen1.h"
#include "instance/light_stats.h"

namespace awb {

struct Tuning;

/// The entries of version 3.0 come first, then the older ones, then the excluded colours.
inline constexpr int32_t kFirstOlderColor = AWB_EXTRA_COLORS;
inline constexpr int32_t kFirstExcludedColor = kFirstOlderColor + AWB_EXTRA_COLORS;
inline constexpr int32_t kExtraColorCount = kFirstExcludedColor + AWB_EXCLUDE_COLORS;

/// The scale of an entry's tuned factors and light weights: this much passes the confidence on as it is.
inline constexpr int32_t kFullColorFactor = 256;

template <typename T>
using PerExtraColor = std::array<T, kExtraColorCount>;

template <typename T>
using PerColorWindow = std::array<T, AWB_EXTRA_COLOR_WINDOWS>;

struct ColorWindow {
    bool enable = false;
    awb_box_t box{};
    awb_bounds_t level{};      ///< G levels that it holds
    awb_bounds_t full_level{}; ///< G levels that are kept out of the statistics in full
    int32_t level_ramp = 0;
    uint32_t class_mask = 0;
    awb_xy_t reference{};
    awb_bounds_t distance{}; ///< as in awb_color_window_t
};

/// The fields mean what they mean in awb_extra_color_v30_t.
struct awb1_extra_color_entry_t {
    int32_t mode = AWB_EXTRA_COLOR_OFF;
    ColorWindow detection; ///< its reference is the entry's
    awb_bounds_t detection_area{};
    awb_bounds_t detection_value{};
    awb_color_mix_t mix{};
    awb_color_sources_t sources{};
    PerColorWindow<ColorWindow> windows{};
    awb_color_coverage_t coverage{};
    std::array<awb_cct_gate_t, AWB_EXTRA_COLOR_CCT_GATES> cct_gates{};
    awb_lv_trapezoid_t activity{};
    int32_t gain_factor = 0;
    int32_t block_factor = 0;
    PerLight<int32_t> p2_weight{};
    PerLight<int32_t> daylight_weight{};
    awb_color_target_t target{};
    int32_t counter_max = 0;
};

struct ExtraColorTable {
    PerExtraColor<awb1_extra_color_entry_t> entries{};
    awb_color_common_t common{};
};

/// `grid_blocks` is the number of parent blocks, by which the older form's counts become areas.
void get_extra_color_v30_tbl(ExtraColorTable& table, const Tuning& tuning, int32_t grid_blocks);

/// Its switches and windows, as the host can ask for them.
awb_extra_color_summary_t summary_of(const awb1_extra_color_entry_t& entry);

/// The middle of a window, rounded down.
constexpr awb_xy_t centre_of(const awb_box_t& box)
{
    return {(box.x_max + box.x_min) >> 1, (box.y_max + box.y_min) >> 1};
}

} // namespace awb
