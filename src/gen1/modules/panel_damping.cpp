#include "gen1/modules/panel_damping.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kFastestSpeed = 100;
constexpr int32_t kMaxLightValue = 180;
constexpr int32_t kMaxSwing = 255;
constexpr int32_t kHistorySize = PanelDetector::kHistorySize;

/// How much the scene looks like a panel, and what follows from that. All in percent.
struct Verdict {
    int32_t scarcity;       ///< P0: of neutral blocks
    int32_t eased_scarcity; ///< ReP0: the same, counting less as the damping level rises
    int32_t probability;    ///< P
    int32_t strength;
    int32_t speed;
};

int32_t percent(int32_t value)
{
    return std::clamp(value, 0, 100);
}

awb_panel_ramp_t percents(awb_panel_ramp_t ramp)
{
    return {percent(ramp.from), percent(ramp.to)};
}

awb_panel_ramp_t rising(awb_panel_ramp_t ramp)
{
    return {ramp.from, std::max(ramp.from, ramp.to)};
}

awb_panel_ramp_t falling(awb_panel_ramp_t ramp)
{
    return {ramp.from, std::min(ramp.from, ramp.to)};
}

awb_paneldamping_Param limited(awb_paneldamping_Param tuning)
{
    tuning.neutral_share = falling(percents(tuning.neutral_share));
    tuning.error_share = percents(tuning.error_share);
    tuning.level = rising(percents(tuning.level));
    tuning.max_light_value = std::clamp(tuning.max_light_value, 0, kMaxLightValue);
    tuning.trigger_swing = std::clamp(tuning.trigger_swing, 0, kMaxSwing);
    tuning.trigger_red_rise = std::max(tuning.trigger_red_rise, 0);
    tuning.sustain_swing = std::clamp(tuning.sustain_swing, 0, kMaxSwing);
    tuning.distance = rising({std::max(tuning.distance.from, 0), tuning.distance.to});
    tuning.strength = percents(tuning.strength);
    tuning.speed = percents(tuning.speed);
    tuning.sat_ratio = percents(tuning.sat_ratio);
    tuning.sat_range = rising(percents(tuning.sat_range));
    return tuning;
}

int32_t along(int32_t x, awb_panel_ramp_t xs, awb_panel_ramp_t ys)
{
    return awb_interp_linear(x, xs.from, xs.to, ys.from, ys.to);
}

/// The ramp of `shares` in percent of `total`.
awb_panel_ramp_t counts(awb_panel_ramp_t shares, int32_t total)
{
    return {awb_div_round(shares.from * total, 100), awb_div_round(shares.to * total, 100)};
}

int32_t mean_luma(const Rgb& sum, int32_t block_count)
{
    const auto share = [](int64_t channel, int64_t per_mille) { return awb_div_round64(channel * per_mille, 1000); };
    const int64_t luma = share(sum.r, 299) + share(sum.g, 587) + share(sum.b, 114);
    return static_cast<int32_t>(awb_div_round64(luma, block_count));
}

/// In percent of a gain of 1.0.
int32_t red_gain_rise(const awb_gain_t& before, const awb_gain_t& now)
{
    if (!has_all_channels(before) || !has_all_channels(now))
        return 0;
    return awb_div_round(static_cast<int32_t>(now.r - before.r) * 100, AWB_GAIN_UNIT);
}

void remember_luma(PanelDetector& detector, int32_t luma)
{
    if (detector.frames == kHistorySize)
        std::shift_left(detector.luma.begin(), detector.luma.end(), 1);
    else
        ++detector.frames;
    detector.luma[detector.frames - 1] = luma;
}

/// Keeps only the newest luma, so that one swing counts once.
void restart_history(PanelDetector& detector)
{
    detector.luma = {detector.luma[detector.frames - 1]};
    detector.frames = 1;
}

void wear_down(PanelDetector& detector)
{
    detector.level = std::max(detector.level - 1, 0);
}

void raise_level(PanelDetector& detector, int32_t swing_threshold)
{
    detector.level = percent(detector.level + percent(detector.swing - swing_threshold));
    restart_history(detector);
}

void update_level(PanelDetector& detector, const awb_paneldamping_Param& tuning, int32_t light_value, int32_t red_rise)
{
    if (detector.frames < 2)
        return wear_down(detector);

    const auto end = detector.luma.begin() + detector.frames;
    const auto brightest = std::max_element(detector.luma.begin(), end);
    const auto darkest = std::min_element(detector.luma.begin(), end);
    detector.swing = *brightest - *darkest;
    const bool triggers = detector.swing > tuning.trigger_swing;

    if (light_value >= tuning.max_light_value) {
        wear_down(detector);
    } else if (detector.level > 0) {
        if (detector.swing > tuning.sustain_swing)
            raise_level(detector, tuning.sustain_swing);
        else
            wear_down(detector);
    } else if (detector.armed) {
        if (detector.frames == kHistorySize)
            detector.armed = false;
        else if (triggers && brightest < darkest)
            raise_level(detector, tuning.trigger_swing);
    } else if (triggers && brightest > darkest && red_rise > tuning.trigger_red_rise) {
        detector.armed = true;
        restart_history(detector);
    }
}

/// The value of `ramp` at `distance`, which a small probability holds down.
int32_t pull(const awb_paneldamping_Param& tuning, awb_panel_ramp_t ramp, int32_t distance, int32_t probability)
{
    const int32_t full = along(distance, tuning.distance, ramp);
    return std::min(awb_div_round(full, ramp.from) * probability, full);
}

Verdict judge(const PanelDamping& panel, const PanelInput& in, int32_t distance)
{
    const awb_paneldamping_Param& tuning = panel.param.tuning;
    const int32_t level = panel.detector.level;
    const int32_t by_neutrals = along(in.neutral_pb_count, counts(tuning.neutral_share, in.pb_count), {0, 100});

    Verdict verdict;
    verdict.scarcity = along(in.error_count, counts(tuning.error_share, panel.info.error_base), {by_neutrals, 0});
    verdict.eased_scarcity = along(level, tuning.level, {verdict.scarcity, 100});
    verdict.probability = percent(awb_div_round(level * verdict.eased_scarcity, 100));
    verdict.strength = pull(tuning, tuning.strength, distance, verdict.probability);
    verdict.speed = pull(tuning, tuning.speed, distance, verdict.probability);
    return verdict;
}

int32_t sat_ratio(const awb_paneldamping_Param& tuning, int32_t distance, int32_t probability)
{
    const bool tuned = tuning.sat_ratio.from != 0 || tuning.sat_ratio.to != 0 || tuning.sat_range.to != 0;
    if (!tuned)
        return 100;
    return along(probability, tuning.sat_range, {100, along(distance, tuning.distance, tuning.sat_ratio)});
}

void log_history(const PanelDamping& panel)
{
    const auto& y = panel.detector.luma;
    AWB_LOG(panel.log, "[pdamp]  Y:%d %d %d %d %d %d %d %d %d %d\n", y[0], y[1], y[2], y[3], y[4], y[5], y[6], y[7],
            y[8], y[9]);
}

void log_run(const PanelDamping& panel, int32_t red_rise, const Verdict& verdict, const PanelOutput& out)
{
    const PanelDetector& detector = panel.detector;
    AWB_LOG(panel.log,
            "[pdamp] LV:%d  FrmWBGain:%d %d %d  PanelFrmCnt:%d  Y Diff:%d Rgain:%d XY:%d  Trigger:%d\n"
            "[pdamp] Panel P0:%d ReP0:%d P1:%d P:%d  Str Gain:%d Speed:%d  ConvergeSpeed:%d  SatRatio:%d\n",
            panel.info.light_value, detector.frame_gain.r, detector.frame_gain.g, detector.frame_gain.b,
            detector.frames, detector.swing, red_rise, out.xy_distance, detector.armed, verdict.scarcity,
            verdict.eased_scarcity, detector.level, verdict.probability, verdict.strength, verdict.speed,
            out.converge_speed, out.sat_ratio);
}

PanelOutput damp(PanelDamping& panel, const PanelInput& in)
{
    const PanelParam& param = panel.param;
    PanelDetector& detector = panel.detector;

    const awb_gain_t frame_gain = awb_gain_div_norm(awb_rgb_to_gain(in.frame_sum), in.stat_cal);
    const int32_t red_rise = red_gain_rise(detector.frame_gain, frame_gain);
    detector.frame_gain = frame_gain;
    remember_luma(detector, mean_luma(in.frame_sum, in.block_count));
    log_history(panel);
    update_level(detector, param.tuning, panel.info.light_value, red_rise);

    const int32_t distance = std::abs(in.frame_xy.x - param.daylight.x) + std::abs(in.frame_xy.y - param.daylight.y);
    const Verdict verdict = judge(panel, in, distance);
    if (verdict.probability == 0 && detector.frames == kHistorySize)
        detector.armed = false;

    const PanelOutput out{
        .gain = awb_interp_gain(verdict.strength, 0, 100, in.target, frame_gain),
        .sat_ratio = sat_ratio(param.tuning, distance, verdict.probability),
        .converge_speed = awb_interp_linear(verdict.speed, 0, 100, param.normal_speed, kFastestSpeed),
        .xy_distance = distance,
    };
    log_run(panel, red_rise, verdict, out);
    return out;
}

pdamp_status_t run(PanelDamping& panel, const PanelInput& in, PanelOutput& out)
{
    if (panel.enable) {
        out = damp(panel, in);
        return PDAMP_OK;
    }
    out = {.gain = out.gain, .sat_ratio = 100, .converge_speed = panel.param.normal_speed, .xy_distance = 0};
    AWB_LOG(panel.log, "[pdamp]Feature disable - LV:%d ConvergeSpeed:%d SatRatio:%d\n", panel.info.light_value,
            out.converge_speed, out.sat_ratio);
    return PDAMP_DISABLED;
}

} // namespace

void pdamp_construct(PanelDamping& panel, const Logger& printers)
{
    panel.log = printers.at(panel.info.log);
}

void pdamp_init(uint32_t sensor_index, PanelDamping& panel)
{
    panel.sensor_index = sensor_index;
    panel.detector = {};
}

void pdamp_uninit(PanelDamping& panel)
{
    pdamp_init(UINT32_MAX, panel);
}

void pdamp_set_param(PanelDamping& panel, const PanelParam& param)
{
    panel.param = param;
    panel.param.tuning = limited(param.tuning);
    pdamp_set_enable(panel, param.tuning.enable);
}

void pdamp_set_info(PanelDamping& panel, const PanelInfo& info)
{
    panel.info = info;
    panel.log.level = info.log;
}

void pdamp_set_enable(PanelDamping& panel, int32_t enable)
{
    panel.enable = enable;
}

void pdamp_notify(const PanelDamping& panel, uint32_t event)
{
    if (event == 0)
        AWB_LOG_ALWAYS(panel.log, "[%d][Panel] Unknown event(%d) \n", panel.sensor_index, event);
}

pdamp_status_t pdamp_ctrl(PanelDamping& panel, uint32_t id, ControlInput in, ControlOutput out)
{
    switch (id) {
    case PDAMP_CTRL_GET_ENABLE:
        if (!kExactly<int32_t>.accepts(out)) {
            AWB_LOG_ALWAYS(panel.log, "[%d]Ctrl(%d) - nullptr or size mismatch(%d)\n", panel.sensor_index, id,
                           out.size);
            return PDAMP_BAD_RECORD;
        }
        out.write(panel.enable);
        return PDAMP_OK;
    case PDAMP_CTRL_RUN:
        if (!kExactly<PanelInput>.accepts(in) || !kExactly<PanelOutput>.accepts(out)) {
            AWB_LOG_ALWAYS(panel.log, "[%d]Ctrl(%d) - nullptr or size mismatch(IN-%d, OUT-%d)\n", panel.sensor_index,
                           id, in.size, out.size);
            return PDAMP_BAD_RECORD;
        }
        return run(panel, in.as<PanelInput>(), out.as<PanelOutput>());
    default:
        return PDAMP_UNKNOWN_CTRL;
    }
}

} // namespace awb
