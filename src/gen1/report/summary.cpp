/*
 * Appends the state of one estimate to the sensor's log buffer as labelled text. The parts follow
 * a fixed order: estimate, colour sensors, the optional HDR white balance, preference and
 * scheduler. Nothing in the instance is changed, so the values are those that the estimate and the
 * scheduler left behind. Tools that parse the text depend on the labels and on the order of the
 * values.
 */
#include "gen1/report/summary.h"

#include "assists/color_sensor/color_sensor.h"
#include "gen1/state.h"
#include "hdrwb/hdrwb.h"
#include "instance/light_shares.h"
#include "runtime/log_buffer.h"

namespace awb {
namespace {

// The target, output and full gains come from the argument, while the colour temperature and the
// indices come from the instance. The caller must pass gains that belong to the same estimate for
// the line to be consistent.
void add_estimate(const awb_inst_t& inst, const ReformattedGains& gains)
{
    const awb1_light_prob_t& prob = inst.light_prob;
    const face_result_t& face = inst.modules.gen1->modules.face.result;
    const awb_cct_info_t& cct = inst.gains.cct_info;
    summarize_light_row(inst.sensor_index, "FaceAst{GainP:", prob.rows.p_face);
    awb_log_buffer_printf(inst.sensor_index, "SmoothedWeiFaceXY(%d,%d),FinalPredNeutXY(%d,%d),", face.face_xy.x,
                          face.face_xy.y, face.neut_xy.x, face.neut_xy.y);
    awb_log_buffer_printf(inst.sensor_index, "FrmSum:%d,%d,%d,", AWB_RGB(inst.parent_blocks.frame.color));
    // The rows run from the partial probabilities over the map assist's to the final one, so the
    // log shows how the result was reached.
    summarize_light_row(inst.sensor_index, "P0:", prob.rows.p0);
    summarize_light_row(inst.sensor_index, "P1:", prob.rows.p1);
    summarize_light_row(inst.sensor_index, "P2:", prob.rows.p2);
    summarize_light_row(inst.sensor_index, "MA:", prob.ma);
    summarize_light_row(inst.sensor_index, "P:", prob.rows.p);
    awb_log_buffer_printf(
        inst.sensor_index,
        "CoreState:%d,AwbMode:%d,LV:%d,CCT:%d,FIdx:%d,DFidx:%d,Target:%d,%d,%d,Output:%d,%d,%d,Full:%d,%d,%d,",
        inst.scheduler.core_state, inst.host.awb_mode, inst.frame.light_value, cct.cct, cct.F_Idx, cct.DF_Idx,
        AWB_RGB(gains.target), AWB_RGB(gains.awb), AWB_RGB(gains.full_wb));
}

void add_color_sensors(const awb_inst_t& inst)
{
    // A reference to the sensor's state, not a copy, so both sensors and the shared terms below
    // are read from the same place.
    const ColorSensorState& state = csast_get_state(inst.sensor_index);
    // Collects the values of one sensor and hands them to a callback, which supplies its own
    // format text. This keeps the choice of values in one place although the two texts differ.
    const auto add_sensor = [&](int index, auto add) {
        const OneSensorState& sensor_state = state.sensors[index];
        const ColorSensorReading& reading = sensor_state.reading;
        // The order is tied to both formats: six floating-point values, then five integers. A
        // value added or moved here needs the same change in each format, as the pack hides a
        // mismatch from the reader.
        add(reading.ir_ratio, reading.x, reading.y, reading.lux, reading.cct, reading.duv, sensor_state.point.x,
            sensor_state.point.y, sensor_state.gain.r, sensor_state.gain.b, state.r_value[index]);
    };
    add_sensor(0, [&](auto... values) {
        awb_log_buffer_printf(inst.sensor_index,
                              " CSA-IR[0]:%f x[0]:%f,y[0]:%f,lux[0]:%f,cct[0]:%f,duv[0]:%f,MapXr[0]:%d,MapYr[0]:%d,"
                              "GainR[0]:%d,GainB[0]:%d,rval[0]:%d,",
                              values...);
    });
    // Sensor 1 is logged whether or not it delivered anything, so its fields are present in the
    // text in any case.
    add_sensor(1, [&](auto... values) {
        awb_log_buffer_printf(inst.sensor_index,
                              " CSA-IR[1]:%f,x[1]:%f,y[1]:%f,lux[1]:%f,cct[1]:%f,duv[1]:%f,MapXr[1]:%d,MapYr[1]:%d,"
                              "GainR[1]:%d,GainB[1]:%d,rval[1]:%d,",
                              values...);
    });
    summarize_light_row(inst.sensor_index, "CS-P5:", inst.light_prob.p5);
    summarize_light_row(inst.sensor_index, "GainBlendingRatio:", state.sta_gain_ratio);
    summarize_light_row(inst.sensor_index, "GainProb:", state.neutral_gain_prob);
    // The terms are printed from index 1 to match the labels P1 to P6; the element at index 0 is
    // left out.
    const auto& p = state.double_terms;
    awb_log_buffer_printf(inst.sensor_index, "P1BlendRatio:%d,CSDouble-P1:%d,P2:%d,P3:%d,P4:%d,P5:%d,P6:%d,P:%d,",
                          state.p5_ratio, p[1], p[2], p[3], p[4], p[5], p[6], state.double_confidence);
}

void add_preference(const awb_inst_t& inst)
{
    // The point is the one from the last grid lookup. While the grid is off the factor reads as
    // unity, but the point may be from an earlier frame.
    const PreferColorState& prefer = inst.prefer_color;
    awb_log_buffer_printf(inst.sensor_index, "PerfV20 LV:%d,InXrYr:%d,%d,PrefGain:%d,%d,", inst.frame.light_value,
                          prefer.point.x, prefer.point.y, prefer.result.factor.r, prefer.result.factor.b);
}

void add_scheduler(const awb_inst_t& inst)
{
    const SchedulerState& scheduler = inst.scheduler;
    const CacheDetector& cache = scheduler.cache;
    const LatencyDetector& latency = scheduler.latency;
    // The same counters go packed into the debug record, where they stop at 255; here they appear
    // in full.
    awb_log_buffer_printf(inst.sensor_index, "CoreStateMonitor: 0x%x,", scheduler.stages_run);
    awb_log_buffer_printf(inst.sensor_index, "ProcCyle Normal:%d Cache:%d Limited:%d Curr:%d,", scheduler.normal_cycle,
                          cache.cycle, latency.limited_cycle, scheduler.cycle);
    // The text of a disabled detector is missing altogether, so a reader must go by the labels and
    // not by position.
    if (latency.enable)
        awb_log_buffer_printf(inst.sensor_index,
                              "LatencyInfo Hit:%d, IsDetected:%d, OneshotEntryCnt:%d, StartUpFrmCnt:%d, ", latency.hit,
                              latency.detections, scheduler.quickshot_entry_cnt, latency.startup_frames);
    if (cache.enable)
        awb_log_buffer_printf(inst.sensor_index, "CacheInfo Hit:%d, HitFrmCnt:%d, StartUpFrmCnt%d,", cache.hit,
                              cache.hit_frames, cache.startup_frames);
}

} // namespace

void awb1_log_summary(const awb_inst_t& inst, const ReformattedGains& gains)
{
    add_estimate(inst, gains);
    add_color_sensors(inst);
    // The module is optional; without it the summary continues directly with the preference.
    if (inst.modules.hdrwb)
        hdrwb_log_summary(inst);
    add_preference(inst);
    add_scheduler(inst);
}

} // namespace awb
