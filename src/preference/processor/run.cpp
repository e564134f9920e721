/*
 * Finds the preferred gain at the chromaticity of an input gain and multiplies the input by it.
 * Three parties share a total weight of 1: the sub points come first, then the assisted point, and
 * the default point takes what is left. They look up their gains in LUTs, add them to a common mix
 * and leave their intermediate values in the state's result. Sub-point weights and the assisted
 * confidence can be smoothed over time, so a run may depend on what the one before it stored. If
 * the tuning is disabled, or the store or pool is null, the input gain is returned unchanged.
 */
#include "preference/processor/run.h"

#include <cmath>

#include "lut/ramp.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// The preference as the points add to it, and the weight that is left for those to come.
struct Mix {
    float r = 0;
    float b = 0;
    // Falls to 0 once the default point has been added. add_sub_points also uses a Mix as a plain
    // weighted sum; there this may go below 0 and isn't read.
    float remaining = 1;

    void add(float point_r, float point_b, float weight)
    {
        r += point_r * weight;
        b += point_b * weight;
        remaining -= weight;
    }
};

// Corners 2 * index and 2 * index + 1 are the two ends of one curve, so eight corners make four
// segments. Positions and weights are taken from the red corners and stand for both LUTs; blue
// supplies only its values.
PrefSegment describe_segment(const awb2_lut_interp_t& red, const awb2_lut_interp_t& blue, size_t index)
{
    PrefSegment segment;
    float sum_r = 0;
    float sum_b = 0;
    for (size_t end = 0; end < segment.ends.size(); ++end) {
        const LutCorner& corner = red.corners[2 * index + end];
        const float b = blue.corners[2 * index + end].value;
        if (corner.weight == 0)
            continue;
        if (end == 0) {
            segment.k3 = round_cast<int32_t>(corner.k3);
            segment.k2 = round_cast<int32_t>(corner.k2);
        }
        segment.ends[end] = {corner.k1, corner.weight, nearest_gain(corner.value, b)};
        segment.weight += corner.weight;
        sum_r += corner.value * corner.weight;
        sum_b += b * corner.weight;
    }
    // The corner weights of one curve sum to its share of the whole lookup, so they are normalised
    // here: 600 at weight 0.3 and 520 at 0.1 give 232 / 0.4 = 580. A curve without weight keeps
    // the unity gain and avoids a division by zero.
    if (segment.weight > 0)
        segment.blended = nearest_gain(sum_r / segment.weight, sum_b / segment.weight);
    return segment;
}

// Good for a single run, since mix_ starts out empty and nothing resets it.
class PreferenceRun {
public:
    // Dereferences the store and the pool, so the caller has to check both for null first.
    PreferenceRun(prefpx_state_t& state, bool smooth)
        : state_(state), result_(state.result), log_(state.init.log), props_(*state.init.props),
          pool_(*state.init.pool), smooth_(smooth)
    {
    }

    // The order sets the priority, as a later party can only share what the earlier ones left. If
    // the sub points weigh 0.4 and the assisted confidence is 0.5, the assisted point gets 0.6 x
    // 0.5 = 0.3 and the default point the last 0.3. The weights sum to 1, so the mix needs no
    // division at the end.
    awb_gain_t preference()
    {
        if (!state_.init.skip_sub_points)
            add_sub_points();
        if (!state_.init.skip_assisted_point)
            add_assisted_point();
        add_default_point();
        return truncated_gain(mix_.r, mix_.b);
    }

private:
    // A source that is tuned without a property goes by the light value, AWB2_PROP_LV.
    PropReading read(awb2_prop_id_t tuned_id) const
    {
        const awb2_prop_id_t id = tuned_id == AWB2_PROP_NONE ? awb2_prop_id_t{AWB2_PROP_LV} : tuned_id;
        return {id, awb2_prop_is_valid(props_, id), prop_value_if_valid(props_, id)};
    }

    float lut_at(uint16_t lut, const PropReading& prop) const
    {
        return prop.valid ? awb2_lut_eval(pool_, lut, prop.value) : awb2_lut_get_default(pool_, lut);
    }

    /// The properties and the confidence; the gains are the LUTs' defaults.
    PrefOpinion consult(const awb2_pref_source_t& source) const
    {
        PrefOpinion opinion{read(source.gain_prop), read(source.conf_prop)};
        opinion.confidence = clamp_confidence(lut_at(source.conf_lut, opinion.conf_prop));
        // These defaults stay in force for an assisted point whose gain property is invalid. Sub
        // points overwrite them in weigh_sub_point.
        opinion.r = awb2_lut_get_default(pool_, source.r_lut);
        opinion.b = awb2_lut_get_default(pool_, source.b_lut);
        return opinion;
    }

    /// Evaluates a main point's gain LUTs at the input point and `value`.
    PrefSegments look_up_main_gains(uint16_t r_lut, uint16_t b_lut, float value, PrefOpinion& opinion) const
    {
        const auto x = static_cast<float>(result_.input_point.x);
        const auto y = static_cast<float>(result_.input_point.y);
        awb2_lut_interp_t red;
        awb2_lut_interp_t blue;
        opinion.r = awb2_lut_eval_info(pool_, r_lut, red, x, y, value);
        opinion.b = awb2_lut_eval_info(pool_, b_lut, blue, x, y, value);

        PrefSegments segments;
        for (size_t i = 0; i < segments.size(); ++i)
            segments[i] = describe_segment(red, blue, i);
        return segments;
    }

    // With temporal_percent at 75, a previous 0.8 and a current 0.4 give 0.6 + 0.1 = 0.7. Without
    // smoothing the current value passes through, but it is still remembered for the next run.
    float smoothed(float previous, float current) const
    {
        const float share = state_.param.temporal_percent / 100.0f;
        return smooth_ ? previous * share + current * (1 - share) : current;
    }

    PrefSubPoint weigh_sub_point(int index) const
    {
        const awb2_pref_sub_point_t& tuned = state_.param.sub_points[index];
        PrefSubPoint sub{{tuned.x, tuned.y}, consult(tuned.source)};
        sub.opinion.r = lut_at(tuned.source.r_lut, sub.opinion.gain_prop);
        sub.opinion.b = lut_at(tuned.source.b_lut, sub.opinion.gain_prop);

        const awb_xy_t offset = result_.input_point - sub.point;
        // Squared in 64 bits, because the square of a large offset may not fit in 32.
        sub.distance = std::sqrt(static_cast<float>(int64_t{offset.x} * offset.x + int64_t{offset.y} * offset.y));
        sub.distance_weight = static_cast<float>(falling_ramp(sub.distance, tuned.inner_radius, tuned.outer_radius));
        sub.raw_weight = sub.opinion.confidence * sub.distance_weight;
        // Smooths the product of confidence and distance weight, so a sub point that the input has
        // just left fades out over several runs. For the assisted point it is the confidence that
        // is smoothed.
        sub.smoothed_weight = smoothed(state_.memory.sub_weights[index], sub.raw_weight);
        log_sub_point(index, sub);
        return sub;
    }

    /// Together the sub points weigh as much as the heaviest of them.
    void add_sub_points()
    {
        Mix sum;
        float total = 0;
        float heaviest = 0;
        for (int i = 0; i < AWB2_PREF_SUB_POINT_NUM; ++i) {
            if (!state_.param.sub_points[i].source.enable) {
                AWB_LOG(log_, "[PrefPx][%d] Sub_pts %d disable!\n", state_.sensor_index, i);
                continue;
            }
            const PrefSubPoint& sub = result_.sub_points[i] = weigh_sub_point(i);
            sum.add(sub.opinion.r, sub.opinion.b, sub.smoothed_weight);
            total += sub.smoothed_weight;
            heaviest = std::max(heaviest, sub.smoothed_weight);
        }
        // Avoids a division by zero when no sub point has any weight, and catches NaN too. The sub
        // gain then stays at unity with weight 0, and the whole weight is left for the points that
        // follow.
        if (!(total > 0))
            return;

        const PrefOpinion together{.r = sum.r / total, .b = sum.b / total};
        result_.sub_gain = together.gain();
        result_.sub_weight = heaviest;
        // The mix takes the untruncated averages; only the recorded sub_gain loses its fraction.
        mix_.add(together.r, together.b, heaviest);
        for (int i = 0; i < AWB2_PREF_SUB_POINT_NUM; ++i) {
            if (!state_.param.sub_points[i].source.enable)
                continue;
            // Splits the joint weight in proportion: smoothed weights of 0.6 and 0.2 become 0.6 x
            // 0.6 / 0.8 = 0.45 and 0.6 x 0.2 / 0.8 = 0.15, which sum to the heaviest, 0.6.
            result_.sub_points[i].final_weight = heaviest * result_.sub_points[i].smoothed_weight / total;
            AWB_LOG(log_, "[PrefPx][%d] Sub_pts%d final weight \n", state_.sensor_index, i);
        }
    }

    void add_assisted_point()
    {
        const awb2_pref_source_t& tuned = state_.param.assisted;
        if (!tuned.enable) {
            AWB_LOG(log_, "[PrefPx][%d] Assisted main_pt disable!\n", state_.sensor_index);
            return;
        }
        PrefAssistedPoint& point = result_.assisted_point;
        point.opinion = consult(tuned);
        // Without a valid gain property the segments stay empty and the LUT defaults count, still
        // weighted by the confidence.
        if (point.opinion.gain_prop.valid)
            point.segments = look_up_main_gains(tuned.r_lut, tuned.b_lut, point.opinion.gain_prop.value, point.opinion);
        point.smoothed_confidence = smoothed(state_.memory.assisted_confidence, point.opinion.confidence);
        point.weight = mix_.remaining * point.smoothed_confidence;
        mix_.add(point.opinion.r, point.opinion.b, point.weight);
        log_assisted_point(point);
    }

    // Has no enable flag of its own, because it must absorb the remaining weight for the total to
    // reach 1.
    void add_default_point()
    {
        PrefDefaultPoint& point = result_.default_point;
        PrefOpinion opinion;
        point.segments = look_up_main_gains(state_.param.default_r_lut, state_.param.default_b_lut,
                                            awb2_prop_get_value(props_, AWB2_PROP_LV), opinion);
        point.gain = opinion.gain();
        point.weight = mix_.remaining;
        // Fractions are dropped before mixing, unlike those of the other points, so the mix gets
        // just what point.gain records: 530.9 goes in as 530.
        mix_.add(std::trunc(opinion.r), std::trunc(opinion.b), point.weight);
        AWB_LOG(log_, "[PrefPx][%d] Default main_pt finish! Result: pref_gain(%d, %d, %d), weight(%.3f) \n",
                state_.sensor_index, point.gain.r, point.gain.g, point.gain.b, point.weight);
    }

    void log_sub_point(int index, const PrefSubPoint& sub) const
    {
        // The binding follows the member order of PrefOpinion; a member added or moved there has
        // to be matched here and in log_assisted_point.
        const auto& [gain_prop, conf_prop, confidence, r, b] = sub.opinion;
        if (!conf_prop.valid)
            AWB_LOG(log_, "[WARNING][PrefPx][%d] Sub_pts %d has invalid confidence property (idx: %d)!\n",
                    state_.sensor_index, index, conf_prop.id);
        if (!gain_prop.valid)
            AWB_LOG(log_, "[WARNING][PrefPx][%d] Sub_pts %d has invalid gain property (idx: %d)!\n",
                    state_.sensor_index, index, gain_prop.id);
        AWB_LOG(log_,
                "[PrefPx][%d] Sub_pts%d result: gain_property (%d: %d -> %.3f), conf_property(%d: %d -> %.3f), "
                "pref_gain(%d, %d, %d), confidence(%.3f x %.3f = %.3f -> %.3f) \n",
                state_.sensor_index, index, gain_prop.id, gain_prop.valid, gain_prop.value, conf_prop.id,
                conf_prop.valid, conf_prop.value, saturate_cast<int32_t>(r), AWB_GAIN_UNIT, saturate_cast<int32_t>(b),
                confidence, sub.distance_weight, sub.raw_weight, sub.smoothed_weight);
    }

    void log_assisted_point(const PrefAssistedPoint& point) const
    {
        const auto& [gain_prop, conf_prop, confidence, r, b] = point.opinion;
        if (!conf_prop.valid)
            AWB_LOG(log_, "[WARNING][PrefPx][%d] Assisted main_pt has invalid confidence property (idx: %d)!\n",
                    state_.sensor_index, conf_prop.id);
        if (!gain_prop.valid)
            AWB_LOG(log_, "[WARNING][PrefPx][%d] Assisted main_pt has invalid gain property (idx: %d)!\n",
                    state_.sensor_index, gain_prop.id);
        AWB_LOG(log_,
                "[PrefPx][%d] Assisted main_pt finish! Result: gain_property (%d: %d -> %.3f), "
                "conf_property(%d: %d -> %.3f), pref_gain(%d, %d, %d), confidence(%.3f -> %.3f), weight(%.3f) \n",
                state_.sensor_index, gain_prop.id, gain_prop.valid, gain_prop.value, conf_prop.id, conf_prop.valid,
                conf_prop.value, saturate_cast<int32_t>(r), AWB_GAIN_UNIT, saturate_cast<int32_t>(b), confidence,
                point.smoothed_confidence, point.weight);
    }

    // Tuning and memory are read-only during a run; results are written through result_, which
    // refers to the same state.
    const prefpx_state_t& state_;
    PrefPxResult& result_;
    const Logger& log_;
    const awb2_prop_store_t& props_;
    const awb2_lut_pool_t& pool_;
    const bool smooth_;
    Mix mix_;
};

// Must follow the run and precede the next reset. A point that was disabled or skipped has a
// cleared result, so 0 is stored for it, and with smoothing it grows from 0 once it is back.
void remember(prefpx_state_t& state)
{
    state.memory.assisted_confidence = state.result.assisted_point.smoothed_confidence;
    for (size_t i = 0; i < state.memory.sub_weights.size(); ++i)
        state.memory.sub_weights[i] = state.result.sub_points[i].smoothed_weight;
}

} // namespace

awb_gain_t run_preference(prefpx_state_t& state, const PrefPxInput& input)
{
    prefpx_reset(state);
    PrefPxResult& result = state.result;
    // Set after the reset, which would clear it, and before the run, whose lookups and distances
    // start from it.
    result.input_point = awb_gain_to_xy(input.gain, state.init.rotation);

    if (state.param.enable && state.init.props && state.init.pool) {
        // Simulation turns smoothing off, so there the result doesn't depend on the previous run.
        result.preference = PreferenceRun(state, input.temporal_smoothing && !awb_get_is_sim()).preference();
        result.eqv_gain = awb_gain_mul(result.preference, {input.gain.r, AWB_GAIN_UNIT, input.gain.b});
        result.eqv_point = awb_gain_to_xy(result.eqv_gain, state.init.rotation);
        AWB_LOG(state.init.log,
                "[PrefPx][%d] PrefPx result: input_gain (%d, %d), input_xryr (%d, %d), final_pref_gain (%d, %d), "
                "eqv_gain (%d, %d), eqv_xryr (%d, %d)\n",
                state.sensor_index, input.gain.r, input.gain.b, result.input_point.x, result.input_point.y,
                result.preference.r, result.preference.b, result.eqv_gain.r, result.eqv_gain.b, result.eqv_point.x,
                result.eqv_point.y);
    } else {
        // The preference itself stays at unity, as the reset left it.
        result.eqv_gain = input.gain;
        result.eqv_point = result.input_point;
        AWB_LOG(state.init.log,
                "[Warning][PrefPx][%d] Disable module! Bypass the core process: input_gain (%d, %d), "
                "input_xryr (%d, %d) \n",
                state.sensor_index, input.gain.r, input.gain.b, result.input_point.x, result.input_point.y);
    }
    remember(state);
    return result.eqv_gain;
}

} // namespace awb
