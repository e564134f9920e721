/*
 * Maps the part of the scene that both cameras see to block indices in each camera's statistics
 * grid. calAAO_AWB_Mapping_Info first derives the block pitches inside the margins, then lets the
 * map mode choose a pixel area per camera, and finally CalAWBStatWinMapping checks the areas and
 * divides them by the pitches. Areas are in pixels with inclusive edges until that last step, and
 * block indices after it. The two modes that use fields of view may overwrite missing ones in
 * `pair_input`, which is why the core is passed as mutable.
 */
#include "sync/pair/window_mapping.h"

#include "sync/pair/arithmetic.h"

namespace awb {
namespace {

constexpr const char* kStep = "calAAO_AWB_Mapping_Info";
constexpr uint32_t kDefaultFovRatio = 32;

using Window = awb_sync_stat_window_t;

/// In pixels, with both edges inside.
using Areas = PerRole<awb_sync_rect_t>;

struct Size {
    uint32_t width;
    uint32_t height;
};

// Leaves out the margin on both sides. A width of 640 with an offset of 8 gives 8 to 631, both
// included.
awb_sync_rect_t full_window(const Window& window)
{
    return {window.offset_x, window.offset_y, window.width - window.offset_x - 1, window.height - window.offset_y - 1};
}

Areas full_windows(const awb_sync_pair_input_t& input)
{
    return {full_window(input.master.window), full_window(input.slave.window)};
}

// A crop of 320 in a width of 640 gives 160 to 479. An empty crop ends before it starts, and one
// larger than the window wraps in unsigned arithmetic to a huge left edge. areas_fit turns both
// down.
awb_sync_rect_t centred(Size crop, const Window& window)
{
    const uint32_t left = (window.width - crop.width) / 2;
    const uint32_t top = (window.height - crop.height) / 2;
    return {left, top, left + crop.width - 1, top + crop.height - 1};
}

/// The size of each camera's blocks, when they fill its window with or without the margins.
PerRole<Size> block_pitches(const awbsync_core_state_t& core, bool within_margins)
{
    const Window& master = core.pair_input.master.window;
    const Window& slave = core.pair_input.slave.window;
    // A zero count cannot serve as a divisor. Both cameras then take the pitches from their window
    // settings, even if only one of them lacks a count.
    if (master.num_x == 0 || master.num_y == 0 || slave.num_x == 0 || slave.num_y == 0) {
        AWB_LOG_ALWAYS(core.printers, "[%s]AAO Window Config num = 0, error! \n", kSyncFrontTag);
        return {{master.pitch_x, master.pitch_y}, {slave.pitch_x, slave.pitch_y}};
    }
    // With a width of 640, an offset of 20 and 30 blocks, the pitch is 600 / 30 = 20 within the
    // margins and 640 / 30 = 21 without them. The remainder is dropped, so the blocks may cover
    // slightly less than the window.
    const auto pitch = [margins = within_margins ? 2u : 0u](const Window& window) {
        return Size{div_trunc(window.width - margins * window.offset_x, window.num_x),
                    div_trunc(window.height - margins * window.offset_y, window.num_y)};
    };
    return {pitch(master), pitch(slave)};
}

/// The larger of the host's two areas is a whole window, which loses its margins.
Areas host_areas(const awb_sync_pair_input_t& input)
{
    const auto size_of = [](const awb_sync_rect_t& area) {
        // One less than the true pixel count, as both edges are inside. That does not matter here,
        // because the sizes are only compared with each other.
        return Size{area.right - area.left, area.bottom - area.top};
    };
    const auto inset = [](const awb_sync_rect_t& area, const Window& window) {
        return awb_sync_rect_t{area.left + window.offset_x, area.top + window.offset_y, area.right - window.offset_x,
                               area.bottom - window.offset_y};
    };
    // Both areas come from the master's block. The slave's block is not consulted.
    const awb_sync_cam_block_t& block = input.master.block;
    const Size master = size_of(block.master_area);
    const Size slave = size_of(block.slave_area);
    // One area has to be larger in both directions. With 640x480 against 320x480 the heights tie,
    // so the host's areas are dropped and both cameras use their full windows.
    if (slave.width < master.width && slave.height < master.height)
        return {inset(block.master_area, input.master.window), block.slave_area};
    if (slave.width > master.width && slave.height > master.height)
        return {block.master_area, inset(block.slave_area, input.slave.window)};
    return full_windows(input);
}

void replace_missing_fov(awbsync_core_state_t& core)
{
    uint32_t& master = core.pair_input.master.fov_ratio;
    uint32_t& slave = core.pair_input.slave.fov_ratio;
    if (master != 0 && slave != 0)
        return;
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] AWB sync Error! Main Fov Ratio = %d, Sub Fov Ratio = %d\n", kSyncFrontTag,
                   kStep, master, slave);
    // Both are replaced even if only one is missing, since a known ratio against a default would
    // give an arbitrary crop. Equal ratios make fixed_areas keep the full windows. The change
    // stays in `pair_input` for later readers.
    master = slave = kDefaultFovRatio;
}

/// What the wider camera sees of the other's field of view. In-sensor zoom has already narrowed its own.
awb_sync_rect_t crop_wider(const awbsync_core_state_t& core, Role wider, uint32_t narrow_fov)
{
    const PairCamera& camera = core.pair_input[wider];
    const Window& window = camera.window;
    // A ratio of 0 counts as 1, meaning no in-sensor zoom.
    const uint32_t isz = std::max(camera.block.isz_ratio, 1u);
    // Multiplies before dividing to keep precision. Ratios of 24 against 32 turn a width of 640
    // into 24 * 640 / 32 = 480, and an in-sensor zoom of 2 turns it into 960.
    const auto scaled = [&](uint32_t length) { return div_trunc(camera.fov_ratio * length * isz, narrow_fov); };
    const Size crop{scaled(window.width), scaled(window.height)};
    // Without in-sensor zoom the crop needs no limit: the wider camera has the smaller ratio, so
    // the result stays below the window size.
    if (isz == 1)
        return centred(crop, window);

    const char* name = wider == Role::kMaster ? "Master" : "Slave";
    AWB_LOG(core.log(), "[%s][%s] AWB sync %s ISZ Compensation, ISZ Ratio: %d, Crop Ratio: %d \n", kSyncFrontTag, kStep,
            name, isz, scaled(1));
    // The zoom factor can push the crop past the window, as with 960 in a width of 640. Limiting
    // it keeps the subtraction in `centred` from wrapping.
    const auto limited = [&](uint32_t length, uint32_t limit, const char* side) {
        if (length > limit)
            AWB_LOG(
                core.log(),
                "[%s][%s] AWB sync Error! %s ISZ Compensation for %s Out ot Boundary, ISZ Ratio: %d, Crop Ratio: %d \n",
                kSyncFrontTag, kStep, name, side, isz, scaled(1));
        return std::min(length, limit);
    };
    return centred({limited(crop.width, window.width, "Width"), limited(crop.height, window.height, "Height")}, window);
}

Areas fixed_areas(awbsync_core_state_t& core)
{
    AWB_LOG(core.log(kLogAreas), "[%s][%s] Run FixMapLocation \n", kSyncFrontTag, kStep);
    // Has to come before the ratios are read, because crop_wider divides by the narrower camera's.
    replace_missing_fov(core);
    const uint32_t master = core.pair_input.master.fov_ratio;
    const uint32_t slave = core.pair_input.slave.fov_ratio;
    Areas areas = full_windows(core.pair_input);
    // A smaller ratio means a wider view, so the log text says that the main's field of view is
    // larger when its number is smaller. Only the wider camera is cropped; the other keeps its
    // full window.
    if (master < slave) {
        AWB_LOG(core.log(), "[%s][%s] Main's Fov(%d) > Sub's Fov(%d)\n", kSyncFrontTag, kStep, master, slave);
        areas.master = crop_wider(core, Role::kMaster, slave);
    } else if (slave < master) {
        AWB_LOG(core.log(), "[%s][%s] Main's Fov(%d) < Sub's Fov(%d)\n", kSyncFrontTag, kStep, master, slave);
        areas.slave = crop_wider(core, Role::kSlave, master);
    } else {
        AWB_LOG(core.log(), "[%s][%s] Main's Fov(%d) = Sub's Fov(%d)\n", kSyncFrontTag, kStep, master, slave);
    }
    return areas;
}

Areas zoomed_areas(awbsync_core_state_t& core)
{
    AWB_LOG(core.log(kLogAreas), "[%s][%s] Run Stat zoom in \n", kSyncFrontTag, kStep);
    replace_missing_fov(core);
    const awb_sync_pair_input_t& input = core.pair_input;
    // These pitches span the window including its margins and serve only to size the crops. The
    // final conversion to blocks uses the pitches within the margins.
    const PerRole<Size> pitches = block_pitches(core, false);
    // Taken after replace_missing_fov, as `input` refers to the fields that it may have changed.
    const PerRole<float> fractions = zoom_fractions(input);
    const auto crop_of = [&](Role role) {
        const auto length = [&](uint32_t pitch, uint32_t count) {
            // A fraction of 0.5 with a pitch of 20 and 32 blocks gives a length of 320 pixels.
            return saturate_cast<uint32_t>(fractions[role] * static_cast<float>(pitch) * static_cast<float>(count));
        };
        const Window& window = input[role].window;
        return Size{length(pitches[role].width, window.num_x), length(pitches[role].height, window.num_y)};
    };
    const Size master = crop_of(Role::kMaster);
    const Size slave = crop_of(Role::kSlave);
    AWB_LOG(core.log(),
            "[%s][%s] Main's Fov(%d) vs Sub's Fov(%d) zoom ratio(%d) fov(%f/%f) main crop(%d/%d) sub crop(%d/%d)\n",
            kSyncFrontTag, kStep, input.master.fov_ratio, input.slave.fov_ratio, input.zoom_ratio, fractions.master,
            fractions.slave, master.width, master.height, slave.width, slave.height);
    return {centred(master, input.master.window), centred(slave, input.slave.window)};
}

/// Reports every way in which they do not.
bool areas_fit(const awbsync_core_state_t& core, const Areas& areas)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    const auto inverted = [&](Role role) {
        return areas[role].right < areas[role].left || areas[role].bottom < areas[role].top;
    };
    // An area that starts inside the margin would make the subtraction of the offset in
    // CalAWBStatWinMapping wrap. Crops ignore margins, so this does occur: a crop of 620 in a
    // width of 640 starts at 10, which fails with an offset of 20.
    const auto starts_early = [&](Role role) {
        return areas[role].left < input[role].window.offset_x || areas[role].top < input[role].window.offset_y;
    };
    // The edges are inside the area, so in a width of 640 the last valid one is 639. The right and
    // lower margins still count as inside here.
    const auto ends_late = [&](Role role) {
        return areas[role].right >= input[role].window.width || areas[role].bottom >= input[role].window.height;
    };
    const std::pair<bool, const char*> faults[] = {
        {inverted(Role::kMaster), "CalAWBStatWinMapping - main config error"},
        {inverted(Role::kSlave), "CalAWBStatWinMapping - sub config error"},
        {starts_early(Role::kMaster), "CalAWBStatWinMapping 1 - main config out of boundary"},
        {starts_early(Role::kSlave), "CalAWBStatWinMapping 2 - sub config out of boundary"},
        {ends_late(Role::kMaster), "CalAWBStatWinMapping 3 - main config out of boundary"},
        {ends_late(Role::kSlave), "CalAWBStatWinMapping 4 - sub config out of boundary"},
    };
    // Goes through the whole list without stopping at the first fault, so that one run logs them
    // all.
    bool fit = true;
    for (const auto& [found, text] : faults) {
        if (found)
            AWB_LOG_ALWAYS(core.printers, "[%s]%s\n", kSyncFrontTag, text);
        fit = fit && !found;
    }
    return fit;
}

awb_sync_area_t corners(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    return {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
}

awb_sync_fov_map_t CalAWBStatWinMapping(const awbsync_core_state_t& core, const Areas& areas,
                                        const PerRole<Size>& pitches)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    // A fault in either camera discards both areas, so that a cropped grid is not paired with a
    // whole one.
    if (!areas_fit(core, areas)) {
        AWB_LOG(core.log(), "[%s]No main AAO mapping using default boundary\n", kSyncFrontTag);
        const auto whole_grid = [](const Window& window) { return corners(0, 0, window.num_x - 1, window.num_y - 1); };
        return {whole_grid(input.master.window), whole_grid(input.slave.window)};
    }

    AWB_LOG(core.log(), "[%s]Do AAO mapping\n", kSyncFrontTag);
    const auto blocks = [&](Role role) {
        // Pixels past the last full block give an index beyond the grid. With a width of 640, an
        // offset of 8 and 39 blocks of 16, x = 639 gives 631 / 16 = 39, while the last column is
        // 38.
        const auto column = [&](uint32_t x) { return div_trunc(x - input[role].window.offset_x, pitches[role].width); };
        const auto row = [&](uint32_t y) { return div_trunc(y - input[role].window.offset_y, pitches[role].height); };
        const awb_sync_rect_t& area = areas[role];
        return corners(column(area.left), row(area.top), column(area.right), row(area.bottom));
    };
    return {blocks(Role::kMaster), blocks(Role::kSlave)};
}

void log_windows(const Logger& log, const awb_sync_pair_input_t& input, const PerRole<Size>& pitches)
{
    const Window& main = input.master.window;
    const Window& sub = input.slave.window;
    const char* tag = kSyncFrontTag;
    AWB_LOG(log, "[%s][%s] Main width: %d, Main height: %d\n", tag, kStep, main.width, main.height);
    AWB_LOG(log, "[%s][%s] Main offsetx: %d, Main offsety: %d\n", tag, kStep, main.offset_x, main.offset_y);
    AWB_LOG(log, "[%s][%s] Main pitch size_x: %d, Main pitch size_y: %d\n", tag, kStep, pitches.master.width,
            pitches.master.height);
    AWB_LOG(log, "[%s][%s] Main num_x: %d, Main num_y: %d\n", tag, kStep, main.num_x, main.num_y);
    AWB_LOG(log, "[%s][%s] Sub width: %d, Main2 height: %d\n", tag, kStep, sub.width, sub.height);
    AWB_LOG(log, "[%s][%s] Sub offsetx: %d, Main2 offsety: %d\n", tag, kStep, sub.offset_x, sub.offset_y);
    AWB_LOG(log, "[%s][%s] Sub pitch size_x: %d, Main2 pitch size_y: %d\n", tag, kStep, pitches.slave.width,
            pitches.slave.height);
    AWB_LOG(log, "[%s][%s] Sub num_x: %d, Main2 num_y: %d\n", tag, kStep, sub.num_x, sub.num_y);
}

// Runs before the areas are checked, so rejected ones appear in the log as well.
void log_areas(const Logger& log, const awb_sync_pair_input_t& input, const Areas& areas)
{
    const auto& [main, sub] = areas;
    const char* tag = kSyncFrontTag;
    AWB_LOG(log, "[%s]CalAWBStatWinMapping input check\n", tag);
    AWB_LOG(log, "[%s]Main:  x1=%d, x2=%d, x3=%d, x4=%d\n", tag, main.left, main.right, main.left, main.right);
    AWB_LOG(log, "[%s]Main:  y1=%d, y2=%d, y3=%d, y4=%d\n", tag, main.top, main.top, main.bottom, main.bottom);
    AWB_LOG(log, "[%s]Sub :  x1=%d, x2=%d, x3=%d, x4=%d\n", tag, sub.left, sub.right, sub.left, sub.right);
    AWB_LOG(log, "[%s]Sub :  y1=%d, y2=%d, y3=%d, y4=%d\n", tag, sub.top, sub.top, sub.bottom, sub.bottom);
    for (const Role role : kRoles) {
        const Window& window = input[role].window;
        AWB_LOG(log,
                role == Role::kMaster ? "[%s]Main  AAO config witdh=%d, height=%d, offsetX=%d, offsetY=%d\n"
                                      : "[%s]Sub   AAO config witdh=%d, height=%d, offsetX=%d, offsetY=%d\n",
                tag, window.width, window.height, window.offset_x, window.offset_y);
    }
}

void log_corners(const Logger& log, const awb_sync_fov_map_t& map)
{
    // The member pointer picks the same corner from both cameras, so that one line shows the pair.
    const auto line = [&](const char* name, awb_sync_corner_t awb_sync_area_t::*corner) {
        AWB_LOG(log, "[%s][%s] Main %s:(%d,%d), Sub %s:(%d,%d)\n", kSyncFrontTag, kStep, name, (map.master.*corner).x,
                (map.master.*corner).y, name, (map.slave.*corner).x, (map.slave.*corner).y);
    };
    line("LU", &awb_sync_area_t::left_upper);
    line("RU", &awb_sync_area_t::right_upper);
    line("LD", &awb_sync_area_t::left_lower);
    line("RD", &awb_sync_area_t::right_lower);
}

Areas common_areas(awbsync_core_state_t& core)
{
    if (core.pair_input.map_mode == AWBSYNC_MAP_HOST_AREAS)
        return host_areas(core.pair_input);
    // Any mode other than the host's areas and the fixed one is treated as zoomed.
    return core.pair_input.map_mode == AWBSYNC_MAP_FIXED ? fixed_areas(core) : zoomed_areas(core);
}

} // namespace

awb_sync_fov_map_t calAAO_AWB_Mapping_Info(awbsync_core_state_t& core)
{
    const Logger log = core.log(kLogAreas);
    // Computed within the margins, to match the offset that is subtracted before the division into
    // blocks.
    const PerRole<Size> pitches = block_pitches(core, true);
    log_windows(log, core.pair_input, pitches);
    const Areas areas = common_areas(core);
    log_areas(log, core.pair_input, areas);
    const awb_sync_fov_map_t map = CalAWBStatWinMapping(core, areas, pitches);
    log_corners(log, map);
    return map;
}

} // namespace awb
