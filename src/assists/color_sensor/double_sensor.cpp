// Double mode: how far the inverse sensor is to be believed over what the camera and the front sensor see.
#include "assists/color_sensor/handle.h"

namespace awb {
namespace {

/// By slot of the ring, not by age.
constexpr std::array<int32_t, 8> kHistoryWeights{4, 3, 2, 1, 1, 1, 1, 1};
// The sum of the weights above, 4 + 3 + 2 and five times 1. It has to change with them, or the
// average in history_term is off scale.
constexpr int32_t kHistoryWeightSum = 14;

/// How far the two readings are apart.
struct Disagreement {
    int32_t cct;
    // On the 0 to 100 scale of IrClass::position, so a low class against a high one is 100 apart.
    int32_t ir_position;
    int32_t light_value;
};

// The IR positions come from the findings, so both readings must have been classified by
// rate_readings before this is called. Lux is compared as light values rather than directly.
Disagreement disagreement_of(const csast_handle_t& handle)
{
    return {gap(whole(handle.front().cct), whole(handle.inverse().cct)),
            gap(handle.findings[AWB_CS_FRONT].ir.position, handle.findings[AWB_CS_INVERSE].ir.position),
            gap(lux_light_value(handle.front().lux), lux_light_value(handle.inverse().lux))};
}

// Climbs from 0 to the term's peak over its input range. With a range of 1000 to 3000 and a peak
// of 100, an input of 1500 gives 25, where falling() gives 75.
int32_t rising(const awb_cs_term_t& term, int32_t x)
{
    return ramp_at(x, term.input, {0, term.peak});
}

int32_t falling(const awb_cs_term_t& term, int32_t x)
{
    return ramp_at(x, term.input, {term.peak, 0});
}

/// How far the scene's neutral is from the front sensor's, in percent of how far it is from the inverse sensor's.
int32_t distance_ratio(const csast_handle_t& handle)
{
    const auto& [front, inverse] = handle.state.sensors;
    // Only the X coordinates count. With the scene at 100, the front point at 130 and the inverse
    // one at 220, the distances are 30 and 120 and the ratio is 25. A small ratio means that the
    // scene resembles the front sensor's light.
    return awb_div_round(gap(handle.scene_reference, front.point.x) * 100,
                         gap(handle.scene_reference, inverse.point.x));
}

int32_t history_term(const csast_handle_t& handle)
{
    const auto& history = handle.agreed_readings;
    // Until the ring is full the term is a neutral 100. This also ensures that each slot weighed
    // below holds a reading, as the divisor is fixed.
    if (!history.full()) {
        AWB_LOG(handle.log(), "[%d][AWB_CS_DOUBLE_TEMP] not much enqued :%d\n", handle.sensor_index, history.size());
        return 100;
    }
    int32_t sum = 0;
    // The weights have eight entries, so the ring must not hold more than that.
    for (int32_t slot = 0; slot < history.size(); ++slot)
        sum += kHistoryWeights[slot] * history.slots()[slot][AWB_CS_INVERSE].cct;
    // With 5400 in slot 0 and 4000 in the other seven, the sum is 61600 and the average 4400.
    const int32_t average = sum / kHistoryWeightSum;
    const int32_t current = whole(handle.inverse().cct);
    AWB_LOG(handle.log(), "[%d][AWB_CS_DOUBLE_TEMP] enqued and calc [enq_cct_avg:%d] [cur_cct:%d] [cct_diff:%d]\n",
            handle.sensor_index, average, current, gap(average, current));
    return falling(handle.tuning.double_history_term, gap(average, current));
}

int32_t front_light_term(const csast_handle_t& handle)
{
    // One CCT position serves every row of p6. The rows are then blended by the front reading's IR
    // class.
    const TablePosition cct = sorted_position(whole(handle.front().cct), handle.tuning.p6_cct);
    return handle.findings[AWB_CS_FRONT].ir.among_classes.blend(
        [&](int32_t ir_class) { return cct.in(handle.tuning.p6[ir_class]); });
}

std::array<int32_t, 7> double_terms(const csast_handle_t& handle)
{
    const awb_colorsensor_Param& tuning = handle.tuning;
    const Disagreement apart = disagreement_of(handle);
    const auto& r_value = handle.state.r_value;
    // The order is fixed, as csast_cal_double_conf unpacks the terms by position. The CCT term
    // rises with the difference between the sensors, while those for infrared and light value fall
    // with it.
    return {rising(tuning.double_cct_term, apart.cct),
            percent_of(falling(tuning.double_inverse_share_term, r_value[kInverseSet]),
                       rising(tuning.double_scene_share_term, r_value[kSceneSet])),
            falling(tuning.double_distance_term, distance_ratio(handle)),
            falling(tuning.double_ir_term, apart.ir_position),
            falling(tuning.double_lv_term, apart.light_value),
            history_term(handle),
            front_light_term(handle)};
}

awb1_dbg_cs_queued_t remembered(const ColorSensorReading& reading)
{
    // Of these, history_term reads only the CCT. The infrared and lux are carried along for the
    // debug record.
    return {whole(reading.cct), whole(reading.ir_ratio), whole(reading.lux)};
}

} // namespace

void csast_cal_double_conf(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return;
    ColorSensorState& state = handle->state;
    // The descriptor is required because the front reading is sorted into IR classes only when
    // there is one.
    if (handle->double_mode() && handle->is_full_descriptor) {
        state.double_terms = double_terms(*handle);
    } else {
        // Zeros in all terms make the confidence below 0 as well.
        state.double_terms = {};
        AWB_LOG(handle->log(),
                "[%d][AWB_CS_DOUBLE]  double cs param may not enabled :[%d] or ir descriptor not filled:[%d] or "
                "invalid inverse cs input[%d]\n",
                sensor_index, handle->tuning.doublecs, handle->is_full_descriptor,
                static_cast<int>(state.sensors[AWB_CS_INVERSE].support_code));
    }
    const auto [p0, p1, p2, p3, p4, p5, p6] = state.double_terms;
    // Seven percentages at once would overflow 32 bits, so four and three are multiplied
    // separately and each product is brought back to percent. With p0 to p2 at 100, 80 and 50 and
    // the others at 100, the result is 40.
    state.double_confidence =
        percent_of(awb_div_round(p3 * p4 * p5 * p6, 1'000'000), awb_div_round(p0 * p1 * p2, 10000));
    AWB_LOG(handle->log(), "[%d][AWB_CS_DOUBLE]  P0/P1/P2/P3/P4/P5/P6: (%d/%d/%d/%d/%d/%d/%d/)   P: %d\n", sensor_index,
            p0, p1, p2, p3, p4, p5, p6, state.double_confidence);
}

void csast_enqueue_double_temp(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle || !handle->double_mode())
        return;
    const Disagreement apart = disagreement_of(*handle);
    const int32_t r_value = handle->state.r_value[kSceneSet];
    AWB_LOG(handle->log(),
            "[%d][AWB_CS_DOUBLE_TEMP] try enque [cct_diff:%d] [ir_level_diff:%d] [lv_diff:%d] [rval:%d]\n",
            sensor_index, apart.cct, apart.ir_position, apart.light_value, r_value);
    const awb_cs_enqueue_limits_t& limits = handle->tuning.enqueue_limits;
    // A pair is remembered only when all four values are below their limits, and reaching a limit
    // is enough to refuse it: with a CCT limit of 300, a difference of 299 passes and 300 does
    // not. The history thus holds moments when both sensors saw much the same light.
    if (apart.cct >= limits.cct_difference || apart.ir_position >= limits.ir_position_difference ||
        apart.light_value >= limits.lv_difference || r_value >= limits.scene_r_value)
        return;

    handle->agreed_readings.push({remembered(handle->front()), remembered(handle->inverse())});
    AWB_LOG(handle->log(), "[%d][AWB_CS_DOUBLE_TEMP] set idx:%d cct_dir:%d cct_inv:%d\n", sensor_index,
            handle->agreed_readings.size(), whole(handle->front().cct), whole(handle->inverse().cct));
    AWB_LOG(handle->log(), "[%d][AWB_CS_DOUBLE_TEMP] ENQUEUED!\n", sensor_index);
}

} // namespace awb
