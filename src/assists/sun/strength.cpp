// The strength: how far a map is to be trusted, by the zoom, the light value and how still the scene is. It scales
// everything else that the assist does.
#include "assists/sun/handle.h"

namespace awb {
namespace {

/// From this many maps on, the assist counts as settled.
constexpr int32_t kSteadyHistory = 4;

/// The accumulation leaves sums in the class records.
void average_classes(sa_handle_t& handle)
{
    MapFindings& map = handle.map;
    map.cell_count = handle.alignment.x.blocks.size() * handle.alignment.y.blocks.size();
    // The grid's cells per block turn the cell count into blocks: 1728 cells at 2 x 2 per block
    // make 432.
    map.block_count = awb_div_round(map.cell_count, handle.grid.cells_across * handle.grid.cells_down);
    for (ClassRecord& record : map.classes) {
        // Must come before the next line, while share is still a count of cells. With 10 of 40
        // cells and a confidence sum of 6000, confidence becomes 600 and share then becomes 256.
        record.confidence = awb_div_round(record.confidence, record.share);
        record.share = awb_div_round(record.share * kSunUnit, map.cell_count);
    }
}

/// How far a class's weighted share is from its mean over the last maps.
int32_t class_change(const sa_handle_t& handle, int32_t object_class)
{
    const auto& maps = handle.history.maps;
    ClassRecord sum;
    for (const PerClass<ClassRecord>& map : maps.slots()) {
        sum.share += map[object_class].share;
        sum.weight += map[object_class].weight;
    }
    // Needs at least one earlier map, or the division has no divisor; stable_cv returns before
    // this when the history is empty.
    const int32_t share = div_trunc(sum.share, maps.size());
    const int32_t weight = div_trunc(sum.weight, maps.size());
    const ClassRecord& now = handle.map.classes[object_class];
    // Share and weight are averaged separately and multiplied afterwards. A mean share of 512 at a
    // mean weight of 512 is 256; if the class now stands at 128, its change is 128.
    const int32_t usual = awb_shift_round(share * weight, 10);
    const int32_t current = awb_shift_round(now.share * now.weight, 10);
    if (usual != current) {
        AWB_LOG(handle.log(), "[AWBSA][%d](Avg, Curr) OBJ(%2d) - CountDiff(%d = (%d x %d) - (%d x%d)), CV(%d, %d)\n",
                handle.frame, object_class, usual - current, share, weight, now.share, now.weight, usual, current);
    }
    return gap(usual, current);
}

int32_t stable_cv(const sa_handle_t& handle)
{
    // Without smoothing the scene counts as perfectly still, and the history is not looked at.
    if (!handle.smoothing())
        return kSunUnit;
    // With no earlier map there is nothing to compare, so the first one is rated as not still at
    // all.
    if (handle.history.maps.empty()) {
        AWB_LOG(handle.log(), "[AWBSA][%d] Buffer queue is empty \n", handle.frame);
        return 0;
    }
    // The sum runs over all classes before it is halved: if 200 moves from one class to another,
    // the changes add up to 400 and the result is 1024 - 200 = 824.
    int32_t change = 0;
    for (int32_t object_class = 0; object_class < SA_CLASS_NUM; ++object_class)
        change += class_change(handle, object_class);
    // What one class loses, another gains.
    return kSunUnit - awb_shift_round(change, 1);
}

int32_t zoom_ratio(const sa_handle_t& handle)
{
    const sa_map_config_t& map = handle.map_config;
    // A crop without a size counts as no zoom, which also keeps 0 out of the division below. The
    // height is only checked here and does not enter the ratio.
    if (map.crop_width < 1 || map.crop_height < 1) {
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] crop info error(%d, %d)\n", map.crop_width, map.crop_height);
        return kSunUnit;
    }
    const int32_t full_width = handle.tuning().zoom_mode == 1 ? handle.alignment.x.stat_length : map.sensor_width;
    // 1024 means that the crop has the full width; a crop of half the width gives 2048.
    return awb_div_round(full_width * kSunUnit, map.crop_width);
}

StrengthTerms strength_terms(const sa_handle_t& handle)
{
    const sa_tuning_t& tuning = handle.tuning();
    StrengthTerms terms;
    terms.stable_cv = stable_cv(handle);
    AWB_LOG(handle.log(), "[AWBSA][%d] StableCV = %d \n", handle.frame, terms.stable_cv);
    terms.zoom_ratio = zoom_ratio(handle);
    terms.p0 = curve_at(tuning.p0_curve, terms.zoom_ratio);
    terms.p1 = lv_curve_at(tuning.p1_table, handle.lv);
    terms.p2 = curve_at(tuning.p2_curve, terms.stable_cv);
    // The divisor treats one factor as a percentage and the other two as 1024ths: 1024, 100 and
    // 512 come to 512. As this is a product, a single factor of 0 brings p to 0, and the last
    // curve decides what strength that means.
    terms.p = awb_div_round(terms.p0 * terms.p1 * terms.p2, 100 * kSunUnit);
    terms.target = curve_at(tuning.strength_curve, terms.p);
    return terms;
}

void log_findings(const sa_handle_t& handle)
{
    const MapFindings& map = handle.map;
    for (int32_t object_class = 0; object_class < SA_CLASS_NUM; ++object_class) {
        if (const ClassRecord& record = map.classes[object_class]; record.share != 0) {
            AWB_LOG(handle.log(), "[AWBSA][%d] OBJ(%d), Count(%d), AvgCV(%d), AvgWeight(%d)\n", handle.frame,
                    object_class, record.share, record.confidence, record.weight);
        }
    }
    const StrengthTerms& terms = map.terms;
    AWB_LOG(handle.log(),
            "[AWBSA][%d]  P0(%4d) x P1(%4d) x P2(%4d) = P(%4d), Strength(%d = %d <-> %d), DZ(%d), StbCV(%d), "
            "FrmWei(%d), CBCount(%d) \n",
            handle.frame, terms.p0, terms.p1, terms.p2, terms.p, map.strength, handle.history.strength, terms.target,
            terms.zoom_ratio, terms.stable_cv, 0, map.cell_count);
}

} // namespace

// The order matters. The classes are averaged first because class_change compares shares in
// 1024ths, and the map joins the history last so that it is not part of the mean it is compared
// with.
void rate_strength(sa_handle_t& handle)
{
    MapFindings& map = handle.map;
    SunHistory& history = handle.history;
    average_classes(handle);
    map.terms = strength_terms(handle);
    // The new strength starts from the last one and is stored back as the start for the next map.
    map.strength = history.strength = handle.follow(history.strength, map.terms.target);
    // Judged before this map is pushed, so four maps must have come before it: the fifth is the
    // first that can count as steady.
    handle.effective_state = history.maps.size() >= kSteadyHistory ? SunEffect::kSteady : SunEffect::kStarting;
    history.maps.push(map.classes);
    log_findings(handle);
}

} // namespace awb
