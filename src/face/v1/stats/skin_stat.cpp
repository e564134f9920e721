// A face's colour from the blocks that the segmentation marks as its skin.
#include "face/v1/stats/region.h"
#include "face/v1/stats/statistics.h"
#include "runtime/trace.h"

namespace awb {
namespace {

constexpr char kSkinStep[] = "fstat_get_stat_result_by_skinmap";
constexpr int32_t kSkinLogMark = 2674; ///< log readers know the crop's line by this number
// The confidence weight at which a block counts in full: if all counted blocks have it, the colour
// ratio is exactly kRatioUnit.
constexpr int32_t kFullConfidence = 128;
// The level weight can reach 64 * 22 = 1408 and is multiplied by a confidence on top, so these
// sums need a larger shift than the filtered ones, which carry the level weight alone.
constexpr int kIndicatorBits = 12;
constexpr int kFilteredBits = 6;

/// The only map version whose classes also decide which blocks are averaged, not just the reference colour.
constexpr uint32_t kSkinOnlyMapVersion = 4;

Rgb color_of(const face_skin_cell_t& cell)
{
    return {static_cast<int32_t>(cell.r), static_cast<int32_t>(cell.g), static_cast<int32_t>(cell.b)};
}

int32_t level_weight(const Rgb& color)
{
    // Example: a grey block of 1024 has the 8-bit level 64, so its weight is 4 * 15 = 60.
    return inverse_luma_weight(color) * midtone_weight(color.g);
}

bool check_crop(const face_v1_handle_t& handle, int32_t index, const face_win_t& crop)
{
    const SkinMap& map = handle.aifa.map;
    const auto type = static_cast<int32_t>(FaceStatType::kSkinMap);
    // Has to come before any other step, since the later ones read the map's cells at the crop's
    // coordinates.
    if (!map.covers(crop)) {
        AWB_LOG_ALWAYS(handle.log,
                       "[%d]Should NOT happen!! FIdx:%d Type:%d AreaX:%d/%d AreaY:%d/%d FABuf:%p FABufSize:%d "
                       "MapWH:%d/%d\n",
                       handle.sensor_idx, index, type, crop.left, crop.right, crop.top, crop.bottom, map.cells.data(),
                       map.bytes(), map.width, map.height);
        return false;
    }
    AWB_LOG(handle.log, "[%d]L(%d) FIdx:%d Type:%d AreaX:%d/%d AreaY:%d/%d FABuf:%p FABufSize:%d MapWH:%d/%d\n",
            handle.sensor_idx, kSkinLogMark, index, type, crop.left, crop.right, crop.top, crop.bottom,
            map.cells.data(), map.bytes(), map.width, map.height);
    return true;
}

FaceLumaBound skin_luma_bound(const face_v1_handle_t& handle, const face_win_t& crop)
{
    const TraceSection section(handle.trace_en, "luma_filter");
    int64_t g_sum = 0;
    int32_t count = 0;
    for_each_block(crop, [&](int32_t x, int32_t y) {
        // Only skin sets the mean, so hair or background inside the crop does not shift the level
        // bounds. No level filter applies yet, as this mean is what the filter is made from.
        if (const face_skin_cell_t& cell = handle.aifa.map.at(x, y); cell.skin == kSkinClass) {
            g_sum += cell.g;
            ++count;
        }
    });
    return fstat_get_luma_bound(handle.settings, g_sum, count);
}

/// The skin of a usable level, each block by that level and by the segmentation's confidence.
struct Indicator {
    face_roi_stat_t stat;
    // Includes skin whose level was rejected, and is used only for the log.
    int32_t skin_count = 0;
    // Sums the table's weights of the admitted blocks, not the raw confidences; the colour ratio
    // is made from it.
    int32_t conf_sum = 0;
};

Indicator sum_indicator(const face_v1_handle_t& handle, const face_win_t& crop, const FaceLumaBound& bound)
{
    const TraceSection section(handle.trace_en, "calc_indicator");
    Indicator indicator;
    for_each_block(crop, [&](int32_t x, int32_t y) {
        const face_skin_cell_t& cell = handle.aifa.map.at(x, y);
        if (cell.skin != kSkinClass)
            return;
        if (const Rgb color = color_of(cell); bound.admits(color)) {
            const int32_t confidence = handle.settings.conf_wt_lut[cell.conf];
            // Example: a level weight of 60 and a confidence of 128 give 7680, so a channel of
            // 1024 adds 1024 * 7680 / 4096 = 1920.
            const int32_t weight = level_weight(color) * confidence;
            // A channel that rounds away would tint the reference.
            if (!has_all_channels(weighted_color(color, weight, kIndicatorBits)))
                return;
            indicator.stat.add(color, weight, kIndicatorBits);
            indicator.conf_sum += confidence;
        }
        ++indicator.skin_count;
    });
    return indicator;
}

// Second pass over the crop, now choosing blocks by their distance from the reference colour. The
// level bounds are not applied again, and for most map versions a block of another class is
// welcome if its colour is close enough.
void average_near_reference(const face_v1_handle_t& handle, const face_win_t& crop, FaceMeasure& measure)
{
    const SkinMap& map = handle.aifa.map;
    const FaceChromaCenter center{measure.ref_ratio, handle.settings.common.skin_chroma_thr};
    face_roi_stat_t stat;
    int32_t distance_sum = 0;
    for_each_block(crop, [&](int32_t x, int32_t y) {
        const face_skin_cell_t& cell = map.at(x, y);
        const Rgb color = color_of(cell);
        // Must precede the distance, which divides by G.
        if (color.g == 0 || (map.version == kSkinOnlyMapVersion && cell.skin != kSkinClass))
            return;
        if (const int32_t distance = center.distance(color); distance < center.threshold) {
            distance_sum += distance;
            stat.add(color, level_weight(color), kFilteredBits);
        }
    });
    measure.chroma_dist = awb_div_round(distance_sum, stat.count);
    measure.face_rgb = stat.mean();
    // `inv` was divided by 64 and is multiplied by 16 here, so the result is a quarter of the
    // weighted mean. Example: a block of 1024 at weight 60 is stored as 960, and 960 * 16 / 60 =
    // 256. The ratios between the channels are unaffected.
    measure.face_inv_rgb = rescaled(stat.inv, 16, stat.wt_sum);
    measure.valid_count = stat.count;
}

FaceMeasure filter_by_chroma(const face_v1_handle_t& handle, const face_win_t& crop, const Indicator& indicator)
{
    const TraceSection section(handle.trace_en, "chroma_filter");
    const Rgb& sums = indicator.stat.inv;
    FaceMeasure measure{.stat_type = FaceStatType::kSkinMap, .weights = tuned_blend_weights(handle.settings.common)};
    // The colour sums were already divided by 4096, so the total weight has to be brought to the
    // same scale before it divides them.
    measure.ref_rgb = mean_of(sums, awb_shift_round(indicator.stat.wt_sum, kIndicatorBits));
    measure.ref_ratio = ratio_of(measure.ref_rgb);
    AWB_LOG(handle.log, "[%d] SkinMap INV(%d, %d, %d) RG,BG(%d, %d) \n", handle.sensor_idx, sums.r, sums.g, sums.b,
            measure.ref_ratio.rg, measure.ref_ratio.bg);
    // A reference that lacks a channel is no colour to compare with. The measure then goes back
    // with the reference and the tuned weights, but without an average.
    if (has_all_channels(measure.ref_rgb))
        average_near_reference(handle, crop, measure);
    return measure;
}

} // namespace

std::optional<FaceMeasure> fstat_get_stat_result_by_skinmap(const face_v1_handle_t& handle, int32_t index,
                                                            const face_win_t& crop)
{
    if (!check_crop(handle, index, crop))
        return std::nullopt;

    // Two passes, because the level bounds depend on the mean of all the crop's skin and must be
    // known before the first block is weighted.
    const Indicator indicator = sum_indicator(handle, crop, skin_luma_bound(handle, crop));
    const face_win_t& window = handle.windows.mgr_faces[index].scaled;
    AWB_LOG(handle.log, "[%d][%s] AIFA SkinCount:%d MapWH(%d, %d), FaceAreaWH(%d, %d)\n", handle.sensor_idx, kSkinStep,
            indicator.skin_count, width_of(crop), height_of(crop), width_of(window), height_of(window));
    // Added blocks have positive weights, so 0 means that none was added. Leaving here also keeps
    // the block count below from being 0 as a divisor.
    if (indicator.stat.wt_sum == 0) {
        AWB_LOG_ALWAYS(handle.log,
                       "[%d][%s] AIFA ValidCountWei:%d, ValidCount:%d is strange, please check algo flow & in-out!\n",
                       handle.sensor_idx, kSkinStep, indicator.conf_sum, indicator.stat.count);
        return std::nullopt;
    }

    FaceMeasure measure = filter_by_chroma(handle, crop, indicator);
    // By area, blocks that aren't usable skin lower the ratio; otherwise it is the mean confidence
    // of the usable ones. Example: 50 usable blocks of confidence 128 in a crop of 100 give half
    // of kRatioUnit by area, and all of it by count.
    const int32_t blocks = handle.settings.ast.ratio_by_area == 1 ? area_of(crop) : indicator.stat.count;
    // Both start out equal here.
    measure.color_ratio = measure.color_ratio_final =
        rescaled(indicator.conf_sum, kRatioUnit, blocks * kFullConfidence);
    measure.stat_cv = 100;
    AWB_LOG(handle.log, "[%d][FaceAWB] ColorRatio = %d -> %d, StatCV(%d)\n", handle.sensor_idx, measure.color_ratio,
            measure.color_ratio_final, measure.stat_cv);
    return measure;
}

} // namespace awb
