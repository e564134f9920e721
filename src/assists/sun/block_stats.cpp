// The pass over the parent blocks: what each says for the outdoor scene, and how much weight the match windows take
// from it.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

void add_to_outdoor_scene(sa_handle_t& handle, const SunBlockStat& block, int32_t object_class)
{
    const SceneList& list = handle.tables.scenes[0];
    // The range is tested first because the class is an index into item_of. Classes that the scene
    // does not list leave its scores alone.
    if (object_class >= SA_CLASS_NUM || !list.item_of[object_class])
        return;
    const sa_obj_item_t& item = list.items[*list.item_of[object_class]];
    ItemBlocks& scores = handle.pass.items[0][*list.item_of[object_class]];
    ++scores.count;
    // Each block scores 1, or 2 if the check is switched on and passes, so the total lies between
    // the count and twice the count. Ten blocks with four inside the box score 14. The luma score
    // works the same way.
    scores.xy_score += item.xy_check == 1 && window_holds(item.box, block.point) ? 2 : 1;
    scores.luma_score += item.luma_check != 0 && within(bounds_of(item.luma), block.mean.g) ? 2 : 1;
}

/// Unlike a trapezoid, a window without a fade has sharp edges.
int32_t strength_at_light_value(const sa_match_win_t& window, int32_t lv)
{
    constexpr int kUnusedBits = 8;
    // Reads the low 24 bits as a signed number and ignores the upper 8: 0x01000064 gives 100 and
    // 0x00FFFFFF gives -1. The left shift is done unsigned so that it cannot overflow a signed
    // value.
    const int32_t strength = static_cast<int32_t>(static_cast<uint32_t>(window.strength) << kUnusedBits) >> kUnusedBits;
    const auto [low, high] = bounds_of(window.lv);
    const int32_t fade = window.lv_fade;
    // With low at 100, a fade of 20 and a strength of 80, a light value of 90 gives 40. A fade of
    // zero makes this range empty, so the interpolation never sees two equal ends.
    if (lv >= low - fade && lv < low)
        return awb_interp_linear(lv, low - fade, low, 0, strength);
    if (lv >= low && lv < high)
        return strength;
    return lv >= high && lv < high + fade ? awb_interp_linear(lv, high, high + fade, strength, 0) : 0;
}

int32_t strength_at_luma(const sa_match_win_t& window, int32_t strength, const sa_block_rec_t& block)
{
    // The limits are multiplied by the count instead of dividing the sum, which avoids rounding. A
    // low limit of 50 for a block of 12 is compared as 600.
    const int32_t green = block.sum.g;
    const int32_t low = window.luma.low * block.count;
    const int32_t high = window.luma.high * block.count;
    const int32_t fade = window.luma_fade * block.count;
    if (within({low - fade, low}, green))
        return awb_interp_linear(green, low - fade, low, 0, strength);
    if (green > low && green < high)
        return strength;
    return within({high, high + fade}, green) ? awb_interp_linear(green, high, high + fade, strength, 0) : 0;
}

int32_t sa_scene_match_weight(sa_handle_t& handle, const sa_block_rec_t& block, int32_t object_class)
{
    // The strongest matching window decides and strengths are not added up, so overlapping windows
    // do not raise the weight. Starting from zero also keeps a negative strength from winning.
    int32_t strongest = 0;
    for (int32_t i = 0; i < SA_MATCH_WIN_NUM; ++i) {
        const sa_match_win_t& window = handle.tuning().match_windows[i];
        MatchWindowResult& result = handle.pass.windows[i];
        if (window.enable == 0 || !window_holds(window.box, block.point))
            continue;
        // Counted before the class is looked at, so the window's results show how many blocks lay
        // in its box as well as how many matched.
        ++result.in_box;
        if (!takes_class(window.class_mask, object_class))
            continue;
        ++result.matched;
        strongest = std::max(strongest, strength_at_luma(window, result.strength, block));
    }
    const int32_t weight = handle.at_strength(strongest);
    // Adds one for a weight other than zero, so blocks that no window wants stay out of the count.
    handle.match_count += weight != 0;
    handle.match_weight_sum += weight;
    return weight;
}

} // namespace

// Has to run before the blocks of a pass are added, once the light value is known, because
// sa_scene_match_weight reads these strengths instead of working them out per block.
void set_window_strengths(sa_handle_t& handle)
{
    for (int32_t i = 0; i < SA_MATCH_WIN_NUM; ++i)
        handle.pass.windows[i].strength = strength_at_light_value(handle.tuning().match_windows[i], handle.lv);
}

int32_t add_block(sa_handle_t& handle, const sa_block_rec_t& block)
{
    // A block outside the grid leaves no trace and weighs nothing.
    if (!in_block_grid(block.column, block.row))
        return 0;
    const auto mean = [&](int32_t sum) { return awb_div_round(sum, block.count); };
    SunBlockStat& stat = handle.pass.blocks[block.row][block.column];
    stat = {.mean = {mean(block.sum.r), mean(block.sum.g), mean(block.sum.b)}, .point = block.point};

    // This is the stored class, so the block's type must have been recomputed for the current map
    // beforehand, as add_all_blocks does.
    const int32_t object_class = handle.block_classes[block.row][block.column].object_class;
    add_to_outdoor_scene(handle, stat, object_class);
    add_to_grey_point(handle, block);
    add_to_reference_whites(handle, block);
    return sa_scene_match_weight(handle, block, object_class);
}

void add_all_blocks(sa_handle_t& handle, const SunGrid<sa_block_stat_t>& blocks)
{
    // Brings the sums down to a sixteenth, rounded: 800 becomes 50.
    const auto sixteenth = [](int32_t sum) { return awb_shift_round(sum, 4); };
    for (uint8_t row = 0; row < std::min<int32_t>(handle.grid.rows, AWB_MAX_PB_NUM_Y); ++row) {
        for (uint8_t column = 0; column < std::min<int32_t>(handle.grid.columns, AWB_MAX_PB_NUM_X); ++column) {
            const sa_block_stat_t& block = blocks[row][column];
            // Called for what it stores, not for its answer: add_block reads the class from the
            // handle right after.
            sa_get_block_type(handle.sensor_index, column, row, BlockTypeQuery::kRecompute);
            add_block(handle, {.column = column,
                               .row = row,
                               .light = static_cast<uint8_t>(block.light),
                               .count = static_cast<uint8_t>(block.count),
                               .sum = {sixteenth(block.R), sixteenth(block.G), sixteenth(block.B)},
                               .point = {block.Xr, block.Yr}});
        }
    }
}

// Returns a copy, so the caller's record does not change when the next pass writes the blocks.
// Outside the grid, or without a handle, there is nothing to return.
std::optional<SunBlockStat> sa_get_block_stat(uint32_t sensor_index, int32_t column, int32_t row)
{
    const sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle || !in_block_grid(column, row))
        return std::nullopt;
    return handle->pass.blocks[row][column];
}

} // namespace awb
