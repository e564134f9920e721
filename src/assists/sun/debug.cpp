// The sun and sky assist's parts of both generations' debug records.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

// The low value goes first in the braces, as the members' order asks. Each value keeps only its
// low 16 bits.
awb_dbg_halves_t halves(int32_t high, int32_t low)
{
    return {static_cast<uint16_t>(low), static_cast<uint16_t>(high)};
}

awb_dbg_sa_box_t packed(const awb_box_t& box)
{
    // Edges outside 16 bits stop at the limit and do not wrap: 40000 is written as 32767.
    const auto narrow = [](int32_t edge) { return static_cast<int16_t>(std::clamp(edge, INT16_MIN, INT16_MAX)); };
    return {narrow(box.y_max), narrow(box.x_min), narrow(box.y_min), narrow(box.x_max)};
}

// A template because it serves the region types of both records. The span across gives the x
// edges, the span down the y edges.
template <typename Roi>
void write_roi(Roi& roi, IndexSpan across, IndexSpan down)
{
    roi.x0 = across.begin;
    roi.x1 = across.end;
    roi.y0 = down.begin;
    roi.y1 = down.end;
}

/// What both records hold under the same names. False when the assist does not act, and so has no more to say.
template <typename Record>
bool write_summary(const sa_handle_t& handle, Record& record)
{
    // These four are written even when the assist does not act, so that the record still shows
    // why.
    record.support_code = static_cast<int32_t>(handle.support_code);
    record.effective_state = static_cast<int32_t>(handle.effective_state);
    record.state = static_cast<int32_t>(handle.state);
    record.date = handle.tuning().date;
    // From here on the record's fields are left as the caller had them.
    if (!handle.active())
        return false;

    const StrengthTerms& terms = handle.map.terms;
    record.frame = handle.frame;
    record.light_value = handle.lv;
    record.orientation = handle.orientation;
    record.zoom_ratio = terms.zoom_ratio;
    record.stable_cv = terms.stable_cv;
    record.p0 = terms.p0;
    record.p1 = terms.p1;
    record.p2 = terms.p2;
    record.strength = handle.map.strength;
    // Both regions come from one alignment: the first in statistics blocks, the second in cells of
    // the map.
    write_roi(record.stat_roi, handle.alignment.x.blocks, handle.alignment.y.blocks);
    write_roi(record.map_roi, handle.alignment.x.cells, handle.alignment.y.cells);
    return true;
}

void write_colors(const sa_handle_t& handle, awb1_dbg_sun_assist_t& record)
{
    // The names bind by position, so they must follow the order of GainTrail's members. Only red
    // and blue are recorded.
    const auto& [in, after_extra_colors, after_sky] = handle.trail;
    record.gain_in = {in.r, in.b};
    record.gain_after_extra_colors = {after_extra_colors.r, after_extra_colors.b};
    record.gain_after_sky = {after_sky.r, after_sky.b};
    for (int32_t i = 0; i < SA_EXTRA_COLOR_NUM; ++i) {
        const sa_extra_color_t& color = handle.tuning().extra_colors[i];
        const ExtraColorResult& result = handle.pass.colors[i];
        record.color_area_ratio[i] = result.evidence.area_ratio;
        // The weights are percent, so they fit into 8 bits.
        record.colors[i] = {static_cast<uint8_t>(result.daylight_weight), static_cast<uint8_t>(result.p2_weight),
                            static_cast<uint8_t>(result.gain_weight), color.mode};
        record.color_boxes[i] = packed(color.box);
    }
}

// Puts each window's enable and box from the tuning next to the strength that the pass gave it.
void write_windows(const sa_handle_t& handle, awb1_dbg_sun_assist_t& record)
{
    record.match_count = handle.match_count;
    record.match_weight_sum = handle.match_weight_sum;
    for (int32_t i = 0; i < SA_MATCH_WIN_NUM; ++i) {
        const sa_match_win_t& window = handle.tuning().match_windows[i];
        record.window_enable[i] = window.enable;
        record.window_strength[i] = handle.pass.windows[i].strength;
        record.window_boxes[i] = packed(window.box);
    }
}

// Covers the largest grid, not just the blocks in use, so a block's place in the words does not
// depend on the frame's grid. Six classes of 5 bits take 30 bits and leave the top two of each
// word at 0.
void pack_block_classes(const SunGrid<SunBlockClass>& classes, uint32_t* words)
{
    constexpr int32_t kPerWord = 6;
    constexpr int32_t kBits = 5;
    constexpr int32_t kBlocks = AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y;
    // The words must start at 0, since the loop only sets bits in them.
    std::fill_n(words, kBlocks / kPerWord, 0);
    for (int32_t i = 0; i < kBlocks; ++i) {
        const uint32_t object_class = classes[i / AWB_MAX_PB_NUM_X][i % AWB_MAX_PB_NUM_X].object_class;
        // Block 8 goes into word 1 at bits 10 to 14, as 8 / 6 is 1 and 8 % 6 * 5 is 10. The mask
        // keeps a class from spilling into its neighbour's bits.
        words[i / kPerWord] |= (object_class & ((1 << kBits) - 1)) << (i % kPerWord * kBits);
    }
}

} // namespace

// The first generation takes every scene's probability and packs sizes and offsets in pairs, the
// horizontal value in the high half.
void write_debug_info(const sa_handle_t& handle, awb1_dbg_sun_assist_t& record)
{
    if (!write_summary(handle, record))
        return;
    const sa_map_config_t& map = handle.map_config;
    // Copies one value for each scene, so the record's array must have room for SA_SCENE_NUM of
    // them.
    std::copy(handle.history.probabilities.begin(), handle.history.probabilities.end(), record.scene_prob);
    record.cell_size = halves(handle.alignment.x.cell_size, handle.alignment.y.cell_size);
    record.sensor_size = halves(map.sensor_width, map.sensor_height);
    record.crop_offset = halves(map.crop_x, map.crop_y);
    record.crop_size = halves(map.crop_width, map.crop_height);
    write_colors(handle, record);
    write_windows(handle, record);
}

// The second generation has a field of its own for each size and takes only the outdoor scene's
// probability. While the assist does not act, the probability and the class words are not touched.
void write_debug_info(const sa_handle_t& handle, const SunDebugFields& fields)
{
    awb2_dbg_sun_assist_t& record = *fields.summary;
    if (!write_summary(handle, record))
        return;
    const sa_map_config_t& map = handle.map_config;
    record.cell_width = handle.alignment.x.cell_size;
    record.cell_height = handle.alignment.y.cell_size;
    record.sensor_width = map.sensor_width;
    record.sensor_height = map.sensor_height;
    record.crop_x = map.crop_x;
    record.crop_y = map.crop_y;
    record.crop_width = map.crop_width;
    record.crop_height = map.crop_height;
    *fields.scene_probability = handle.history.probabilities[0];
    pack_block_classes(handle.block_classes, fields.block_classes);
}

} // namespace awb
