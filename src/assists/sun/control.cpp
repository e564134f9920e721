// The control entry of the sun and sky assist.
#include <algorithm>
#include <cstddef>
#include <optional>

#include "assists/sun/handle.h"

namespace awb {
namespace {

// Every request enters at sa_ctrl, which finds the sensor's handle, looks up the rule for the
// request id in kControlRules and calls serve only if both records meet that rule. serve can
// therefore read the records as their types with hardly a size check of its own. The requests read
// or change what the handle holds: its tuning, its map, the evidence of the current pass and the
// history that later frames build on. A new request needs a row at the matching place in the table
// as well as a case in serve.
void set_stat_fov(sa_handle_t& handle, const sa_stat_fov_t& fov)
{
    // This refers to the stored FOV itself, so the comparison and the log must both come before
    // the assignment at the end; after it, they would see the new values on both sides.
    const sa_stat_fov_t& old = handle.fov;
    // The flag is worked out anew by each call, so sending the same FOV twice clears it. Only
    // origin, pitch and grid size are compared; the rotation is stored with the rest but does not
    // raise the flag.
    handle.fov_changed = fov.origin_x != old.origin_x || fov.origin_y != old.origin_y || fov.pitch_x != old.pitch_x ||
                         fov.pitch_y != old.pitch_y || fov.columns != old.columns || fov.rows != old.rows;
    if (handle.fov_changed) {
        AWB_LOG(handle.log(),
                "[%d][AWBSA] Stat FOV updated: org_x(%d -> %d), org_y(%d -> %d), pitch_w(%d -> %d), "
                "pitch_h(%d -> %d), num_w(%d -> %d), num_h(%d -> %d)\n",
                handle.sensor_index, old.origin_x, fov.origin_x, old.origin_y, fov.origin_y, old.pitch_x, fov.pitch_x,
                old.pitch_y, fov.pitch_y, old.columns, fov.columns, old.rows, fov.rows);
    }
    handle.fov = fov;
}

// The features are bits, so one call can switch off several, and bits not tested here are ignored.
// The off values overwrite the handle's own settings, so nothing is left here from which to switch
// a feature on again.
void disable_features(sa_handle_t& handle, uint32_t features)
{
    sa_tuning_t& tuning = handle.nvram.data;
    if (features & kSunGreyPoint)
        tuning.grey_point.enable = 0;
    // The reference white has its switch in the tables, unlike the other features, which are
    // switched in the tuning.
    if (features & kSunReferenceWhite)
        handle.tables.has_ref_white = false;
    if (features & kSunExtraColors) {
        // A colour in this mode is skipped when evidence is gathered, when the lights'
        // probabilities are cut and when the gain is moved.
        for (sa_extra_color_t& color : tuning.extra_colors)
            color.mode = SA_EXTRA_COLOR_OFF;
    }
    if (features & kSunMatchWindows) {
        for (sa_match_win_t& window : tuning.match_windows)
            window.enable = 0;
    }
    if (features & kSunSky)
        tuning.sky.enable = 0;
}

// Describes a result where it lies in the handle instead of copying it. The caller gets an address
// and a size, so what it reads there changes with later frames, and the address is good only as
// long as the handle is.
AssistResult get_buffer(const sa_handle_t& handle, SunBuffer kind, sa_buf_desc_t& buffer)
{
    const auto hand_out = [&](const auto& result) {
        buffer = {1, &result, sizeof result};
        return AssistResult::kOk;
    };
    // Clearing first means that an inactive handle or an unknown kind leaves no stale address
    // behind. An inactive handle still answers kOk, so the caller has to look at the descriptor
    // too.
    buffer = {};
    if (!handle.active())
        return AssistResult::kOk;
    switch (kind) {
    case SunBuffer::kSceneProbability:
        // Only the first entry of the history is handed out, the same one that a replay of
        // kSceneProbability overwrites.
        return hand_out(handle.history.probabilities[0]);
    case SunBuffer::kStrength:
        return hand_out(handle.map.strength);
    case SunBuffer::kBlockClasses:
        return hand_out(handle.block_classes);
    }
    // Each case returns, so this is reached only when the caller's record holds a value that is
    // none of the kinds above.
    return AssistResult::kBadArgument;
}

void replay_block_classes(sa_handle_t& handle, const SunReplayData& recorded)
{
    // The recorded grid may differ in size from the one held here, so each bound is the smaller of
    // the two. Blocks that the recording does not cover keep their class, and a count of 0 copies
    // nothing.
    for (int32_t row = 0; row < std::min<int32_t>(recorded.rows, AWB_MAX_PB_NUM_Y); ++row) {
        // The source index uses the recording's own width, not the clipped one: with 40 recorded
        // columns, row 2 and column 3 is entry 2 * 40 + 3 = 83. Only the class is replaced; the
        // block's confidence stays as it was.
        for (int32_t column = 0; column < std::min<int32_t>(recorded.columns, AWB_MAX_PB_NUM_X); ++column)
            handle.block_classes[row][column].object_class = recorded.classes[row * recorded.columns + column];
    }
}

// Offsets of the address members, for whole_addresses. If a record ends in the middle of an
// address, filling the rest with zeros would make a pointer to some other place, so such an
// address has to be dropped before the record is extended.
constexpr size_t kReplayDataAddress[] = {offsetof(SunReplayInput, data)};
constexpr size_t kClassesAddress[] = {offsetof(SunReplayData, classes)};

/// The result that the record of SA_CTRL_SET_BUF points to, as far as it goes; none without an address. An address that
/// the result cuts short counts as none, as the entry has made one that the record cuts.
std::optional<SunReplayData> recorded_data(const SunReplayInput& input)
{
    if (!input.data)
        return std::nullopt;
    // At most the size of the type is read, so a longer result is taken by its first part. In a
    // shorter one the fields beyond its end become 0, so a block grid whose size is missing copies
    // no blocks.
    const ControlInput result{input.data, std::min<uint32_t>(input.size, sizeof(SunReplayData))};
    return result.whole_addresses(kClassesAddress).zero_extended<SunReplayData>();
}

// Puts a recorded result in the place of the computed one, so that the steps that read it
// afterwards work on the recording. A record without a result, or of an unknown kind, changes
// nothing and still counts as served.
void replay(sa_handle_t& handle, ControlInput in)
{
    const SunReplayInput input = in.zero_extended<SunReplayInput>();
    const std::optional<SunReplayData> recorded = recorded_data(input);
    if (!recorded)
        return;
    if (input.kind == SunReplayInput::Kind::kStrength)
        handle.map.strength = recorded->strength;
    else if (input.kind == SunReplayInput::Kind::kSceneProbability)
        handle.history.probabilities[0] = recorded->scene_probability;
    else if (input.kind == SunReplayInput::Kind::kBlockClasses && recorded->classes)
        replay_block_classes(handle, *recorded);
}

// The mean weight is taken over the blocks of the right class, not over any_class_count: a weight
// sum of 240 from 3 such blocks gives 80, however many blocks of other classes lay in the box.
sa_extra_color_info_t color_info(const ExtraColorResult& result)
{
    const ColorEvidence& evidence = result.evidence;
    return {.count = evidence.blocks.count,
            .area_ratio = evidence.area_ratio,
            .gain_weight = result.gain_weight,
            .p2_weight = result.p2_weight,
            .daylight_weight = result.daylight_weight,
            .mean = evidence.blocks.mean(),
            .target = result.target,
            .gain_in = result.gain_in,
            .gain_out = result.gain_out,
            .any_class_count = evidence.any_class_count,
            .mean_weight = div_trunc(evidence.weight_sum, evidence.blocks.count)};
}

sa_extra_info_t extra_info(const sa_handle_t& handle)
{
    // The tuning arrays are copied into the record, so unlike the descriptor from get_buffer it
    // does not change with the handle.
    sa_extra_info_t info{.colors = std::to_array(handle.tuning().extra_colors),
                         .windows = std::to_array(handle.tuning().match_windows)};
    // One entry is written for each entry of the pass, so the record's arrays must be at least as
    // long as those of the pass.
    std::ranges::transform(handle.pass.colors, info.color_results.begin(), color_info);
    std::ranges::transform(handle.pass.windows, info.window_results.begin(), [](const MatchWindowResult& result) {
        return sa_match_win_info_t{result.matched, result.strength, result.in_box};
    });
    return info;
}

struct ControlRule {
    // sa_ctrl finds a rule by its position and not by this field, which serves the log and the
    // check below the table.
    sa_ctrl_id_t id;
    SizeRule in = kAnySize;
    SizeRule out = kAnySize;
    bool quiet = false;      ///< a bad record is ignored, not refused
    uint32_t named_size = 0; ///< what a refusal gives as the size wanted, where that is not the largest one taken
    AddressOffsets in_addresses = {}; ///< of an input that may be shorter than its type; one that it cuts is none
};

// A refusal of the second generation's debug request names the size that a host's tools know it by: that of the data
// area of the debug block, not that of the table of its fields that is taken here.
constexpr uint32_t kDebugBlockDataSize = 15548;

constexpr ControlRule kControlRules[] = {
    {.id = SA_CTRL_SET_MAP, .in = kExactly<sa_map_input_t>, .quiet = true},
    {.id = SA_CTRL_SET_STAT_FOV, .in = kAtMost<sa_stat_fov_t>, .quiet = true},
    {.id = SA_CTRL_SET_MAP_CONFIG, .in = kAtMost<sa_map_config_t>, .quiet = true},
    {.id = SA_CTRL_GET_DBG_INFO, .out = kExactly<awb1_dbg_bufs_t>},
    {.id = SA_CTRL_SET_BLOCK_GRID, .in = kExactly<sa_block_grid_t>},
    {.id = SA_CTRL_GET_MAP, .out = kExactly<sa_map_desc_t>},
    {.id = SA_CTRL_CALC_SCENE_PROB, .out = kPresent, .named_size = kSizeOf<SceneProbabilities>},
    {.id = SA_CTRL_SET_LOG, .in = kAtMost<SunLogSwitches>, .quiet = true},
    {.id = SA_CTRL_SET_BLOCK_STAT, .in = kAtLeast<sa_block_rec_t>, .out = kAtLeast<int32_t>, .quiet = true},
    {.id = SA_CTRL_DISABLE_FEATURE, .in = kExactly<uint32_t>},
    {.id = SA_CTRL_RESET_STAT},
    {.id = SA_CTRL_GET_BUF, .in = kExactly<SunBuffer>, .out = kExactly<sa_buf_desc_t>},
    {.id = SA_CTRL_SET_BLOCK_STAT_ALL, .in = kExactly<SunGrid<sa_block_stat_t>>},
    {.id = SA_CTRL_GET_DBG_INFO_V2, .out = kExactly<SunDebugFields>, .named_size = kDebugBlockDataSize},
    {.id = SA_CTRL_SET_SPEED_MODE, .in = kAtMost<uint32_t>},
    {.id = SA_CTRL_GET_FOV_STATE, .out = kAtMost<SunFovState>},
    {.id = SA_CTRL_GET_EXTRA_INFO, .out = kAtMost<sa_extra_info_t>},
    {.id = SA_CTRL_SET_BUF, .in = kAtMost<SunReplayInput>, .in_addresses = kReplayDataAddress},
};
// This compares the last row's id with the number of rows. It does not look at the order of the
// rows before the last, so a new row has to be put at the place of its id by hand.
static_assert(std::end(kControlRules)[-1].id == std::size(kControlRules), "one rule per id, in order from 1");

void log_refusal(const sa_handle_t& handle, const ControlRule& rule, ControlInput in, ControlOutput out)
{
    const bool takes_input = rule.in.required;
    // A named size comes first, then the largest input if the request requires one, then the
    // largest output.
    const uint32_t wanted = rule.named_size != 0 ? rule.named_size : takes_input ? rule.in.max : rule.out.max;
    // When both records are required, either may be the cause, so both pairs of sizes are logged
    // and the named size is not used.
    if (takes_input && rule.out.required) {
        AWB_LOG_ALWAYS(handle.log(), "[%d]Ctrl(%d) - nullptr or size mismatch (%d, %d), (%d, %d)\n",
                       handle.sensor_index, rule.id, in.size, rule.in.max, out.size, rule.out.max);
    } else {
        AWB_LOG_ALWAYS(handle.log(), "[%d]Ctrl(%d) - nullptr or size mismatch (%d, %d)\n", handle.sensor_index, rule.id,
                       takes_input ? in.size : out.size, wanted);
    }
}

AssistResult serve(sa_handle_t& handle, sa_ctrl_id_t id, ControlInput in, ControlOutput out)
{
    // Each id in the table has a case here, and sa_ctrl has already refused ids outside it, so
    // there is no default.
    switch (id) {
    case SA_CTRL_SET_MAP:
        sa_set_map(handle, in.as<sa_map_input_t>());
        break;
    case SA_CTRL_SET_STAT_FOV:
        set_stat_fov(handle, in.zero_extended<sa_stat_fov_t>());
        break;
    case SA_CTRL_SET_MAP_CONFIG:
        // A short record replaces the front of the stored configuration and leaves the rest as it
        // was, whereas a short stat FOV has its missing fields set to 0.
        handle.map_config = in.laid_over(handle.map_config);
        break;
    case SA_CTRL_GET_DBG_INFO:
        // Without a whole debug block nothing is written, yet the request still answers kOk.
        if (awb_dbg_info_t* info = whole_info(out.as<awb1_dbg_bufs_t>()))
            write_debug_info(handle, info->gen1.sun_assist);
        break;
    case SA_CTRL_SET_BLOCK_GRID:
        handle.grid = in.as<sa_block_grid_t>();
        break;
    case SA_CTRL_GET_MAP:
        // The host gets the address of the map in the handle, not a copy. The columns and rows are
        // those of the last stat FOV, while the size is that of the whole map.
        out.write(sa_map_desc_t{&handle.aligned_map, sizeof(AlignedMap), sizeof(AlignedMap::value_type),
                                handle.fov.columns, handle.fov.rows});
        break;
    case SA_CTRL_CALC_SCENE_PROB:
        update_scene_probabilities(handle);
        // A larger record gets nothing, though the frame's step is taken all the same.
        if (out.size <= sizeof(SceneProbabilities))
            out.write(handle.history.probabilities);
        break;
    case SA_CTRL_SET_LOG:
        handle.switches = in.laid_over(handle.switches);
        break;
    case SA_CTRL_SET_BLOCK_STAT:
        out.write(add_block(handle, in.as<sa_block_rec_t>()));
        break;
    case SA_CTRL_DISABLE_FEATURE:
        disable_features(handle, in.zero_extended<uint32_t>());
        break;
    case SA_CTRL_RESET_STAT:
        // Only the evidence of the pass is dropped. The history stays, so fades and smoothing
        // carry on from the frames before.
        renew(handle.pass);
        break;
    case SA_CTRL_GET_BUF:
        // This is the one request that passes on a result of its own; the others end in the kOk
        // below.
        return get_buffer(handle, in.as<SunBuffer>(), out.as<sa_buf_desc_t>());
    case SA_CTRL_SET_BLOCK_STAT_ALL:
        add_all_blocks(handle, in.as<SunGrid<sa_block_stat_t>>());
        break;
    case SA_CTRL_GET_DBG_INFO_V2:
        write_debug_info(handle, out.as<SunDebugFields>());
        break;
    case SA_CTRL_SET_SPEED_MODE:
        handle.speed_mode = in.zero_extended<uint32_t>();
        break;
    case SA_CTRL_GET_FOV_STATE:
        out.write(SunFovState{handle.fov_changed, handle.fov.columns, handle.fov.rows});
        break;
    case SA_CTRL_GET_EXTRA_INFO:
        out.write(extra_info(handle));
        break;
    case SA_CTRL_SET_BUF:
        replay(handle, in);
        break;
    }
    return AssistResult::kOk;
}

} // namespace

AssistResult sa_ctrl(uint32_t sensor_index, sa_ctrl_id_t id, ControlInput in, ControlOutput out)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    // The id is about to serve as an index, so both ends are checked: with 18 rules, 0 and 19 are
    // refused.
    if (id < 1 || id > std::size(kControlRules))
        return AssistResult::kBadArgument;
    const ControlRule& rule = kControlRules[id - 1];
    // The sizes are checked on the record as it was given, and only then are cut addresses dropped
    // from what serve sees.
    if (rule.in.accepts(in) && rule.out.accepts(out))
        return serve(*handle, id, in.whole_addresses(rule.in_addresses), out);
    // A quiet request answers kOk without a log entry, so its caller cannot tell from the result
    // whether the record was taken.
    if (rule.quiet)
        return AssistResult::kOk;
    log_refusal(*handle, rule, in, out);
    return AssistResult::kBadArgument;
}

} // namespace awb
