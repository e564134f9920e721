// How far the first generation can trust a reading: by its infrared, by how near it is to a real light, and by whether
// the sensor sees the same brightness as the camera.
#include <algorithm>

#include "assists/color_sensor/handle.h"

namespace awb {
namespace {

// Rates the front sensor's reading as three percentages, multiplies them into the confidence kept
// in the state, and then rates the inverse reading by itself. rate_readings sets the order:
// read_ir_description comes first, because it settles whether the infrared is described by classes
// or by a scaling factor and leaves the class or the scaled ratio in the handle for the later
// steps. The infrared and colour terms can come back empty, and the pass then ends with the front
// sensor out of use, before brightness, confidence and the inverse reading are worked out. The
// brightness term gives a number in either mode.
constexpr float kMaxScaledIrRatio = 90;

/// The first row of the p1 table, in 1/10000.
constexpr int32_t kLowestDuv = -50;

/// The first entry of the p2 table of the descriptor mode.
constexpr int32_t kLowestLvDifference = -40;

// Gives both a pair of class entries to blend between and a single position from 0 to 100. At or
// beyond the outer thresholds the pair names one class twice, so a blend has just that class to
// draw on. With thresholds 100, 200 and 400, a ratio of 300 lies between classes 1 and 2 at
// position 75.
IrClass classify_ir(const ColorSensorReading& reading, const awb_cs_ir_descriptor_t& descriptor)
{
    const auto [low, middle, high] = descriptor;
    const int32_t ir = whole(reading.ir_ratio);
    if (ir <= low)
        return {{ir, {0, 0}, {low, low}}, 0};
    if (ir <= middle)
        return {{ir, {0, 1}, {low, middle}}, awb_interp_linear(ir, low, middle, 0, 50)};
    if (ir <= high)
        return {{ir, {1, 2}, {middle, high}}, awb_interp_linear(ir, middle, high, 50, 100)};
    return {{ir, {2, 2}, {high, high}}, 100};
}

/// Here an IR ratio that equals a threshold goes with the classes above it, and in `ir` with those below.
int32_t csast_cct_duv_conf(const ColorSensorReading& reading, const awb_cs_cct_duv_table_t& table,
                           const awb_cs_ir_descriptor_t& descriptor, TablePosition ir)
{
    // `ir` is a copy, so choosing other entries here leaves the finding in the handle as
    // classify_ir made it. The x and the bounds are kept from there.
    ir.entries = ir.x < descriptor.low      ? Bracket{0, 0}
                 : ir.x < descriptor.middle ? Bracket{0, 1}
                 : ir.x < descriptor.high   ? Bracket{1, 2}
                                            : Bracket{2, 2};
    const TablePosition cct = sorted_position(whole(reading.cct), table.cct);
    return ir.blend([&](int32_t ir_class) {
        const awb_cs_duv_band_t& band = table.bands[ir_class];
        // The band itself moves with the CCT: its centre, inner and outer widths are each
        // interpolated at the reading's CCT before the distance is judged. With an inner width of
        // 20 and an outer one of 60, a distance of 30 gives 75.
        const int32_t distance = gap(ten_thousandths(reading.duv), cct.in(band.center));
        return awb_interp_linear(distance, cct.in(band.inner), cct.in(band.outer), 100, 0);
    });
}

int32_t csast_digger_weight(const csast_handle_t& handle, const awb_cs_digger_window_t& window)
{
    // A window left open in all four ranges takes nothing away: its weight of 0 makes a factor of
    // 100 in final_digger_weight.
    if (is_open(window.cct) && is_open(window.duv) && is_open(window.ir_ratio) && is_open(window.lv))
        return 0;
    const ColorSensorReading& reading = handle.front();
    // Four percentages multiply to at most 100'000'000, which still fits 32 bits, and the division
    // brings that back to 100. Memberships of 100, 100, 50 and 100 give 50.
    return awb_div_round(membership(window.cct, whole(reading.cct)) *
                             membership(window.duv, ten_thousandths(reading.duv)) *
                             membership(window.ir_ratio, whole(reading.ir_ratio)) * membership(window.lv, handle.lv),
                         1'000'000);
}

/// The product of four percentages, in percent. Any more would not fit 32 bits.
template <typename Factor>
int32_t product_of_four(Factor factor)
{
    return awb_div_round(factor(0) * factor(1) * factor(2) * factor(3), 1'000'000);
}

/// What the 16 digger windows leave of the confidence.
int32_t final_digger_weight(const csast_handle_t& handle)
{
    // The windows are multiplied in four groups of four, and each group is rounded back to a
    // percentage before it enters the outer product. Group 2 with i 3 is window 11. One window of
    // weight 30 among fifteen of weight 0 leaves 70.
    return product_of_four([&](int32_t group) {
        return product_of_four(
            [&](int32_t i) { return 100 - csast_digger_weight(handle, handle.tuning.digger_windows[4 * group + i]); });
    });
}

// The scaler is printed as a plain 0 because both callers come here only when the factor is 0.
void log_missing_ir_description(const csast_handle_t& handle)
{
    const auto [low, middle, high] = handle.tuning.front_ir;
    AWB_LOG(handle.log(), "[AWB_CS] IR descriptor not filled! please fill it. \n");
    AWB_LOG(handle.log(), "[AWB_CS] IR descriptor: [%d %d %d]  IR scaler:[%d]\n", low, middle, high, 0);
}

void read_ir_description(csast_handle_t& handle)
{
    const int32_t factor = handle.tuning.basic.cs_ir_scaling_factor;
    AWB_LOG(handle.log(), "[AWB_CS] ph->nvram.cs_ir_scaling_factor %d\n", factor);
    const float ir_ratio = handle.front().ir_ratio;
    // A factor of 0 means no scaling and must not reach the division. With a factor of 10, a ratio
    // of 450 becomes 45, while 2000 would become 200 and is held at 90.
    handle.scaled_ir_ratio = std::min(factor == 0 ? ir_ratio : ir_ratio / factor, kMaxScaledIrRatio);

    const auto [low, middle, high] = handle.tuning.front_ir;
    // A single threshold of 0 is enough for the descriptor to count as not filled.
    if (low != 0 && middle != 0 && high != 0) {
        handle.is_full_descriptor = true;
        handle.scaled_ir_ratio = 0;
        AWB_LOG(handle.log(), " [%d][AWB_CS]  Use IR descriptor: L/M/H = %d/%d/%d \n", handle.sensor_index, low, middle,
                high);
    }
    // The flag is tested rather than the thresholds just read, since it may have been raised by an
    // earlier pass.
    if (handle.is_full_descriptor)
        handle.findings[AWB_CS_FRONT].ir = classify_ir(handle.front(), handle.tuning.front_ir);
    else if (factor == 0)
        log_missing_ir_description(handle); // and once more where the infrared is rated
}

/// The p1 table goes by the CCT entries that p0 has found, and by the first where p0 had no table.
Bracket cct_entries(const csast_handle_t& handle)
{
    return handle.is_full_descriptor ? Bracket{0, 0}
                                     : awb_bracket_sorted(whole(handle.front().cct), handle.tuning.basic.p0_cct);
}

/// Nothing when the tuning does not describe the sensor's infrared.
std::optional<int32_t> rate_infrared(const csast_handle_t& handle)
{
    const awb_cs_basic_tuning_t& tuning = handle.tuning.basic;
    // With a descriptor this term stays neutral at 100, so the product is left to the colour and
    // brightness terms.
    if (handle.is_full_descriptor)
        return 100;
    if (tuning.cs_ir_scaling_factor == 0) {
        log_missing_ir_description(handle);
        return std::nullopt;
    }
    const TablePosition cct = position_between(whole(handle.front().cct), cct_entries(handle), tuning.p0_cct);
    return handle.scaled_ir_position().blend([&](int32_t level) { return cct.in(tuning.p0[level]); });
}

int32_t rate_color_by_ir_class(const csast_handle_t& handle)
{
    const int32_t confidence = csast_cct_duv_conf(handle.front(), handle.tuning.front_cct_duv, handle.tuning.front_ir,
                                                  handle.findings[AWB_CS_FRONT].ir.among_classes);
    AWB_LOG(handle.log(), "[%d][[cs_idx:%d]][AWB_CS]  cct-duv conf:%d \n", handle.sensor_index, AWB_CS_FRONT,
            confidence);
    const int32_t kept = final_digger_weight(handle);
    // The windows scale the table's confidence down: 80 with 70 kept gives 56.
    const int32_t p1 = percent_of(confidence, kept);
    AWB_LOG(handle.log(), "[%d][AWB_CS] final_digger_weight: %d P1-conf:%d \n", handle.sensor_index, kept, p1);
    return p1;
}

/// Nothing when the tuning has neither form of the table.
std::optional<int32_t> rate_color(const csast_handle_t& handle)
{
    const awb_cs_basic_tuning_t& tuning = handle.tuning.basic;
    AWB_LOG(handle.log(), "[AWB_CS] ph->is_full_descriptor. %d  ph->nvram.p1_lut_mod:%d\n", handle.is_full_descriptor,
            handle.tuning.p1_lut_mod);
    // The class table needs both the descriptor and its mode. A descriptor without the mode goes
    // on to the basic table, which in turn needs a scaling factor.
    if (handle.is_full_descriptor && handle.tuning.p1_lut_mod == 1)
        return rate_color_by_ir_class(handle);
    if (tuning.cs_ir_scaling_factor == 0) {
        const auto [low, middle, high] = handle.tuning.front_ir;
        AWB_LOG(handle.log(),
                "[AWB_CS] IR descriptor not filled or p1_ver2_mode not enabled! please correct these params. \n");
        AWB_LOG(handle.log(), "[AWB_CS] IR descriptor: [%d %d %d]  IR scaler:[%d] p1_ver2_mode:[%d]\n", low, middle,
                high, 0, handle.tuning.p1_lut_mod);
        return std::nullopt;
    }
    // The entries were searched in p0_cct, but the place between them is measured in p1_cct, so
    // the two lists must keep matching entries.
    const TablePosition cct = position_between(whole(handle.front().cct), cct_entries(handle), tuning.p1_cct);
    // Taking off the lowest DUV makes the position count from the first row: a DUV of -0.0020 is
    // -20 and enters as 30.
    const TablePosition duv = uniform_position(ten_thousandths(handle.front().duv) - kLowestDuv, AWB_CS_DUV_LEVELS);
    return duv.blend([&](int32_t level) { return cct.in(tuning.p1[level]); });
}

int32_t rate_brightness(const csast_handle_t& handle)
{
    const float lux = handle.front().lux;
    if (handle.is_full_descriptor) {
        // The descriptor mode compares like with like by turning the lux into a light value first.
        // A scene at 80 against a sensor at 95 differs by -15, which enters the table as 25.
        const int32_t difference = handle.lv - lux_light_value(lux);
        return awb_interp_uniform_table(difference - kLowestLvDifference, handle.tuning.p2_by_lv_difference,
                                        kTableStep);
    }
    // Without a descriptor there is one lux curve per light-value level, and the confidences of
    // the neighbouring curves are blended.
    return uniform_position(handle.lv, AWB_LV_CURVE_POINTS).blend([&](int32_t level) {
        const awb_cs_lux_curve_t& curve = handle.tuning.basic.p2[level];
        return awb_interp_sorted_table(whole(lux), curve.lux, curve.confidence);
    });
}

void rate_inverse_reading(csast_handle_t& handle)
{
    // Cleared first, so that a sensor out of use does not keep the confidence of an earlier pass.
    handle.inverse_confidence = 0;
    if (!handle.in_use(AWB_CS_INVERSE))
        return;
    const awb_colorsensor_Param& tuning = handle.tuning;
    IrClass& ir = handle.findings[AWB_CS_INVERSE].ir;
    ir = classify_ir(handle.inverse(), tuning.inverse_ir);
    handle.inverse_confidence =
        csast_cct_duv_conf(handle.inverse(), tuning.inverse_cct_duv, tuning.inverse_ir, ir.among_classes);
    AWB_LOG(handle.log(), "[%d][AWB_CS]  inverse cct-duv conf:%d \n", handle.sensor_index, handle.inverse_confidence);
}

/// A term that the tuning cannot give puts the reading out of use.
bool take_term(csast_handle_t& handle, int32_t& term, std::optional<int32_t> value)
{
    // Written in both cases, so a missing term reads 0 in the handle rather than its earlier
    // value.
    term = value.value_or(0);
    if (!value)
        handle.state.sensors[AWB_CS_FRONT].support_code = csast_support_code::kNotEnabled;
    return value.has_value();
}

} // namespace

AssistResult rate_readings(csast_handle_t& handle)
{
    // These are references into the handle, and the debug record later reads the terms from there.
    auto& [p0, p1, p2] = handle.terms;
    read_ir_description(handle);
    // The order matters: when the infrared term is missing, the colour term is not tried.
    if (!take_term(handle, p0, rate_infrared(handle)) || !take_term(handle, p1, rate_color(handle)))
        return AssistResult::kNoIrDescription;
    p2 = rate_brightness(handle);
    // Three percentages multiply to at most 1'000'000, and the division makes that 100 again.
    // Terms of 100, 80 and 50 give 40.
    handle.state.confidence = awb_div_round(p0 * p1 * p2, 10000);
    AWB_LOG(handle.log(), "[%d][AWB_CS]  conf p0:%d,   p1:%d,   p2:%d   P:%d\n", handle.sensor_index, p0, p1, p2,
            handle.state.confidence);
    rate_inverse_reading(handle);
    return AssistResult::kOk;
}

} // namespace awb
