// Takes one reading of a colour sensor, if it is plausible.
#include <algorithm>
#include <cmath>

#include "assists/color_sensor/handle.h"
#include "instance/state/frame.h"

namespace awb {
namespace {

/// The distance from the black-body locus in the CIE 1960 diagram, by Ohno's approximation.
float duv_of(float x, float y)
{
    // Highest power first, as the loop below multiplies the running sum by the angle before it
    // adds the next coefficient. Reordering them changes the result.
    constexpr double kLocusPolynomial[] = {-0.00616793, 0.0893944, -0.5179722, 1.5317403,
                                           -2.4243787,  1.925865,  -0.471106};
    constexpr double kPoleU = 0.292;
    constexpr double kPoleV = 0.24;

    // For x and y between 0 and 1 this is at least 1, so the divisions below rely on is_plausible
    // having passed. For x 0.3127 and y 0.329 it is about 6.32, which gives a u of 0.198 and a v
    // of 0.312 before the pole is subtracted.
    const float denominator = 12 * y - 2 * x + 3;
    const double u = 4 * x / denominator - kPoleU;
    const double v = 6 * y / denominator - kPoleV;
    const double distance = std::sqrt(u * u + v * v);
    const double angle = std::acos(u / distance);
    double locus_distance = 0;
    for (const double coefficient : kLocusPolynomial)
        locus_distance = locus_distance * angle + coefficient;
    // Positive when the point is farther from the pole than the locus is at the same angle,
    // negative when it is nearer. The example above gives 0.1187 - 0.1155, or about 0.003.
    return static_cast<float>(distance - locus_distance);
}

/// Every test is written so that a NaN fails it.
bool is_plausible(const csast_handle_t& handle, const char* name, const awb_cs_info_t& info)
{
    const std::array channels{info.r, info.g, info.b, info.c, info.w};
    // No channel may be negative and at least one must be above 0, so a reading that is zero in
    // all five channels is refused.
    const bool channels_valid = std::all_of(channels.begin(), channels.end(), [](float c) { return c >= 0; }) &&
                                std::any_of(channels.begin(), channels.end(), [](float c) { return c > 0; });
    const Logger log = handle.log();
    // The tests form a chain, so only the first one that fails is logged.
    if (!(info.cct > 0)) {
        AWB_LOG(log, "[%d][%s][cs_idx:%d] Abnormal CCT value %f  \n", handle.sensor_index, name, info.direction,
                info.cct);
    } else if (!channels_valid) {
        AWB_LOG(log, "[%d][%s][cs_idx:%d] Abnormal Color sensor channel value RGBCW: (%f, %f, %f, %f, %f)\n",
                handle.sensor_index, name, info.direction, info.r, info.g, info.b, info.c, info.w);
    } else if (!(info.x >= 0 && info.x <= 1 && info.y >= 0 && info.y <= 1)) {
        AWB_LOG(log, "[%d][%s][cs_idx:%d] Abnormal cie-x/y value : (%f/%f)\n", handle.sensor_index, name,
                info.direction, info.x, info.y);
    } else if (!(info.ir_ratio >= 0)) {
        AWB_LOG(log, "[%d][%s][cs_idx:%d] Abnormal IR ratio value : (%f)\n", handle.sensor_index, name, info.direction,
                info.ir_ratio);
    } else {
        return true;
    }
    return false;
}

// The front sensor hangs on the basic enable byte in both generations, and only the value 1 turns
// it on. Another direction is governed by its own second-generation enable, or by the
// double-sensor switch in the first generation.
bool tuning_uses(const csast_handle_t& handle, uint32_t direction)
{
    if (direction == AWB_CS_FRONT)
        return handle.tuning.basic.enable == 1;
    return handle.second_generation() ? handle.setup.gen2_tuning.sensors[direction].enable != 0
                                      : handle.tuning.doublecs == 1;
}

void take_reading(csast_handle_t& handle, const awb_cs_info_t& info)
{
    OneSensorState& state = handle.state.sensors[info.direction];
    // A plausible reading is stored even if the tuning does not use it; the support code tells the
    // two cases apart.
    state.support_code =
        tuning_uses(handle, info.direction) ? csast_support_code::kInUse : csast_support_code::kNotEnabled;
    // The values are matched by position with the fields of ColorSensorReading. All are floats, so
    // a swapped pair would still compile.
    state.reading = {info.cct,
                     info.r,
                     info.g,
                     info.b,
                     info.c,
                     info.w,
                     info.ir_ratio,
                     info.x,
                     info.y,
                     info.lux,
                     duv_of(info.x, info.y)};
    // The light value belongs to the handle, not to a direction: the last accepted reading of any
    // sensor sets it, and a refused one leaves it alone.
    handle.lv = info.light_value;
    handle.algo_light_value = info.light_value + kAlgoLightValueOffset;
}

/// The last good reading stays for as long as there is confidence left in it.
void refuse_reading(csast_handle_t& handle, uint32_t direction)
{
    OneSensorState& state = handle.state.sensors[direction];
    state.support_code = csast_support_code::kAbnormal;
    // This sees the confidence left by the previous call, since update_stability runs afterwards.
    // The refusal that brings the confidence to 0 therefore still keeps the reading, and the next
    // refusal clears it.
    if (handle.setup.stability[direction].stable_conf == 0)
        state.reading = {};
}

void update_stability(csast_handle_t& handle, int32_t direction)
{
    const awb_bounds_t counts = handle.setup.gen2_tuning.sensors[direction].stable_count;
    const bool good = handle.in_use(direction);
    Stability& stability = handle.setup.stability[direction];
    if (smooths(handle.setup.speed_mode)) {
        // Each call moves the count by one step within 0 and counts.high. With counts of 2 and 10,
        // a count of 6 gives a confidence of 50.
        stability.count = awb_clamp(stability.count + (good ? 1 : -1), 0, counts.high);
        stability.stable_conf = ramp_at(stability.count, counts, {0, 100});
    } else {
        // Without smoothing the confidence jumps to either end at once. The count is set to its
        // top even for a bad reading, so a later change to smoothing starts counting from there.
        stability = {counts.high, good ? 100 : 0};
    }
}

void log_kept_reading(const csast_handle_t& handle, const char* name, int32_t direction)
{
    // These are the values held in the state, which after a refusal differ from the incoming ones
    // logged by csast_set_info.
    const ColorSensorReading& kept = handle.reading(direction);
    AWB_LOG(handle.log(),
            "[%d][%s][cs_idx:%d] color sensor info into alg, sup_code(%d) stable_conf(%d) R(%f) G(%f) B(%f) C(%f) "
            "W(%f) x(%f) y(%f) IR(%f) IR_scaled(%f) lux(%f) cct(%f) lv:%d\n",
            handle.sensor_index, name, direction, static_cast<int>(handle.state.sensors[direction].support_code),
            handle.setup.stability[direction].stable_conf, kept.r, kept.g, kept.b, kept.c, kept.w, kept.x, kept.y,
            kept.ir_ratio, direction == AWB_CS_FRONT ? handle.scaled_ir_ratio : 0, kept.lux, kept.cct, handle.lv);
}

} // namespace

AssistResult csast_set_info(csast_handle_t& handle, const awb_cs_info_t& info)
{
    AWB_LOG(handle.log(),
            "[AWB_CS][%d] color sensor info from mgr, R(%f) G(%f) B(%f) C(%f) W(%f) x(%f) y(%f) IR(%f) lux(%f) cct(%f) "
            "lv(%d) dir(%d)\n",
            handle.sensor_index, info.r, info.g, info.b, info.c, info.w, info.x, info.y, info.ir_ratio, info.lux,
            info.cct, info.light_value, info.direction);
    // The direction indexes the per-sensor arrays in all the steps below, so it has to be checked
    // first.
    if (info.direction >= AWB_CS_NUM) {
        AWB_LOG(handle.log(), "[%d][%s][cs_idx:%d] Abnormal direction!\n", handle.sensor_index, __func__,
                info.direction);
        return AssistResult::kBadArgument;
    }
    if (is_plausible(handle, __func__, info))
        take_reading(handle, info);
    else
        refuse_reading(handle, info.direction);
    // Has to follow the branch above: refuse_reading needs the old confidence, and the count
    // should reflect the reading just judged.
    update_stability(handle, info.direction);
    log_kept_reading(handle, __func__, info.direction);
    // An implausible reading is not an error to the caller; only a bad direction is.
    return AssistResult::kOk;
}

} // namespace awb
