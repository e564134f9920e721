// The segmentation map on the statistics grid: resampling it, and reading it by cell and by parent block.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

// The number that this error line carries.
constexpr int kErrorNoClass = 813;

/// The classes that the ten codes of a coded map stand for.
using CodeTable = std::array<uint8_t, 10>;

/// Null for a map that holds classes.
const CodeTable* code_table(uint8_t map_version)
{
    // A cell's code is the index into its table. The three tables agree in the first eight entries
    // and differ in the last two. They are static because the caller keeps a pointer to the one
    // chosen.
    static constexpr CodeTable kVersion3{0, 16, 7, 12, 1, 3, 4, 10, 6, 21};
    static constexpr CodeTable kVersion10{0, 16, 7, 12, 1, 3, 4, 10, 0, 21};
    static constexpr CodeTable kVersion15{0, 16, 7, 12, 1, 3, 4, 10, 0, 2};
    return map_version == 3 ? &kVersion3 : map_version == 10 ? &kVersion10 : map_version == 15 ? &kVersion15 : nullptr;
}

// A place in the input map, not on the statistics grid. It may lie outside the map until read_cell
// limits it.
struct CellPosition {
    int32_t column;
    int32_t row;
};

/// Rounding can put a position just past the map's edge. The fields are written one by one: a whole cell put together
/// on the stack and then copied costs more than the rest of the resampling.
void read_cell(const sa_map_input_t& input, CellPosition position, SunMapCell& cell)
{
    const int32_t width = input.config.map_width;
    const int32_t height = input.config.map_height;
    // The input holds two planes one after the other, first all confidences and then all classes,
    // so it must be 2 * width * height bytes long. In a map of 4 x 3 cells, column 1 of row 2 has
    // its confidence at byte 9 and its class at byte 21.
    const uint8_t* confidence =
        input.map + std::clamp(position.row, 0, height - 1) * width + std::clamp(position.column, 0, width - 1);
    cell.object_class = confidence[width * height];
    cell.confidence = *confidence;
}

// The class serves as an index into several tables, so it must already be translated and below
// SA_CLASS_NUM when it gets here.
void count_cell(sa_handle_t& handle, const SunMapCell& cell)
{
    SceneCells& outdoor = handle.map.scenes[0];
    // Classes that are not on the outdoor scene's list add nothing to its items, yet their cells
    // still count in the total.
    if (const auto item = handle.tables.scenes[0].item_of[cell.object_class]) {
        ++outdoor.items[*item].count;
        outdoor.items[*item].weight_sum += handle.tables.cell_weight[cell.object_class][cell.confidence];
    }
    ++outdoor.total;
    ClassRecord& record = handle.map.classes[cell.object_class];
    // At this stage the share is a number of cells and the confidence a plain sum.
    ++record.share;
    record.confidence += cell.confidence;
}

/// Takes the cell that `source_of` names for each statistics block that the map covers.
template <typename Source>
SunSupport resample(sa_handle_t& handle, const sa_map_input_t& input, const CodeTable* codes, Source source_of)
{
    const IndexSpan columns = handle.alignment.x.blocks;
    const IndexSpan rows = handle.alignment.y.blocks;
    // The alignment says which blocks the map covers, and the statistics size limits them once
    // more. Blocks outside keep the empty cell that accumulate_map gave them.
    for (int32_t y = rows.begin; y < std::min<int32_t>(rows.end, handle.fov.rows); ++y) {
        for (int32_t x = columns.begin; x < std::min<int32_t>(columns.end, handle.fov.columns); ++x) {
            SunMapCell& cell = handle.aligned_map[y][x];
            read_cell(input, source_of(x, y), cell);
            // The code is tested against the table's size before the table is read. One unknown
            // code ends the whole pass, while the cells counted up to then stay counted.
            if (codes && cell.object_class >= codes->size()) {
                AWB_LOG_ALWAYS(handle.log(), "[AWBSA][%d] Unsupported type!! %d, %d \n", input.frame, cell.object_class,
                               cell.confidence);
                // The cell is emptied because read_cell has already stored the bad value in the
                // grid, where dominant_class would use it as an index.
                cell = {};
                return SunSupport::kUnknownClass;
            }
            // Guards the arrays that count_cell indexes by class. It matters for plain maps, whose
            // classes come straight from the input.
            if (cell.object_class >= SA_CLASS_NUM) {
                AWB_LOG_ALWAYS(handle.log(), "[%d] Unsupported type!! %d, %d \n", input.frame, cell.object_class,
                               cell.confidence);
                cell = {};
                return SunSupport::kUnknownClass;
            }
            // Translated in the grid itself, so that count_cell and all later readers see classes
            // and not codes.
            if (codes)
                cell.object_class = (*codes)[cell.object_class];
            count_cell(handle, cell);
        }
    }
    return SunSupport::kActive;
}

/// A plain map is stretched over the whole grid, wherever its crop lies.
SunSupport sa_align_map(sa_handle_t& handle, const sa_map_input_t& input)
{
    const sa_stat_fov_t& fov = handle.fov;
    const sa_map_config_t& map = input.config;
    const bool sideways = is_sideways(input.orientation);
    // The number of map cells per statistics block, in fixed point with 10 fraction bits. A map of
    // 32 columns over 64 blocks gives 512, so block 6 reads cell 6 * 512 / 1024 = 3. For a
    // sideways map the grid's x runs along the map's rows, so the height is divided instead.
    const int32_t x_ratio = awb_div_round((sideways ? map.map_height : map.map_width) * kSunUnit, fov.columns);
    const int32_t y_ratio = awb_div_round((sideways ? map.map_width : map.map_height) * kSunUnit, fov.rows);
    // A flipped axis counts from its far end. 180 flips both axes, while 90 flips y alone and 270
    // flips x alone; the swap of row and column below completes those two turns.
    const bool flips_x = input.orientation == 180 || input.orientation == 270;
    const bool flips_y = input.orientation == 90 || input.orientation == 180;
    return resample(handle, input, nullptr, [&](int32_t x, int32_t y) {
        const int32_t across = awb_shift_round(x_ratio * (flips_x ? fov.columns - 1 - x : x), 10);
        const int32_t down = awb_shift_round(y_ratio * (flips_y ? fov.rows - 1 - y : y), 10);
        return sideways ? CellPosition{down, across} : CellPosition{across, down};
    });
}

/// A coded map is placed by its crop. It can be turned or scaled, but not both.
SunSupport sa_align_map_coded(sa_handle_t& handle, const sa_map_input_t& input, const CodeTable& codes)
{
    const AxisAlignment& across = handle.alignment.x;
    const AxisAlignment& down = handle.alignment.y;
    // The number of cells that one block advances. A pitch of 32 pixels over cells of 16 gives two
    // units, so the block two places after the first covered one reads four cells further on.
    const int32_t x_ratio = awb_div_round(across.pitch * kSunUnit, across.cell_size);
    const int32_t y_ratio = awb_div_round(down.pitch * kSunUnit, down.cell_size);
    if (x_ratio != kSunUnit || y_ratio != kSunUnit) {
        AWB_LOG(handle.log(), "[AWBSA] Align SA map and Stat FOV: W ratio(%d), H ratio(%d), orientation(%d) \n",
                x_ratio, y_ratio, input.orientation);
        // The turned cases below count one cell per block down the grid and do not use y_ratio, so
        // a scaled map is accepted only when it is upright.
        if (input.orientation != 0)
            return SunSupport::kMisaligned;
    }
    const int32_t last_column = input.config.map_width - 1;
    const int32_t last_row = input.config.map_height - 1;
    return resample(handle, input, &codes, [&](int32_t x, int32_t y) -> CellPosition {
        const int32_t cell_x = across.cells.begin + ((x - across.blocks.begin) * x_ratio >> 10);
        switch (input.orientation) {
        case 90:
            return {last_column - down.cells.begin - y, cell_x};
        case 180:
            return {last_column - cell_x, last_row - down.cells.begin - y};
        case 270:
            return {down.cells.begin + y, last_row - across.cells.begin - x};
        default:
            return {cell_x, down.cells.begin + ((y - down.blocks.begin) * y_ratio >> 10)};
        }
    });
}

/// Ties go to the lower class. Nothing for a block without cells.
std::optional<SunBlockClass> dominant_class(const sa_handle_t& handle, int32_t column, int32_t row)
{
    // The grid can lag behind the statistics, and then reaches past the map.
    const auto limited = [](int32_t cell) { return std::clamp<int32_t>(cell, 0, AWB_MAX_STAT_WINDOWS); };
    const sa_block_grid_t& grid = handle.grid;
    // With 4 cells across, block 2 covers cells 8 to 11. Both ends are limited, so a block wholly
    // past the map has an empty range and its counts stay zero.
    const int32_t x_end = limited((column + 1) * grid.cells_across);
    const int32_t y_end = limited((row + 1) * grid.cells_down);
    PerClass<int32_t> counts{};
    PerClass<int32_t> confidences{};
    for (int32_t y = limited(row * grid.cells_down); y < y_end; ++y) {
        for (int32_t x = limited(column * grid.cells_across); x < x_end; ++x) {
            const SunMapCell cell = handle.aligned_map[y][x];
            ++counts[cell.object_class];
            confidences[cell.object_class] += cell.confidence;
        }
    }
    // max_element returns the first of equal maxima, which is what settles ties.
    const auto best = static_cast<int32_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    if (counts[best] == 0)
        return std::nullopt;
    // The confidence is the mean over the winning class's own cells, so cells of 90, 80 and 70
    // give 80 whatever else lies in the block. The number of cells stops at 255 to fit its byte.
    return SunBlockClass{.object_class = best,
                         .confidence = static_cast<uint8_t>(awb_div_round(confidences[best], counts[best])),
                         .cells = static_cast<uint8_t>(std::min(counts[best], UINT8_MAX))};
}

// The limits are those of the whole array, not of the statistics in use, so a cell that no map has
// covered is found too and reads as empty.
const SunMapCell* find_cell(uint32_t sensor_index, int32_t column, int32_t row)
{
    constexpr awb_bounds_t kCells{0, AWB_MAX_STAT_WINDOWS - 1};
    const sa_handle_t* handle = find_sun_assist(sensor_index);
    return handle && within(kCells, column) && within(kCells, row) ? &handle->aligned_map[row][column] : nullptr;
}

} // namespace

SunSupport accumulate_map(sa_handle_t& handle, const sa_map_input_t& input)
{
    // Renewed before the checks, so that a rejected map leaves an empty grid and not the cells of
    // the previous one.
    renew(handle.aligned_map);
    // Only 0, 90, 180 and 270 pass. The alignment functions rely on this, since they treat any
    // other value as one of these. The handle must already hold the alignment and the statistics
    // size for this map.
    if (input.orientation % 90 != 0 || input.orientation > 270)
        return SunSupport::kMisaligned;
    const CodeTable* codes = code_table(input.map_version);
    return codes ? sa_align_map_coded(handle, input, *codes) : sa_align_map(handle, input);
}

// A stored query returns the class from the last recomputation. Otherwise the class is worked out
// from the aligned map and stored, so the map must be resampled first.
int32_t sa_get_block_type(uint32_t sensor_index, int32_t column, int32_t row, BlockTypeQuery query)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle || !in_block_grid(column, row))
        return SA_CLASS_NONE;
    SunBlockClass& stored = handle->block_classes[row][column];
    if (query == BlockTypeQuery::kStored)
        return stored.object_class;

    const std::optional<SunBlockClass> found = dominant_class(*handle, column, row);
    // A block without cells is overwritten with a default record, so its old class does not live
    // on for stored queries.
    stored = found.value_or(SunBlockClass{});
    if (found)
        return found->object_class;
    AWB_LOG_ALWAYS(handle->log(), "Unsupported type (%d), L(%d)\n", SA_CLASS_NONE, kErrorNoClass);
    return SA_CLASS_NONE;
}

int32_t sa_get_map_conf(uint32_t sensor_index, int32_t column, int32_t row)
{
    const SunMapCell* cell = find_cell(sensor_index, column, row);
    return cell ? cell->confidence : 0;
}

// Unlike the confidence, which reads 0 outside the grid, the class reads SA_CLASS_NONE there.
int32_t sa_get_map_class(uint32_t sensor_index, int32_t column, int32_t row)
{
    const SunMapCell* cell = find_cell(sensor_index, column, row);
    return cell ? cell->object_class : int32_t{SA_CLASS_NONE};
}

} // namespace awb
