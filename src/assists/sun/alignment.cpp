/*
 * Works out which statistics blocks a segmentation map covers and which of its cells lie under
 * them. Implausible sizes are turned away first; then both axes are put into sensor output pixels,
 * so that the same two steps serve either direction. place_map gives the map's position and cell
 * size, and find_overlap turns these into spans of blocks and cells. The lengths are checked
 * between the two steps because the second divides by them. A failure gives an empty result and a
 * log line that is written unconditionally.
 */
#include "assists/sun/alignment.h"

#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// The statistics and the map along one axis, in sensor output pixels.
struct Axis {
    // Where the first block starts. Across, this and the pitch are already multiplied by the
    // binning.
    int32_t origin;
    int32_t pitch;
    int32_t blocks;
    int32_t sensor_length;
    // The crop's offset and length count only if the map has a crop.
    int32_t crop_offset;
    int32_t crop_length;
    // Map cells along this axis of the statistics, which for a sideways map are those of its other
    // side.
    int32_t cells;
};

/// Without a crop, the map shows the largest multiple of its size that fits the sensor, centred.
AxisAlignment place_map(const Axis& axis, bool cropped)
{
    // Without a crop, 4000 pixels and 64 cells give cells of 62 pixels and a length of 3968, which
    // leaves an offset of 16 on either side.
    const int32_t cell_size = div_trunc(cropped ? axis.crop_length : axis.sensor_length, axis.cells);
    const int32_t length = cropped ? axis.crop_length : cell_size * axis.cells;
    return {.stat_length = axis.pitch * axis.blocks,
            .pitch = axis.pitch,
            .map_offset = cropped ? axis.crop_offset : (axis.sensor_length - length) / 2,
            .map_length = length,
            .cell_size = cell_size};
}

/// Fills in the blocks and cells that overlap. False when the cells run past the map.
bool find_overlap(const Axis& axis, AxisAlignment& alignment)
{
    const auto in_blocks = [&](int32_t pixels) { return awb_div_round(pixels * axis.blocks, alignment.stat_length); };
    // Positive when the map starts after the statistics do. With 60 blocks of 64 pixels, a lead of
    // 640 makes block 10 the first one covered.
    const int32_t lead = alignment.map_offset - axis.origin;
    const int32_t first = lead > 0 ? in_blocks(lead) : 0;
    // With a negative lead, the part of the map that lies before the statistics is cut off: a
    // length of 2560 and a lead of -320 leave 2240 pixels, or 35 blocks of 64.
    const int32_t covered = in_blocks(lead > 0 ? alignment.map_length : alignment.map_length + lead);
    const int32_t end = awb_clamp(first + covered, first, axis.blocks);
    // The cells in the part cut off are skipped. With 64 cells over 2560 pixels, a lead of -320
    // starts at cell 8.
    const int32_t first_cell = lead > 0 ? 0 : div_trunc(-lead * axis.cells, alignment.map_length);
    // Finds the cell at the start of the last covered block and ends just after it. For 40 blocks
    // of 64 pixels over cells of 40, that is 39 * 64 / 40 = 62, plus one.
    const int32_t end_cell = first_cell + div_trunc((end - first - 1) * axis.pitch, alignment.cell_size) + 1;
    alignment.blocks = {static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
    alignment.cells = {static_cast<uint16_t>(first_cell), static_cast<uint16_t>(end_cell)};
    return end_cell <= axis.cells;
}

/// How many sensor output pixels make one of the statistics across; nothing when the sizes make no sense.
std::optional<int32_t> binning_of(const Logger& log, const sa_stat_fov_t& fov, const sa_map_config_t& map)
{
    // Truncated, so widths that are not exact multiples can still pass. A sensor width of 4000
    // over a raw width of 2000 gives 2, while 1300 gives 3, which is refused below.
    const int32_t binning = div_trunc(map.sensor_width, fov.raw_width);
    if (fov.rows < 1 || fov.columns < fov.rows || fov.columns > AWB_MAX_STAT_WINDOWS) {
        AWB_LOG_ALWAYS(log, "[AWBSA] Abnormal Statistic WH %d < %d \n", fov.columns, fov.rows);
    } else if (map.map_width < 1 || map.map_height < 1 || map.sensor_width < 1 || map.sensor_height < 1) {
        AWB_LOG_ALWAYS(log, "[AWBSA] Abnormal Configuration (%d, %d), tg(%d, %d)\n", map.map_width, map.map_height,
                       map.sensor_width, map.sensor_height);
    } else if ((binning != 1 && binning != 2 && binning != 4) || map.sensor_height < fov.raw_height) {
        AWB_LOG_ALWAYS(log, "[AWBSA] Abnormal Configuration (%d, %d), (%d, %d), %d \n", map.sensor_width,
                       map.sensor_height, fov.raw_width, fov.raw_height, binning);
    } else {
        return binning;
    }
    return std::nullopt;
}

// A macro and not a constant, because log_alignment joins it to a literal prefix at compile time.
// Its conversions must match the values printed there in number and order; the prefix takes the
// frame.
#define SA_ALIGNMENT_FORMAT                                                                                            \
    "AA config, WIN(%d, %d), PITCH(%d, %d), ORG(%d, %d), TG WxH = %d x %d, AA Raw WxH = %d x %d, QBIN ratio(%d),"      \
    "Orig Crop Ofs(%d, %d), WH(%d, %d), New AA ROI X(%d, %d), Y(%d, %d),Map WH(%d, %d), Addr=0x%x MapVer:%d,"          \
    "New Map ROI X(%d, %d), Y(%d, %d)\n"

void log_alignment(const Logger& log, bool fits, const sa_stat_fov_t& fov, const sa_map_input_t& input,
                   const MapAlignment& alignment, int32_t binning)
{
    // Lets one list of values serve both the ordinary line and the one for a map that does not
    // fit.
    const auto print = [&](auto... values) {
        if (fits)
            AWB_LOG(log, "[AWBSA][%d] " SA_ALIGNMENT_FORMAT, values...);
        else
            AWB_LOG_ALWAYS(log, "[AWBSA][%d] Abnormal FOV alignment: " SA_ALIGNMENT_FORMAT, values...);
    };
    const sa_map_config_t& map = input.config;
    const auto& [x, y] = alignment;
    // The map's address is cut to its low 32 bits to match the %x in the format.
    print(input.frame, fov.columns, fov.rows, fov.pitch_x, fov.pitch_y, fov.origin_x, fov.origin_y, map.sensor_width,
          map.sensor_height, binning * fov.raw_width, fov.raw_height, binning, map.crop_x, map.crop_y, map.crop_width,
          map.crop_height, x.blocks.begin, x.blocks.end, y.blocks.begin, y.blocks.end, map.map_width, map.map_height,
          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(input.map)), input.map_version, x.cells.begin, x.cells.end,
          y.cells.begin, y.cells.end);
}

} // namespace

std::optional<MapAlignment> align_fields_of_view(const Logger& log, const sa_stat_fov_t& fov,
                                                 const sa_map_input_t& input)
{
    const sa_map_config_t& map = input.config;
    const std::optional<int32_t> binning = binning_of(log, fov, map);
    if (!binning)
        return std::nullopt;

    // The sensor bins across only.
    const bool sideways = is_sideways(input.orientation);
    const Axis across{fov.origin_x * *binning,
                      fov.pitch_x * *binning,
                      fov.columns,
                      map.sensor_width,
                      map.crop_x,
                      map.crop_width,
                      sideways ? map.map_height : map.map_width};
    const Axis down{fov.origin_y,
                    fov.pitch_y,
                    fov.rows,
                    map.sensor_height,
                    map.crop_y,
                    map.crop_height,
                    sideways ? map.map_width : map.map_height};
    // The crop's width decides for both axes, so a crop needs a height as well; without one, the
    // length check below refuses the map.
    MapAlignment alignment{place_map(across, map.crop_width >= 1), place_map(down, map.crop_width >= 1)};
    auto& [x, y] = alignment;
    if (x.stat_length < 1 || y.stat_length < 1 || x.map_length < 1 || y.map_length < 1) {
        AWB_LOG_ALWAYS(log, "[AWBSA] Abnormal ROI Configuration Stat(%d, %d), Map(%d, %d)\n", x.stat_length,
                       y.stat_length, x.map_length, y.map_length);
        return std::nullopt;
    }

    // Both axes are worked out before the results are combined. Joined in one condition, a failure
    // across would skip the other axis and leave its spans at zero for the log.
    const bool fits_across = find_overlap(across, x);
    const bool fits_down = find_overlap(down, y);
    // A map that misses the statistics altogether counts as fitting. Its empty span gives the
    // resampling no blocks to visit.
    const bool fits = (fits_across && fits_down) || x.blocks.size() <= 0 || y.blocks.size() <= 0;
    log_alignment(log, fits, fov, input, alignment, *binning);
    return fits ? std::optional(alignment) : std::nullopt;
}

} // namespace awb
