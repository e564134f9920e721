/*
 * Collects where the face module, the map assist and the colour sensor put the light, and fuses
 * this into one point with two confidences. Reading leaves a source empty if it has no estimate,
 * and fusing also drops those to which the entry gives no weight. The rest become votes, pulled
 * together by tuned weight, confidence and distance from the entry's reference. The spread
 * confidence says how well the votes agree, the distance confidence how near the fused point lies
 * to the reference, and `detection_confidence` blends the two.
 */
#include "gen1/extra_color/sources.h"

#include <algorithm>
#include <span>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "face/face.h"

namespace awb {
namespace {

/// A source that the entry listens to and that has an estimate.
struct Vote {
    awb_xy_t point{};
    // Kept beside the final weight because the spread is averaged by the tuned weight alone.
    int32_t tuned_weight = 0;
    int32_t confidence = 0; ///< percent
    int32_t weight = 0;     ///< the more the nearer it lies to the entry's reference
};

int32_t distance(awb_xy_t a, awb_xy_t b)
{
    return static_cast<int32_t>(awb_dist_approx(a, b));
}

int32_t value_at_distance(const awb_color_sources_t& tuning, int32_t at)
{
    // Linear between three tuned points: distances of 10, 20 and 40 with values of 200, 100 and 0
    // give 150 at 15 and 50 at 30.
    const auto& [d1, d2, d3] = tuning.distance;
    const auto& [u1, u2, u3] = tuning.distance_value;
    return awb_interp_3pt(at, d1, d2, d3, u1, u2, u3);
}

int32_t sum_of(std::span<const Vote> votes, auto value)
{
    int32_t sum = 0;
    for (const Vote& vote : votes)
        sum += value(vote);
    return sum;
}

awb_xy_t weighted_point(std::span<const Vote> votes, int32_t total_weight)
{
    const auto mean = [&](int32_t awb_xy_t::*axis) {
        return sum_of(votes, [&](const Vote& vote) {
            // The weight is itself a product of three factors, so its product with a coordinate is
            // taken in 64 bits. Each share is rounded before summing, which can shift the result
            // by up to half a unit per vote.
            return static_cast<int32_t>(awb_div_round64(int64_t{vote.weight} * vote.point.*axis, total_weight));
        });
    };
    return {mean(&awb_xy_t::x), mean(&awb_xy_t::y)};
}

int32_t spread_of(std::span<const Vote> votes)
{
    // Both divisions rely on there being at least one vote with a tuned weight, which
    // `fuse_sources` sees to by returning early when none is left.
    const auto count = static_cast<int32_t>(votes.size());
    // The middle ignores the weights. Two votes therefore lie about equally far from it, and their
    // tuned weights change the spread only once there is a third vote.
    const awb_xy_t middle{awb_div_round(sum_of(votes, [](const Vote& vote) { return vote.point.x; }), count),
                          awb_div_round(sum_of(votes, [](const Vote& vote) { return vote.point.y; }), count)};
    return awb_div_round(
        sum_of(votes, [=](const Vote& vote) { return vote.tuned_weight * distance(vote.point, middle); }),
        sum_of(votes, [](const Vote& vote) { return vote.tuned_weight; }));
}

/// A large face is a better witness, so it moves the confidence further from the undecided 100, either way.
int32_t sharpen_by_face(int32_t confidence, int32_t highest, int32_t face_factor)
{
    // Gives 100 for no deviation and the face factor itself for a deviation of 100. With a factor
    // of 150, a deviation of 30 has an effect of 20 and returns 110.
    const auto stretch = [face_factor](int32_t deviation) {
        constexpr std::array<int32_t, 4> kDeviation{0, 30, 70, 100};
        constexpr std::array<int32_t, 4> kEffect{0, 20, 60, 100};
        return awb_interp_curve(deviation, kDeviation, kEffect) * (face_factor - 100) / 100 + 100;
    };
    // Below 100 the stretch divides, pushing the confidence down: with a factor of 150, 70 becomes
    // 7000 / 110 = 63.
    if (confidence < 100)
        return div_trunc(confidence * 100, stretch(100 - confidence));
    // Above 100 the deviation is the position between 100 and `highest`. With a factor of 150 and
    // a highest of 200, a confidence of 160 deviates by 60, is stretched by 125 and becomes 200.
    // The result may exceed `highest`.
    return stretch(awb_interp_linear(confidence, 100, highest, 0, 100)) * confidence / 100;
}

int32_t distance_confidence(const awb1_extra_color_entry_t& entry, const awb_color_common_t& common,
                            const SourceReadings& readings, const FusedSources& fused)
{
    const awb_color_sources_t& tuning = entry.sources;
    const int32_t highest = tuning.distance_value[0];
    // Anywhere inside the detection box the point gets the top value, whatever its distance from
    // the reference.
    const int32_t confidence =
        window_holds(entry.detection.box, fused.point) ? highest : value_at_distance(tuning, fused.distance);
    const bool sees_face = tuning.weight[AWB_COLOR_SOURCE_FACE] != 0 && readings.estimates[AWB_COLOR_SOURCE_FACE];
    // A high face factor of 100 turns the sharpening off, whatever the low one is.
    if (!sees_face || common.face_factor.high == 100)
        return confidence;
    return sharpen_by_face(confidence, highest,
                           ramp_at(readings.face_size, common.face_confidence, common.face_factor));
}

} // namespace

SourceReadings read_color_sources(uint32_t sensor_index)
{
    SourceReadings readings;
    face_result_t face;
    if (face_ctrl(sensor_index, FACE_CTRL_GET_RESULT, {}, output_of(face)) == kFaceOk && face.is_detect != 0) {
        // Three values on a scale of 100 are multiplied, so dividing by 10000 returns to percent:
        // 80, 50 and 100 give 40.
        readings.estimates[AWB_COLOR_SOURCE_FACE] = {face.neut_xy, awb_div_round(face.p2 * face.p3 * face.p4, 10000)};
        readings.face_size = face.size_ratio;
    }
    if (moonast_is_enabled(sensor_index)) {
        const moonast_nn_info_t network = moonast_get_nn_info(sensor_index);
        readings.estimates[AWB_COLOR_SOURCE_MAP] = {network.point, network.confidence};
    }
    if (const ColorSensorState& state = csast_get_state(sensor_index); state.enable)
        readings.estimates[AWB_COLOR_SOURCE_SENSOR] = {state.sensors[AWB_CS_FRONT].point, state.confidence};
    return readings;
}

bool has_sources(const awb1_extra_color_entry_t& entry)
{
    const auto& weights = entry.sources.weight;
    return std::any_of(std::begin(weights), std::end(weights), [](int32_t weight) { return weight != 0; });
}

FusedSources fuse_sources(const awb1_extra_color_entry_t& entry, const awb_color_common_t& common,
                          const SourceReadings& readings)
{
    const awb_color_sources_t& tuning = entry.sources;
    FusedSources fused;
    std::array<Vote, AWB_COLOR_SOURCES> storage;
    size_t count = 0;
    for (size_t source = 0; source < storage.size(); ++source) {
        const auto& estimate = readings.estimates[source];
        if (tuning.weight[source] == 0 || !estimate)
            continue;
        fused.distances[source] = distance(estimate->point, entry.detection.reference);
        const int32_t confidence = ramp_at(estimate->confidence, tuning.confidence[source], {0, 100});
        // A tuned weight of 2, a distance value of 150 and a confidence of 50 weigh 15000. A vote
        // with a confidence of 0 has no pull on the point but still counts in the spread.
        storage[count++] = {estimate->point, tuning.weight[source], confidence,
                            tuning.weight[source] * value_at_distance(tuning, fused.distances[source]) * confidence};
    }
    const auto votes = std::span(storage).first(count);
    // The spread confidence stays 0, so the caller falls back to its undecided value.
    if (votes.empty())
        return fused;

    const int32_t total_weight = sum_of(votes, [](const Vote& vote) { return vote.weight; });
    const int32_t total_confidence = sum_of(votes, [](const Vote& vote) { return vote.confidence; });
    fused.valid = total_weight != 0;
    fused.point = weighted_point(votes, total_weight);
    fused.distance = distance(fused.point, entry.detection.reference);
    fused.spread = spread_of(votes);
    // A lone vote has no one to disagree with, so its own confidence stands in, which is then the
    // total. If no vote has any confidence, the total is 0 and agreement between them counts for
    // nothing.
    fused.spread_confidence = total_confidence != 0 && votes.size() > 1
                                  ? ramp_at(fused.spread, tuning.spread, tuning.spread_value)
                                  : total_confidence;
    // Comes last because it reads the fused point and its distance.
    fused.distance_confidence = distance_confidence(entry, common, readings, fused);
    return fused;
}

} // namespace awb
