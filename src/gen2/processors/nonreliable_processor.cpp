#include "gen2/processors/nonreliable_processor.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "lut/ramp.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// Of the candidates, the most confident first.
constexpr std::array<int32_t, 4> kCandidateWeights = {8, 4, 2, 2};
constexpr int32_t kFramesForFullConfidence = 4;

struct Rule {
    SizeRule in;
    SizeRule out;
};

constexpr Rule kRules[] = {
    {kExactly<NrpInit>, kAnySize},
    {SizeRule{1}, kAnySize},
    {kExactly<nrp_entry_t>, kExactly<awb_gain_t>},
    {kAnySize, kExactly<awb2_dbg_info_desc_t>},
    {kExactly<NrpSimInput>, kAnySize},
};

struct Candidate {
    nrp_entry_t entry;
    int64_t distance; ///< in light value
    int32_t age;
};

struct Candidates {
    std::array<Candidate, kNrpQueueLength> places{};
    size_t count = 0;

    std::span<Candidate> items() { return std::span(places).first(count); }
};

float red(const awb_gain_t& gain)
{
    return static_cast<float>(static_cast<int32_t>(gain.r));
}

float blue(const awb_gain_t& gain)
{
    return static_cast<float>(static_cast<int32_t>(gain.b));
}

ReliableMode reliable_mode(float confidence)
{
    constexpr double kTolerance = 1e-6;
    if (confidence - 1.0 >= -kTolerance)
        return ReliableMode::kReliable;
    return confidence > kTolerance ? ReliableMode::kPartlyReliable : ReliableMode::kNotReliable;
}

template <typename Key>
void sort_by(std::span<Candidate> candidates, Key key)
{
    std::sort(candidates.begin(), candidates.end(),
              [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
}

/// The queued frames that are closest in light value, the most confident first.
Candidates nrp_select_candidate(const nrp_state_t& state, int32_t light_value)
{
    Candidates candidates;
    for (int32_t age = 0; age < state.queue.size(); ++age) {
        const nrp_entry_t& entry = state.queue.at_age(age);
        candidates.places[candidates.count++] = {entry, std::abs(int64_t{entry.light_value} - light_value), age};
    }
    sort_by(candidates.items(), [](const Candidate& c) { return std::tuple(c.distance, -c.entry.confidence, c.age); });
    candidates.count = std::min(candidates.count, kCandidateWeights.size());
    sort_by(candidates.items(), [](const Candidate& c) { return std::tuple(-c.entry.confidence, c.distance, c.age); });

    for (size_t i = 0; i < candidates.count; ++i) {
        const nrp_entry_t& entry = candidates.places[i].entry;
        AWB_LOG(state.init.log, "[%d][%s] Candidate%d: (%d, %f, %d, %d, %d) \n", state.sensor_index, __func__,
                static_cast<int>(i), entry.light_value, entry.confidence, entry.gain.r, entry.gain.g, entry.gain.b);
    }
    return candidates;
}

void nrp_calc_tempo_gain(nrp_state_t& state, const Candidates& candidates)
{
    if (candidates.count == 0)
        AWB_LOG(state.init.log, "[%d][%s] Nonreliable processor has no candidates\n", state.sensor_index, __func__);
    int32_t total = 0;
    int32_t light_value = 0;
    awb_gain_t gain{};
    for (size_t i = 0; i < candidates.count; ++i) {
        const nrp_entry_t& entry = candidates.places[i].entry;
        const int32_t weight = kCandidateWeights[i];
        total += weight;
        light_value += weight * entry.light_value;
        gain = per_channel(gain, entry.gain, [&](int32_t sum, int32_t channel) { return sum + weight * channel; });
    }

    NrpResult& result = state.result;
    result.temporal_light_value = awb_div_round(light_value, total);
    result.temporal_gain = per_channel(gain, [&](int32_t sum) { return awb_div_round(sum, total); });
    AWB_LOG(state.init.log, "[%d][%s] Temporal LV: %d, Temporal gain: (%d, %d)\n", state.sensor_index, __func__,
            result.temporal_light_value, result.temporal_gain.r, result.temporal_gain.b);
}

/// Without a threshold above 0 any difference is the same scene.
float similarity(double difference, int32_t low, int32_t high)
{
    return low <= 0 && high <= 0 ? 1.0f : static_cast<float>(falling_ramp(difference, low, high));
}

float nrp_calc_scn_conf(const nrp_state_t& state, const nrp_entry_t& frame)
{
    if (state.queue.empty()) {
        AWB_LOG(state.init.log, "[%d][%s] Scene confidence = %f (empty temporal buffer)\n", state.sensor_index,
                __func__, 0.0);
        return 0;
    }
    const awb_nonreliablepx_Param& param = state.param;
    const NrpResult& result = state.result;
    const double r = red(result.temporal_gain) - red(frame.gain);
    const double b = blue(result.temporal_gain) - blue(frame.gain);
    const double light_change = std::abs(static_cast<double>(frame.light_value) - result.temporal_light_value);
    const float by_light = similarity(light_change, param.lv_diff_low, param.lv_diff_high);
    const float by_gain = similarity(r * r + b * b, param.gain_dist_low, param.gain_dist_high);
    AWB_LOG(state.init.log, "[%d][%s] Calcaulte scene confidence (LV_diff X gain_diff): (%f X %f = %f)\n",
            state.sensor_index, __func__, by_light, by_gain, by_light * by_gain);
    return by_light * by_gain;
}

void nrp_deque(nrp_state_t& state)
{
    if (state.queue.empty() || state.result.scene_confidence > 0)
        return;
    state.queue = {};
    AWB_LOG(state.init.log, "[%d][%s] Scene change! Clear history\n", state.sensor_index, __func__);
}

void nrp_calc_tempo_conf(nrp_state_t& state, float light_value)
{
    NrpResult& result = state.result;
    const auto by_frames = static_cast<float>(rising_ramp(state.queue.size(), 0, kFramesForFullConfidence));
    const float by_light = awb2_lut_eval(*state.init.pool, state.param.lv_conf_lut, light_value);
    result.temporal_confidence = by_frames * by_light;
    result.temporal_weight = result.scene_confidence * result.temporal_confidence;
    AWB_LOG(state.init.log, "[%d][%s] Calculate temporal confidence (frm_conf X lv_conf): (%f X %f = %f)\n",
            state.sensor_index, __func__, by_frames, by_light, result.temporal_confidence);
    AWB_LOG(state.init.log, "[%d][%s] Calculate temporal eqv confidence (scn_conf X tempo_conf): (%f X %f = %f)\n",
            state.sensor_index, __func__, result.scene_confidence, result.temporal_confidence, result.temporal_weight);
}

/// What the temporal gain leaves goes to the fused gain as far as that is confident, and else to the spatial one.
void share_the_rest(const awb_nonreliablepx_Param& param, float confidence, NrpResult& result)
{
    if (param.conf_low > 0 || param.conf_high > 0)
        result.fused_confidence_weight = static_cast<float>(rising_ramp(confidence, param.conf_low, param.conf_high));
    const float rest = 1 - result.temporal_weight;
    result.fused_weight = rest * result.fused_confidence_weight;
    result.spatial_weight = rest - result.fused_weight;
}

void nrp_blend_gain(nrp_state_t& state, const nrp_entry_t& frame)
{
    NrpResult& result = state.result;
    const auto mixed = [&](auto channel) {
        return result.temporal_weight * channel(result.temporal_gain) + result.fused_weight * channel(frame.gain) +
               result.spatial_weight * channel(result.spatial_gain);
    };
    result.nonreliable_gain = nearest_gain(mixed(red), mixed(blue));

    const auto trusted = [&](auto channel) {
        const float stand_in = channel(result.nonreliable_gain);
        return stand_in + frame.confidence * (channel(frame.gain) - stand_in);
    };
    result.output_gain = nearest_gain(trusted(red), trusted(blue));
    result.output_point = awb_gain_to_xy(result.output_gain, state.init.rotation);

    AWB_LOG(state.init.log,
            "[%d][%s] Blend gain_px and nonreliable_px:temporal_gain(%d, %d), temp_eqv_conf(%f), spatial_gain(%d, %d), "
            "non-reliable_gain(%d, %d), gp_confidence(%f), gp_gain(%d, %d), eqv_gain(%d, %d)\n",
            state.sensor_index, __func__, result.temporal_gain.r, result.temporal_gain.b, result.temporal_weight,
            result.spatial_gain.r, result.spatial_gain.b, result.nonreliable_gain.r, result.nonreliable_gain.b,
            frame.confidence, frame.gain.r, frame.gain.b, result.output_gain.r, result.output_gain.b);
}

void enqueue(nrp_state_t& state, const nrp_entry_t& frame)
{
    if (frame.confidence >= state.param.enqueue_threshold)
        state.queue.push(frame);
    else
        AWB_LOG(state.init.log, "[%d] Current frame is not reliable enough to enque: (%f < %f)\n", state.sensor_index,
                frame.confidence, state.param.enqueue_threshold);
}

awb_gain_t run(nrp_state_t& state, const nrp_entry_t& frame)
{
    NrpResult& result = state.result;
    result = {reliable_mode(frame.confidence)};
    AWB_LOG(state.init.log, "[%d] Reliable mode: (%d)\n", state.sensor_index, static_cast<int>(result.reliable_mode));
    if (!state.param.enable || !state.init.pool) {
        state.queue = {};
        result.output_gain = {frame.gain.r, AWB_GAIN_UNIT, frame.gain.b};
        return result.output_gain;
    }

    const auto light_value = static_cast<float>(frame.light_value);
    nrp_calc_tempo_gain(state, nrp_select_candidate(state, frame.light_value));
    result.scene_confidence = nrp_calc_scn_conf(state, frame);
    nrp_deque(state);
    nrp_calc_tempo_conf(state, light_value);
    share_the_rest(state.param, frame.confidence, result);
    result.spatial_gain = nearest_gain(awb2_lut_eval(*state.init.pool, state.param.spatial_r_lut, light_value),
                                       awb2_lut_eval(*state.init.pool, state.param.spatial_b_lut, light_value));
    nrp_blend_gain(state, frame);
    enqueue(state, frame);
    return result.output_gain;
}

void nrp_set_simulation_input(nrp_state_t& state, const NrpSimInput& input)
{
    if (state.init.simulation_lock)
        return;
    if (input.gain.r == 0 || input.gain.g == 0 || input.gain.b == 0) {
        AWB_LOG(state.init.log, "[%d][%s] Simulation input temporal gain is 0\n", state.sensor_index, __func__);
        return;
    }
    if (input.head < 0 || input.tail < 0)
        return;
    const int32_t span = input.tail - input.head;
    const int32_t count = (span >= 0 ? span % kNrpQueueLength : span + kNrpQueueLength) + 1;
    for (int32_t i = 0; i < count; ++i)
        enqueue(state, {input.light_value, 1, input.gain});
}

void backup(const nrp_state_t& state, awb2_dbg_info_desc_t& fields)
{
    constexpr int32_t kUnit = 10000;
    const auto word = [](float weight) { return saturate_cast<int32_t>(weight * kUnit + 0.5); };
    const NrpResult& result = state.result;
    const int32_t temporal_weight = word(result.temporal_weight);
    const int32_t fused_weight = word(result.fused_weight);
    const int32_t positions = (state.queue.oldest_slot() & 0xFF) | state.queue.newest_slot() << 8;
    fields.put(kDbgNonReliable, words16(result.temporal_light_value, result.temporal_gain.r, result.temporal_gain.b,
                                        result.spatial_gain.r, result.spatial_gain.b, result.nonreliable_gain.r,
                                        result.nonreliable_gain.b, result.output_gain.r, result.output_gain.b,
                                        word(result.scene_confidence), word(result.temporal_confidence),
                                        temporal_weight, result.output_point.x, result.output_point.y, positions,
                                        fused_weight, kUnit - temporal_weight - fused_weight));
}

void log_refusal(const nrp_state_t& state, uint32_t id, ControlInput in, ControlOutput out)
{
    const Rule& rule = kRules[id];
    if (id == NRP_CTRL_RUN) {
        AWB_LOG_ALWAYS(state.init.log, "[%d]Ctrl(%d) - nullptr or size mismatch (%d, %d), (%d, %d)\n",
                       state.sensor_index, id, in.size, rule.in.min, out.size, rule.out.min);
        return;
    }
    const bool takes_input = rule.in.min != 0;
    const uint32_t expected = id == NRP_CTRL_SET_PARAM ? sizeof state.param : std::max(rule.in.min, rule.out.min);
    AWB_LOG_ALWAYS(state.init.log, "[%d]Ctrl(%d) - nullptr or size mismatch (%d, %d)\n", state.sensor_index, id,
                   takes_input ? in.size : out.size, expected);
}

} // namespace

void nrp_allocate(uint32_t sensor_index, nrp_state_t& state)
{
    state = {.sensor_index = sensor_index};
}

void nrp_deallocate(const nrp_state_t& state)
{
    AWB_LOG(state.init.log, "[%d] nonreliable_px deallocated\n", state.sensor_index);
}

NrpStatus nrp_ctrl(nrp_state_t& state, uint32_t id, ControlInput in, ControlOutput out)
{
    if (id >= std::size(kRules))
        return NrpStatus::kOk;
    if (!kRules[id].in.accepts(in) || !kRules[id].out.accepts(out)) {
        log_refusal(state, id, in, out);
        return NrpStatus::kBadRecord;
    }

    switch (static_cast<nrp_ctrl_id>(id)) {
    case NRP_CTRL_INIT:
        state.init = in.as<NrpInit>();
        break;
    case NRP_CTRL_SET_PARAM:
        state.param = in.laid_over(state.param);
        break;
    case NRP_CTRL_RUN:
        out.write(run(state, in.as<nrp_entry_t>()));
        break;
    case NRP_CTRL_GET_DBG_INFO:
        backup(state, out.as<awb2_dbg_info_desc_t>());
        break;
    case NRP_CTRL_SET_SIM_INPUT:
        nrp_set_simulation_input(state, in.as<NrpSimInput>());
        break;
    }
    return NrpStatus::kOk;
}

} // namespace awb
