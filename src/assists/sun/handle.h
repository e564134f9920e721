// The state of one sensor's sun and sky assist, grouped by how long each part lives.
#pragma once

#include <array>
#include <cstdint>

#include "assists/sun/alignment.h"
#include "assists/sun/sun_assist.h"
#include "assists/support.h"
#include "runtime/ring.h"

namespace awb {

/// 1.0 of the assist's strengths, shares and probabilities.
inline constexpr int32_t kSunUnit = 1024;

enum class SunSupport : int32_t {
    kActive = 0,
    kDisabled = 1,
    kNoMap = 2,
    kUnknownClass = 3,
    kMisaligned = 4,
};

enum class SunLifeCycle : int32_t { kUninitialised = 0, kInitialised = 1, kTuned = 2, kRunning = 4 };

enum class SunEffect : int32_t { kNone = 0, kStarting = 1, kSteady = 3, kFading = 4 };

template <typename T>
using PerClass = std::array<T, SA_CLASS_NUM>;

template <typename T>
using PerItem = std::array<T, SA_SCENE_ITEM_NUM>;

/// The objects that speak for one scene. Each tuning is merged into the list that the earlier ones left.
struct SceneList {
    SceneList() { items.fill({.object_class = SA_CLASS_NONE}); }

    PerItem<sa_obj_item_t> items;
    int32_t count = 0;
    PerClass<std::optional<uint8_t>> item_of{};
};

/// Worked out when a tuning is loaded.
struct SunTables {
    int32_t min_step_percent = 1;
    int32_t min_step = 10;                 ///< the same with 1024 = 1.0
    std::array<int32_t, 101> grey_y_max{}; ///< by grey_table_index
    std::array<SceneList, SA_SCENE_NUM> scenes;
    PerClass<std::array<uint16_t, 256>> cell_weight{}; ///< by class and confidence
    std::array<sa_ref_w_window_t, SA_REF_W_COLOR_NUM> ref_windows{};
    bool has_ref_white = false;
};

constexpr int32_t grey_table_index(int32_t x)
{
    return std::clamp((x + 1000) >> 4, 0, 100);
}

/// How much of a map one class takes.
struct ClassRecord {
    int32_t share = 0;
    int32_t confidence = 0;
    int32_t weight = 0; ///< nothing sets it yet, so no class can lower the stable CV
};

struct ItemCells {
    int32_t count = 0;
    int32_t weight_sum = 0;
    int32_t lv_weight = 0; ///< percent
};

/// The cells of a map that speak for one scene.
struct SceneCells {
    int32_t total = 0;
    PerItem<ItemCells> items{};
};

/// The factors of the strength.
struct StrengthTerms {
    int32_t zoom_ratio = 0;
    int32_t stable_cv = 0;
    int32_t p0 = 0;
    int32_t p1 = 0; ///< percent
    int32_t p2 = 0;
    int32_t p = 0;
    int32_t target = 0;
};

/// What one map yields.
struct MapFindings {
    int32_t cell_count = 0;
    int32_t block_count = 0; ///< parent blocks
    PerClass<ClassRecord> classes{};
    std::array<SceneCells, SA_SCENE_NUM> scenes{}; ///< only the first, the outdoor scene, is counted
    StrengthTerms terms;
    int32_t strength = 0; ///< smoothed
};

/// A block that passes a check scores 2 and any other 1.
struct ItemBlocks {
    int32_t count = 0;
    int32_t xy_score = 0;
    int32_t luma_score = 0;
};

struct ReferenceWhite {
    Rgb sum{};
    int32_t count = 0;
    int32_t weight = 0;
    awb_gain_t gain{}; ///< that makes it white
};

struct GreyBlocks {
    int32_t count = 0;
    int32_t weight_sum = 0;
    awb_xy_t weighted_sum{};
};

/// What one pass over the parent blocks yields.
struct BlockPass {
    SunGrid<SunBlockStat> blocks{};
    std::array<PerItem<ItemBlocks>, SA_SCENE_NUM> items{};
    GreyBlocks grey;
    std::array<ReferenceWhite, SA_REF_W_COLOR_NUM> ref_whites{};
    ColorEvidence sky;
    int32_t sky_weight = 0; ///< percent
    std::array<ExtraColorResult, SA_EXTRA_COLOR_NUM> colors{};
    std::array<MatchWindowResult, SA_MATCH_WIN_NUM> windows{};
};

/// What the sky or an extra colour last did to the gain, which a fade-out goes on from.
struct TargetMemory {
    FadeCounter frames;
    int32_t weight = 0;
    awb_gain_t target{};
};

struct ColorMemory {
    TargetMemory gain;
    int32_t p2_weight = 0;
    int32_t daylight_weight = 0;
};

/// What is carried from frame to frame until a fade-out ends.
struct SunHistory {
    int32_t strength = 0;
    Ring<PerClass<ClassRecord>> maps;
    SceneProbabilities probabilities{};
    SceneProbabilities smoothed{}; ///< the same, but these go on falling during a fade-out
    Ring<SceneProbabilities> scenes;
    TargetMemory sky;
    std::array<ColorMemory, SA_EXTRA_COLOR_NUM> colors{};
    int32_t grey_probability = 0;
};

/// The gain on its way through sa_apply_gain_target, for the debug record.
struct GainTrail {
    awb_gain_t in{};
    awb_gain_t after_extra_colors{};
    awb_gain_t after_sky{};
};

struct sa_handle_t {
    uint32_t sensor_index = 0;
    sa_config_t config;
    SunLogSwitches switches;
    awb_aisanvram_Param nvram{}; ///< unscrambled
    SunTables tables;

    bool current_enable = false;
    bool previous_enable = false;
    SunSupport support_code = SunSupport::kDisabled;
    SunLifeCycle state = SunLifeCycle::kUninitialised;
    SunEffect effective_state = SunEffect::kNone;
    uint32_t speed_mode = 1;

    sa_stat_fov_t fov;
    bool fov_changed = false;
    sa_block_grid_t grid;

    uint32_t frame = 0;
    int32_t lv = 80;
    int32_t algo_light_value = 80;
    uint32_t orientation = 0;
    sa_map_config_t map_config;
    MapAlignment alignment;
    AlignedMap aligned_map{};
    SunGrid<SunBlockClass> block_classes{};

    MapFindings map;
    BlockPass pass;
    int32_t match_count = 0; ///< blocks that a match window took weight from, and how much
    int32_t match_weight_sum = 0;
    SunHistory history;
    GainTrail trail;

    const sa_tuning_t& tuning() const { return nvram.data; }
    bool active() const { return previous_enable && support_code == SunSupport::kActive; }
    bool fading() const { return effective_state == SunEffect::kFading; }
    bool smoothing() const { return smooths(speed_mode); }

    Logger log() const { return config.logger.at(switches.enable); }

    /// Silent unless logging is on and the log level is at least `level`.
    Logger log(int32_t level) const { return config.logger.at(switches.level >= level ? switches.enable : 0); }

    /// One frame's step from `previous` toward `target`; all the way without smoothing.
    int32_t follow(int32_t previous, int32_t target) const
    {
        return awb_interp_step_limited(tuning().speed, tables.min_step, 0, 100, smoothing() ? previous : target,
                                       target);
    }

    /// `value` scaled by the strength.
    int32_t at_strength(int32_t value) const { return awb_shift_round(map.strength * value, 10); }
};

inline int32_t curve_at(const sa_curve3_t& curve, int32_t x)
{
    return awb_interp_3pt(x, curve.x0, curve.x1, curve.x2, curve.y0, curve.y1, curve.y2);
}

constexpr awb_bounds_t bounds_of(const sa_range_t& range)
{
    return {range.low, range.high};
}

constexpr bool has_bit(uint32_t mask, int32_t bit)
{
    return bit >= 0 && bit < 32 && (mask >> bit & 1) != 0;
}

/// Class 0 is the background, which no mask takes.
constexpr bool takes_class(const uint32_t (&masks)[2], int32_t object_class)
{
    return within({1, SA_CLASS_NUM - 1}, object_class) && has_bit(masks[0] | masks[1], object_class);
}

constexpr bool in_block_grid(int32_t column, int32_t row)
{
    return within({0, AWB_MAX_PB_NUM_X - 1}, column) && within({0, AWB_MAX_PB_NUM_Y - 1}, row);
}

sa_handle_t* find_sun_assist(uint32_t sensor_index);

/// The handle while the assist acts; otherwise null.
sa_handle_t* active_sun_assist(uint32_t sensor_index);

/// The handle while the assist acts or fades out; otherwise null.
sa_handle_t* effective_sun_assist(uint32_t sensor_index);

/// Sets the current enable to `wanted`, unless the force mode or the tuning says otherwise.
void resolve_enable(sa_handle_t& handle, bool wanted);

void sa_set_map(sa_handle_t& handle, const sa_map_input_t& input);

/// Lays the map on the statistics grid and counts its classes. Returns the support code.
SunSupport accumulate_map(sa_handle_t& handle, const sa_map_input_t& input);

/// Turns the counts of a new map into its strength.
void rate_strength(sa_handle_t& handle);

/// Returns how much less the block is to count.
int32_t add_block(sa_handle_t& handle, const sa_block_rec_t& block);
void add_all_blocks(sa_handle_t& handle, const SunGrid<sa_block_stat_t>& blocks);
void set_window_strengths(sa_handle_t& handle);
void add_to_grey_point(sa_handle_t& handle, const sa_block_rec_t& block);
void add_to_reference_whites(sa_handle_t& handle, const sa_block_rec_t& block);
void update_scene_probabilities(sa_handle_t& handle);

void write_debug_info(const sa_handle_t& handle, awb1_dbg_sun_assist_t& record);
void write_debug_info(const sa_handle_t& handle, const SunDebugFields& fields);

} // namespace awb
