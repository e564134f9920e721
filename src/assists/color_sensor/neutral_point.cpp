// From a sensor's colour temperature to a neutral point and a gain.
#include <algorithm>

#include "assists/color_sensor/handle.h"
#include "runtime/light_area.h"

namespace awb {
namespace {

// Places each direction's colour temperature on a tuned curve of neutral points, turns the point
// into a gain and copies the outcome into result records. Both mapping functions share the
// interpolation and leave their results in the handle's sensor states and findings. The first
// generation maps the raw temperature; the second smooths it from call to call first. The two
// write_result overloads only read that state, so a mapping has to run before them for the results
// to match the latest reading.
struct CurveNode {
    int32_t cct;
    awb_xy_t point;
};

/// Linear in the reciprocal of the temperature, as the colour of a light is. There is at least one node.
template <typename NodeAt>
awb_xy_t point_on_curve(float cct, int32_t node_count, NodeAt node_at)
{
    // A temperature beyond either end takes the end node's point; nothing is extrapolated.
    if (cct < node_at(0).cct)
        return node_at(0).point;
    if (cct >= node_at(node_count - 1).cct)
        return node_at(node_count - 1).point;
    int32_t next = 1;
    // The two returns above leave only temperatures below the last node, so the search stops there
    // at the latest. It also leaves from.cct <= cct < to.cct, so nodes that share a temperature
    // are stepped over and the division below is not by their zero difference.
    while (node_at(next).cct <= cct)
        ++next;

    const CurveNode from = node_at(next - 1);
    const CurveNode to = node_at(next);
    const auto mired = [](float kelvin) { return 1e6F / kelvin; };
    const auto along = [&](int32_t a, int32_t b) {
        // Between nodes at 4000 K (250 mired) and 5000 K (200 mired), 4500 K is 222.2 mired and
        // lies about 0.56 of the way along, not 0.5.
        return whole((b - a) * (mired(cct) - mired(from.cct)) / (mired(to.cct) - mired(from.cct)) + a);
    };
    return {along(from.point.x, to.point.x), along(from.point.y, to.point.y)};
}

// The weight is out of 1024 and belongs to the old value. With 768, a smoothed 4000 and a reading
// of 5000 give (4000 * 768 + 256 * 5000) / 1024 = 4250. The weight's 64-bit type keeps the
// products from overflowing.
int32_t smooth_cct(int32_t smoothed, float cct, int64_t previous_weight)
{
    // With no earlier value, or a reading that was cleared to 0, the reading is taken as it is. A
    // cleared reading thus restarts the smoothing, and the next good one is not blended with 0.
    if (smoothed < 1 || cct <= 0)
        return whole(cct);
    return static_cast<int32_t>(
        awb_div_round64(smoothed * previous_weight + (1024 - previous_weight) * whole(cct), 1024));
}

} // namespace

void map_readings_v1(csast_handle_t& handle)
{
    const auto& curve = handle.tuning.basic.curve;
    for (int32_t direction = 0; direction < AWB_CS_NUM; ++direction) {
        // A direction that is skipped keeps the point and gain of its last mapping.
        if (!handle.in_use(direction))
            continue;
        OneSensorState& sensor_state = handle.state.sensors[direction];
        sensor_state.point = point_on_curve(sensor_state.reading.cct, AWB_CS_CURVE_NODES, [&](int32_t i) {
            return CurveNode{curve[i].cct[direction], curve[i].point};
        });
        handle.state.light = awb_xy_light_area(sensor_state.point, handle.calib.areas.light);

        // Gain and neutral both come from the offset to the D65 node, so a reading that maps onto
        // that node has an offset of zero.
        const awb_xy_t from_d65 = sensor_state.point - curve[AWB_CS_CURVE_D65].point;
        sensor_state.gain = awb_xy_to_gain(from_d65, handle.calib.rotation);
        handle.findings[direction].neutral = awb_xy_to_rgb(from_d65, 100, handle.calib.rotation);
        AWB_LOG(handle.log(), "[%d][cs_idx:%d][AWB_CS][map_result] neutral Xr/Yr:(%d,%d) gain R/B:(%d,%d)\n",
                handle.sensor_index, direction, sensor_state.point.x, sensor_state.point.y, sensor_state.gain.r,
                sensor_state.gain.b);
    }
}

void cs_awb_v2_map_xryr(csast_handle_t& handle, awb_rotation_t rotation)
{
    for (int32_t direction = 0; direction < AWB_CS_NUM; ++direction) {
        const awb_cs2_sensor_tuning_t& tuning = handle.setup.gen2_tuning.sensors[direction];
        const int32_t node_count = std::min<int32_t>(tuning.node_count, AWB_CS2_CURVE_NODES);
        OneSensorState& sensor_state = handle.state.sensors[direction];
        int32_t& smoothed = handle.findings[direction].smoothed_cct;
        // The smoothed value still follows the raw reading here, so when mapping resumes it blends
        // from the latest reading and not from an old one. Point and gain stay as they were.
        if (!handle.in_use(direction) || tuning.enable == 0 || node_count == 0) {
            smoothed = whole(sensor_state.reading.cct);
            continue;
        }
        smoothed = smooth_cct(smoothed, sensor_state.reading.cct, tuning.smoothing);
        sensor_state.point = point_on_curve(smoothed, node_count, [&](int32_t i) {
            return CurveNode{tuning.cct[i], {tuning.x[i], tuning.y[i]}};
        });
        sensor_state.gain = awb_xy_to_gain(sensor_state.point, rotation);
        AWB_LOG(handle.log(),
                "[%d][cs_idx:%d][cs_awb_v2_map_xryr] cct (%f), smoothed cct (%d), xryr (%d, %d), gain (%d, %d)\n",
                handle.sensor_index, direction, sensor_state.reading.cct, smoothed, sensor_state.point.x,
                sensor_state.point.y, sensor_state.gain.r, sensor_state.gain.b);
    }
}

void write_result(const csast_handle_t& handle, csast_result_v1_t& result)
{
    const int32_t chosen = handle.double_mode() ? AWB_CS_INVERSE : AWB_CS_FRONT;
    result.gain = handle.state.sensors[chosen].gain;
    result.neutral = handle.findings[chosen].neutral;
    for (int32_t direction = 0; direction <= chosen; ++direction) {
        AWB_LOG(handle.log(), "[%d][cs_idx: %d][AWB_CS]   neutral r/g/b: (%d/%d/%d)   cs_gain r/g/b (%d/%d/%d)\n",
                handle.sensor_index, direction, result.neutral.r, result.neutral.g, result.neutral.b, result.gain.r,
                result.gain.g, result.gain.b);
    }
}

void write_result(const csast_handle_t& handle, csast_result_t& result)
{
    // Each direction is written, in use or not, so a point and gain may date from an earlier
    // mapping. A smoothed temperature of 40000 is capped to 32767, as it would not fit the 16-bit
    // field.
    for (int32_t direction = 0; direction < AWB_CS_NUM; ++direction) {
        const OneSensorState& sensor_state = handle.state.sensors[direction];
        result[direction] = {.stable_conf = static_cast<uint16_t>(handle.setup.stability[direction].stable_conf),
                             .ir_ratio = saturate_cast<int16_t>(sensor_state.reading.ir_ratio),
                             .lux = saturate_cast<uint32_t>(sensor_state.reading.lux),
                             .cct = saturate_cast<int16_t>(sensor_state.reading.cct),
                             .smoothed_cct =
                                 static_cast<int16_t>(std::min(handle.findings[direction].smoothed_cct, INT16_MAX)),
                             .duv = static_cast<int16_t>(ten_thousandths(sensor_state.reading.duv)),
                             .point = sensor_state.point,
                             .gain = sensor_state.gain};
    }
}

} // namespace awb
