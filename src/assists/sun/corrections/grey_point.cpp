// The grey-point predictor: tells from objects that are known to be grey how likely the light is one under which the
// extra colours apply.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

/// A place on the grey locus, and what the tuning attaches to it.
struct LocusPlace {
    awb_xy_t point;
    awb_xy_t predicted;
    // An offset from the locus smaller than this, in x or in y, counts as none.
    int32_t dead_zone;
};

awb_xy_t predicted_at(const sa_grey_point_def_t& tuning, const sa_locus_point_t& node, int32_t lv)
{
    // Up to lv0 and above lv2 the prediction is constant; between them it moves from one point to
    // the next. The limits must ascend. Two equal limits do no harm, as no light value then
    // reaches the interpolation between them.
    if (lv <= tuning.lv0)
        return node.predicted[0];
    if (lv <= tuning.lv1)
        return awb_interp_xy(lv, tuning.lv0, tuning.lv1, node.predicted[0], node.predicted[1]);
    if (lv <= tuning.lv2)
        return awb_interp_xy(lv, tuning.lv1, tuning.lv2, node.predicted[1], node.predicted[2]);
    return node.predicted[2];
}

LocusPlace project_on_segment(const LocusPlace& from, const LocusPlace& to, awb_xy_t point)
{
    const awb_xy_t direction = to.point - from.point;
    // Both divisions below use this length, so the two ends of the segment must not coincide.
    const int32_t length2 = awb_point_norm2(direction);
    const int32_t along = awb_point_dot(point - from.point, direction);
    // The projection of the point onto the segment: from (0, 0) to (100, 0), the point (30, 40)
    // has along = 3000, and 3000 * 100 / 10000 gives the offset (30, 0), which is 30 percent of
    // the way.
    const awb_xy_t offset{awb_div_round(along * direction.x, length2), awb_div_round(along * direction.y, length2)};
    const int32_t percent =
        std::clamp(awb_div_round(awb_isqrt(awb_point_norm2(offset)) * 100, awb_isqrt(length2)), 0, 100);
    // Blends a value of the two ends by that percentage, so that the prediction and the dead zone
    // change gradually along the locus.
    const auto mix = [&](int32_t a, int32_t b) { return awb_div_round((100 - percent) * a + percent * b, 100); };
    return {.point = from.point + offset,
            .predicted = {mix(from.predicted.x, to.predicted.x), mix(from.predicted.y, to.predicted.y)},
            .dead_zone = mix(from.dead_zone, to.dead_zone)};
}

/// Beyond both ends of the locus, the dead zone is that of its last point.
LocusPlace nearest_place(const sa_grey_point_def_t& tuning, awb_xy_t point, int32_t lv)
{
    const auto place_of = [&](const sa_locus_point_t& node) {
        return LocusPlace{node.point, predicted_at(tuning, node, lv), node.dead_zone};
    };
    const std::span locus(tuning.locus);
    // Finds the first node that is not left of the point, which relies on the locus being sorted
    // by x. The node before it is then the other end of the segment.
    const auto next =
        std::find_if(locus.begin(), locus.end(), [&](const auto& node) { return point.x <= node.point.x; });
    // A point at or left of the first node has no node before it, and one right of the last has
    // none after it, so neither can be projected.
    if (next != locus.begin() && next != locus.end())
        return project_on_segment(place_of(next[-1]), place_of(*next), point);
    LocusPlace end = place_of(next == locus.begin() ? locus.front() : locus.back());
    end.dead_zone = locus.back().dead_zone;
    return end;
}

int32_t beyond_dead_zone(int32_t offset, int32_t dead_zone)
{
    // With a dead zone of 10, an offset of 7 becomes 0, 25 becomes 15 and -25 becomes -15.
    // Subtracting the zone avoids a jump at its edge.
    if (gap(offset, 0) < dead_zone)
        return 0;
    return offset >= 0 ? offset - dead_zone : offset + dead_zone;
}

int32_t spread_around(const BlockPass& pass, awb_xy_t mean)
{
    int32_t sum = 0;
    for (const auto& row : pass.blocks) {
        for (const SunBlockStat& block : row)
            sum += block.is_grey ? awb_dist_approx(mean, block.point) : 0;
    }
    // The divisor is the number of grey blocks, so there must be at least one; sa_gp_predict
    // returns early when there is none.
    return awb_div_round(sum, pass.grey.count);
}

} // namespace

void add_to_grey_point(sa_handle_t& handle, const sa_block_rec_t& block)
{
    const sa_grey_point_def_t& tuning = handle.tuning().grey_point;
    const SunBlockClass& block_class = handle.block_classes[block.row][block.column];
    const auto [x, y] = block.point;
    // The range of x is tested before the table is read, so the index is worked out only for
    // points between the ends of the locus, and it is capped at 99.
    if (block_class.object_class != SA_CLASS_GREY || tuning.enable != 1 ||
        !within({tuning.locus[0].point.x, tuning.locus[SA_LOCUS_POINT_NUM - 1].point.x}, x) ||
        y > handle.tables.grey_y_max[std::min(grey_table_index(x), 99)])
        return;
    const int32_t weight = curve_at(tuning.block_weight, block_class.confidence);
    GreyBlocks& grey = handle.pass.grey;
    ++grey.count;
    grey.weight_sum += weight;
    // Each point counts by its weight, so the mean leans toward the blocks classified with more
    // weight: x of 10 with weight 3 and x of 30 with weight 1 give 60 / 4 = 15.
    grey.weighted_sum = grey.weighted_sum + awb_xy_t{x * weight, y * weight};
    // Marks the block for spread_around, which goes through the whole grid again once the mean is
    // known.
    handle.pass.blocks[block.row][block.column].is_grey = true;
}

void sa_gp_predict(uint32_t sensor_index)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    // Without grey blocks the probability of the earlier frames stays as it is and is not reset.
    if (!handle || handle->tuning().grey_point.enable != 1 || handle->pass.grey.count == 0)
        return;
    const sa_grey_point_def_t& tuning = handle->tuning().grey_point;
    const GreyBlocks& grey = handle->pass.grey;
    const awb_xy_t mean{awb_div_round(grey.weighted_sum.x, grey.weight_sum),
                        awb_div_round(grey.weighted_sum.y, grey.weight_sum)};
    const LocusPlace place = nearest_place(tuning, mean, handle->lv);
    const awb_xy_t offset = mean - place.point;
    // What is left of the mean's offset from the locus is carried over to the predicted point, so
    // an object slightly off the locus does not move the prediction.
    const awb_xy_t predicted = place.predicted + awb_xy_t{beyond_dead_zone(offset.x, place.dead_zone),
                                                          beyond_dead_zone(offset.y, place.dead_zone)};

    const int32_t confidence = curve_at(tuning.confidence, predicted.x);
    // A reference into the history, so the earlier value has to be copied before the assignment
    // below. weigh_extra_color reads the result for the colours that depend on the grey point.
    int32_t& probability = handle->history.grey_probability;
    // Without smoothing, the new confidence also stands in for the previous value, so the
    // remembered probability has no influence on the result.
    const int32_t previous = handle->smoothing() ? probability : confidence;
    probability = handle->follow(previous, confidence);
    AWB_LOG(handle->log(), "[AWBSA][GP][%d] C(%d), M(%d, %d), N(%d, %d), V(%d), P(%d, %d -> %d)\n", handle->frame,
            grey.count, mean.x, mean.y, predicted.x, predicted.y, spread_around(handle->pass, mean), confidence,
            previous, probability);
}

} // namespace awb
