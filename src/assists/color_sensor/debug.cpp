// The colour-sensor assist's parts of both generations' debug records.
#include <algorithm>

#include "assists/color_sensor/handle.h"

namespace awb {
namespace {

// Copies the assist's state into the debug records of both generations without changing the
// handle. The first generation's record covers the whole assist and is filled in three parts: the
// front sensor, the lights and the double mode. The second generation's record covers one
// direction, so its function is called once per sensor. Both share write_reading, which turns the
// floating-point reading into integers.
awb_dbg_halves_t packed(awb_xy_t point)
{
    // The bias lets negative coordinates fit an unsigned half: -1200 is stored as 3800, and a
    // reader has to take 5000 off again. Coordinates from -5000 to 60535 survive the cast.
    constexpr int32_t kBias = 5000;
    return {static_cast<uint16_t>(point.x + kBias), static_cast<uint16_t>(point.y + kBias)};
}

/// Both records hold a reading under the same names.
template <typename Record>
void write_reading(const ColorSensorReading& reading, Record& record)
{
    record.r = whole(reading.r);
    record.g = whole(reading.g);
    record.b = whole(reading.b);
    record.c = whole(reading.c);
    record.w = whole(reading.w);
    record.ir_ratio = whole(reading.ir_ratio);
    record.lux = whole(reading.lux);
    record.cct = whole(reading.cct);
    // DUV, x and y are small fractions that whole numbers would lose, so they go in as
    // ten-thousandths: an x of 0.3127 becomes 3127.
    record.duv = ten_thousandths(reading.duv);
    record.x = ten_thousandths(reading.x);
    record.y = ten_thousandths(reading.y);
}

void write_front(const csast_handle_t& handle, awb1_dbg_color_sensor_t& record)
{
    const OneSensorState& front = handle.state.sensors[AWB_CS_FRONT];
    write_reading(front.reading, record.front);
    record.front_r_value = handle.state.r_value[kFrontSet];
    record.front_point = front.point;
    record.front_gain = {front.gain.r, front.gain.b};
    record.p0 = handle.terms.p0;
    record.p1 = handle.terms.p1;
    record.p2 = handle.terms.p2;
    record.confidence = handle.state.confidence;
}

void write_lights(const csast_handle_t& handle, awb1_dbg_color_sensor_t& record)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // The points are filled by calc_sta_gain and p5 by csast_cal_p5_prob, so the record shows
        // what those calls last left for the light.
        record.lights[light] = {packed(handle.light_points[light].weighted), packed(handle.light_points[light].camera)};
        record.sta_gain_ratio[light] = handle.state.sta_gain_ratio[light];
        record.p5[light] = handle.p5[light];
        record.neutral_gain_prob[light] = handle.state.neutral_gain_prob[light];
    }
    record.p5_ratio = handle.state.p5_ratio;
}

// Runs whether or not double mode is on. When it is off, csast_cal_double_conf leaves the terms
// and the confidence at 0.
void write_double_mode(const csast_handle_t& handle, awb1_dbg_color_sensor_t& record)
{
    const ColorSensorState& state = handle.state;
    write_reading(handle.inverse(), record.inverse);
    record.scene_r_value = state.r_value[kSceneSet];
    record.inverse_r_value = state.r_value[kInverseSet];
    record.inverse_point = state.sensors[AWB_CS_INVERSE].point;
    record.inverse_neutral_r = handle.findings[AWB_CS_INVERSE].neutral.r;
    record.inverse_neutral_b = handle.findings[AWB_CS_INVERSE].neutral.b;
    // Copies all seven terms, so the record's array must have room for that many.
    std::copy(state.double_terms.begin(), state.double_terms.end(), record.double_terms);
    record.double_confidence = state.double_confidence;
    // An empty ring has no pair to show, and the two queued fields are then not written.
    if (!handle.agreed_readings.empty()) {
        record.queued_front = handle.agreed_readings.at_age(0)[AWB_CS_FRONT];
        record.queued_inverse = handle.agreed_readings.at_age(0)[AWB_CS_INVERSE];
    }
}

} // namespace

void write_debug_info(const csast_handle_t& handle, awb1_dbg_color_sensor_t& record)
{
    // The enable byte goes in sign-extended, so a byte of 0x80 reads -128.
    record.flags = int32_t{static_cast<int8_t>(handle.state.enable)} | handle.tuning.doublecs << 1;
    write_front(handle, record);
    write_lights(handle, record);
    write_double_mode(handle, record);
}

void write_debug_info(const csast_handle_t& handle, int32_t direction, awb2_dbg_color_sensor_t& record)
{
    const OneSensorState& sensor_state = handle.state.sensors[direction];
    write_reading(sensor_state.reading, record);
    record.neutral_x = sensor_state.point.x;
    record.neutral_y = sensor_state.point.y;
    record.gain_r = sensor_state.gain.r;
    record.gain_b = sensor_state.gain.b;
    // This comes from the setup rather than the state, because stability is kept beyond
    // csast_init.
    record.stable_conf = handle.setup.stability[direction].stable_conf;
}

} // namespace awb
