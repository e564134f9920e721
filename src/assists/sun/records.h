// The control ids of the sun and sky assist, and the records that they take and give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "chroma_eq/debug/assists.h"
#include "chroma_eq/statistics.h"
#include "chroma_eq/tuning/sun_assist.h"
#include "instance/state/debug.h"
#include "runtime/detection.h"
#include "runtime/gain.h"
#include "runtime/log.h"

namespace awb {

enum sa_ctrl_id_t : uint32_t {
    SA_CTRL_SET_MAP = 1,          ///< in sa_map_input_t
    SA_CTRL_SET_STAT_FOV = 2,     ///< in sa_stat_fov_t
    SA_CTRL_SET_MAP_CONFIG = 3,   ///< in sa_map_config_t
    SA_CTRL_GET_DBG_INFO = 4,     ///< out awb1_dbg_bufs_t, into whose first record it writes
    SA_CTRL_SET_BLOCK_GRID = 5,   ///< in sa_block_grid_t
    SA_CTRL_GET_MAP = 6,          ///< out sa_map_desc_t
    SA_CTRL_CALC_SCENE_PROB = 7,  ///< out SceneProbabilities
    SA_CTRL_SET_LOG = 8,          ///< in SunLogSwitches
    SA_CTRL_SET_BLOCK_STAT = 9,   ///< in sa_block_rec_t; out int32_t: how much less the block counts, 32 = not at all
    SA_CTRL_DISABLE_FEATURE = 10, ///< in uint32_t, of SunFeature bits
    SA_CTRL_RESET_STAT = 11,      ///< starts a pass over the blocks
    SA_CTRL_GET_BUF = 12,         ///< in SunBuffer; out sa_buf_desc_t
    SA_CTRL_SET_BLOCK_STAT_ALL = 13, ///< in SunGrid<sa_block_stat_t>
    SA_CTRL_GET_DBG_INFO_V2 = 14,    ///< out SunDebugFields
    SA_CTRL_SET_SPEED_MODE = 15,     ///< in uint32_t; not 0 smooths over time
    SA_CTRL_GET_FOV_STATE = 16,      ///< out SunFovState
    SA_CTRL_GET_EXTRA_INFO = 17,     ///< out sa_extra_info_t
    SA_CTRL_SET_BUF = 18,            ///< in SunReplayInput
};

/// One entry per parent block, by row and column.
template <typename T>
using SunGrid = std::array<std::array<T, AWB_MAX_PB_NUM_X>, AWB_MAX_PB_NUM_Y>;

/// 1024 = certain. The first is the outdoor scene's.
using SceneProbabilities = std::array<int32_t, SA_SCENE_NUM>;

struct sa_config_t {
    Logger logger; ///< its level is not used: SA_CTRL_SET_LOG sets it
    uint32_t trace = 0;
};

struct SunLogSwitches {
    int32_t enable = 0;
    int32_t level = 1;
    int32_t force_mode = 0; ///< 1 forces the assist on, 2 forces it off
};

/// What a generation sends while none of the assist's debug properties is set.
inline constexpr SunLogSwitches kUnsetSunLogSwitches{.level = 0};

enum SunFeature : uint32_t {
    kSunGreyPoint = 1 << 0,
    kSunReferenceWhite = 1 << 1,
    kSunExtraColors = 1 << 2,
    kSunMatchWindows = 1 << 3,
    kSunSky = 1 << 4,
    kAllSunFeatures = ~0U,
};

/// Where the statistics windows lie on the sensor, in pixels.
struct sa_stat_fov_t {
    int32_t raw_width = 0;
    int32_t raw_height = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t pitch_x = 0;
    int32_t pitch_y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    awb_rotation_t rotation{};
};

struct SunFovState {
    uint32_t changed = 0; ///< by the last SA_CTRL_SET_STAT_FOV
    int32_t columns = 0;
    int32_t rows = 0;
};

/// What a segmentation map shows, in sensor output pixels, and its size in cells.
struct sa_map_config_t {
    int32_t sensor_width = 0;
    int32_t sensor_height = 0;
    int32_t crop_x = 0;
    int32_t crop_y = 0;
    int32_t crop_width = 0;
    int32_t crop_height = 0;
    int32_t map_width = 0;
    int32_t map_height = 0;
};

/// A record without a map steps the fade of an assist that was switched off.
struct sa_map_input_t {
    uint32_t frame = 0;
    int32_t light_value = 0;
    const uint8_t* map = nullptr;
    uint32_t orientation = 0;
    sa_map_config_t config;
    uint8_t map_version = 0;
    bool auto_align = false;
};

struct sa_block_grid_t {
    int32_t columns = 24;
    int32_t rows = 18;
    int32_t cells_across = 5; ///< statistics blocks to a parent block
    int32_t cells_down = 5;
};

/// A parent block whose sums have been divided by 16.
struct sa_block_rec_t {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t light = 0;
    uint8_t count = 0;
    Rgb sum{};
    awb_xy_t point{};
};

/// A parent block with its sums as gathered.
using sa_block_stat_t = awb_pb_stat_t;

struct SunBlockStat {
    Rgb mean{};
    awb_xy_t point{};
    bool is_grey = false; ///< it counts toward the grey point
};

struct SunMapCell {
    uint32_t object_class = 0;
    uint8_t confidence = 0;
    std::array<uint8_t, 3> reserved{};
};
AWB_ASSERT_SIZE(SunMapCell, 8);

/// The segmentation map on the statistics grid, one cell per statistics block, by row and column.
using AlignedMap = std::array<std::array<SunMapCell, AWB_MAX_STAT_WINDOWS>, AWB_MAX_STAT_WINDOWS>;

struct sa_map_desc_t {
    const AlignedMap* map = nullptr;
    uint32_t size = 0;      ///< of the whole map, in bytes
    uint32_t row_pitch = 0; ///< in bytes
    int32_t columns = 0;    ///< that hold cells of this frame
    int32_t rows = 0;
};

/// The class that most cells of a parent block have.
struct SunBlockClass {
    int32_t object_class = 0;
    uint8_t confidence = 0; ///< mean over those cells
    uint8_t cells = 0;
};

enum class SunBuffer : uint32_t {
    kSceneProbability = 0, ///< int32_t
    kStrength = 1,         ///< int32_t, 1024 = full
    kBlockClasses = 2,     ///< SunGrid<SunBlockClass>
};

/// A result in place, good until the next call.
struct sa_buf_desc_t {
    uint32_t valid = 0; ///< 0 while the assist does not act, else 1
    const void* data = nullptr;
    uint32_t size = 0;

    template <typename T>
    const T& as() const
    {
        return *static_cast<const T*>(data);
    }
};

/// Replaces one result by a recorded one, which lies in a SunReplayData of `size` bytes at `data`.
struct SunReplayInput {
    enum class Kind : uint32_t { kStrength = 0, kBlockClasses = 1, kSceneProbability = 2 };

    Kind kind = Kind::kStrength;
    const void* data = nullptr; ///< none: nothing is replaced
    uint32_t size = 0;          ///< what lies beyond it counts as 0
};
static_assert(sizeof(SunReplayInput) == sizeof(sa_buf_desc_t) &&
                  offsetof(SunReplayInput, data) == offsetof(sa_buf_desc_t, data) &&
                  offsetof(SunReplayInput, size) == offsetof(sa_buf_desc_t, size),
              "a replay is handed in the layout of a result's descriptor");

/// A recorded result. Each kind reads only its own fields.
struct SunReplayData {
    uint16_t strength = 0;
    uint16_t scene_probability = 0;
    const uint8_t* classes = nullptr; ///< `columns` x `rows`, row by row; none: nothing is replaced
    int32_t columns = 0;
    int32_t rows = 0;
};

/// The assist's three fields of the second generation's debug block. Their lengths are the caller's to set.
struct SunDebugFields {
    awb2_dbg_sun_assist_t* summary = nullptr;
    int16_t* scene_probability = nullptr;
    uint32_t* block_classes = nullptr; ///< 128 words of six 5-bit classes, the first block in the low bits
};

/// What one frame shows of the sky or of an extra colour.
struct ColorEvidence {
    PointSum blocks;             ///< those of the right colour, brightness and class
    int32_t weight_sum = 0;      ///< of their confidences
    int32_t any_class_count = 0; ///< those of the right colour and brightness
    int32_t area_ratio = 0;      ///< 1024 = all blocks
};

/// Weights are percent.
struct ExtraColorResult {
    ColorEvidence evidence;
    int32_t gain_weight = 0;
    int32_t p2_weight = 0;
    int32_t daylight_weight = 0;
    awb_gain_t gain_in{}; ///< what the colour's pull began from, where it went, and where it left the gain
    awb_gain_t target{};
    awb_gain_t gain_out{};
};

struct MatchWindowResult {
    int32_t matched = 0; ///< blocks in the box that have one of the window's classes
    int32_t strength = 0;
    int32_t in_box = 0;
};

/// An extra colour's findings of the last estimate, as the tools read them.
struct sa_extra_color_info_t {
    int32_t count = 0;       ///< blocks of the right colour, brightness and class
    int32_t area_ratio = 0;  ///< 1024 = all blocks
    int32_t gain_weight = 0; ///< percent, as are the next two
    int32_t p2_weight = 0;
    int32_t daylight_weight = 0;
    awb_xy_t mean{}; ///< of those blocks
    awb_gain_t target{};
    awb_gain_t gain_in{};
    awb_gain_t gain_out{};
    int32_t any_class_count = 0; ///< blocks of the right colour and brightness
    int32_t mean_weight = 0;     ///< of their confidences
};
AWB_ASSERT_SIZE(sa_extra_color_info_t, 72);

/// A match window's counts of the last estimate, as the tools read them.
struct sa_match_win_info_t {
    int32_t matched = 0;
    int32_t strength = 0;
    int32_t in_box = 0;
    std::array<int32_t, 2> reserved{};
};
AWB_ASSERT_SIZE(sa_match_win_info_t, 20);

struct sa_extra_info_t {
    std::array<sa_extra_color_info_t, SA_EXTRA_COLOR_NUM> color_results{};
    std::array<sa_extra_color_t, SA_EXTRA_COLOR_NUM> colors{};
    std::array<sa_match_win_info_t, SA_MATCH_WIN_NUM> window_results{};
    std::array<sa_match_win_t, SA_MATCH_WIN_NUM> windows{};
};
AWB_ASSERT_SIZE(sa_extra_info_t, 2192);
AWB_ASSERT_OFFSET(sa_extra_info_t, colors, 576);
AWB_ASSERT_OFFSET(sa_extra_info_t, window_results, 1856);
AWB_ASSERT_OFFSET(sa_extra_info_t, windows, 1936);

} // namespace awb
