/*
 * Copies the results of an estimate into the instance's debug blocks and publishes some of them as
 * numbered values. The full backup writes the header, frame record, extra colours, module parts
 * and block planes, so it must follow an estimate whose gains have been reformatted. The scheduler
 * record has its own entry point, which can run without a new estimate. Both write to
 * inst.debug.info, which is why they rely on the caller's lock.
 */
#include "gen1/report/debug_backup.h"

#include <algorithm>
#include <bit>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "assists/sun/sun_assist.h"
#include "core/frame/debug_header.h"
#include "debug/debug_control.h"
#include "face/face.h"
#include "gen1/modules/face_glue.h"
#include "gen1/report/extra_color_record.h"
#include "gen1/state.h"
#include "hdrwb/hdrwb.h"
#include "runtime/groundkit/version.h"

namespace awb {
namespace {

// Joins three independent switches of the sensor into one word; a switch that is off contributes
// 0.
uint32_t assist_flags(uint32_t sensor_index)
{
    return (sa_is_enabled(sensor_index) ? AWB1_DBG_SUN_ASSIST_ENABLED : 0) |
           (moonast_is_supported(sensor_index) ? AWB1_DBG_MAP_ASSIST_SUPPORTED : 0) |
           (awb1_face_get_aifa_enable(sensor_index) ? AWB1_DBG_AIFA_ENABLED : 0);
}

void write_sources(const awb_inst_t& inst, awb1_dbg_frame_t& record)
{
    // These are the numbers of the inputs in use, so the record can be matched to the statistics
    // and requests behind the estimate.
    const InputNumbers& numbers = inst.frame.numbers_in_use;
    record.utility_revision = GroundKit_GetModuleVersion();
    record.database_date = database_date(inst);
    record.assist_flags = assist_flags(inst.sensor_index);
    record.stat_kind = inst.frame.stat_kind;
    record.stat_number_aifa = numbers.stt_aifa;
    record.stat_number_fd_map = numbers.stt_fdmap;
    record.request_number_aisa = numbers.req_aisa;
    record.request_number_aima = numbers.req_aima;
    record.request_number_aifa = numbers.req_aifa;
    record.request_number_fd = numbers.req_fd;
    record.otpvalue = inst.tuning.otpvalue;
    record.d65_gain = inst.tuning.d65gain.gain;
    // The destination must hold at least AWB_LIGHT_NUM points, one per light in the order of the
    // light index.
    std::copy_n(inst.tuning.calibrate.xy, AWB_LIGHT_NUM, record.calibration_xy);
    record.rotation = inst.rotation();
}

void write_gains(const awb_inst_t& inst, awb1_dbg_frame_t& record)
{
    const Gains& gains = inst.gains;
    // These three come from the reformatted gains, so they must be refreshed before the backup, or
    // the record shows the previous estimate.
    record.output_gain = gains.reformatted.awb;
    record.target_gain = gains.reformatted.target;
    record.full_wb_gain = gains.reformatted.full_wb;
    std::copy(gains.output.begin(), gains.output.end(), record.smoothed_gain);
    record.sim_target_gain = inst.host.sim_target_gain;
    record.f_idx = gains.cct_info.F_Idx;
    record.df_idx = gains.cct_info.DF_Idx;
    record.full_wb_cct = gains.full_wb_cct;
    record.stable = gains.stable;

    // The panel's values are copied as the module last left them; nothing here checks whether it
    // ran in this frame.
    const PanelOutput& panel = inst.modules.gen1->modules.panel_output;
    record.panel_sat_ratio = panel.sat_ratio;
    record.panel_converge_speed = panel.converge_speed;
    record.panel_xy_distance = panel.xy_distance;
}

// Gathers what is known about a light from four places under one index: its statistics, the
// probability rows, the assists' rows and its predicted gain. The index must mean the same light
// in all of them.
void write_lights(const awb_inst_t& inst, awb1_dbg_frame_t& record)
{
    const FrameSums& frame = inst.parent_blocks.frame;
    const awb1_light_prob_t& prob = inst.light_prob;
    record.frame_sum[0] = frame.color.r;
    record.frame_sum[1] = frame.color.g;
    record.frame_sum[2] = frame.color.b;
    record.error_blocks = frame.error_count;
    record.neutral_pb_count = prob.total;
    record.reliable_pb_count = inst.light_stats.thresholds.reliable;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const LightStat& stat = inst.light_stats.lights[light];
        // The whole entry is assigned, so a member that is not named here is reset and keeps
        // nothing from an earlier estimate.
        record.lights[light] = {.pb_count = stat.pb_count,
                                .xy = stat.xy,
                                .p0 = prob.rows.p0[light],
                                .p1 = prob.rows.p1[light],
                                .p2 = prob.rows.p2[light],
                                .map_assist_p = prob.ma[light],
                                .color_sensor_p = prob.p5[light],
                                .p = prob.rows.p[light],
                                .gain = inst.modules.gen1->predictions[light].awb_gain};
    }
}

// Lets the other modules fill in their own parts. The destinations lie inside inst.debug, so there
// is no copy step afterwards and the instance must outlive the calls.
void ask_modules(awb_inst_t& inst)
{
    const uint32_t sensor_index = inst.sensor_index;
    awb1_dbg_body_t& body = inst.debug.info.gen1;
    // The map assist receives a copy of the final probabilities as an array, so it cannot alter
    // the originals.
    ma_cal_dbginfo(sensor_index, body.map_assist, std::to_array(inst.light_prob.rows.p));
    // The sun assist is given both debug blocks with their sizes, while the other modules get one
    // destination each.
    awb1_dbg_bufs_t buffers{&inst.debug.info, sizeof inst.debug.info, &inst.debug.data, sizeof inst.debug.data};
    sa_ctrl(sensor_index, SA_CTRL_GET_DBG_INFO, {}, output_of(buffers));
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_BACKUP_DBG_INFO_V1, {}, output_of(inst.debug.info));
    csast_ctrl(sensor_index, CSAST_CTRL_GET_DBG_INFO, {}, output_of(body.color_sensor));
    face_ctrl(sensor_index, FACE_CTRL_BACKUP_DBG_INFO, {}, output_of(body.face));
}

// Fills one plane per quantity for either grid type, so the two layouts share this loop.
template <typename Planes>
void write_planes(const awb_inst_t& inst, Planes& planes)
{
    // Clearing first leaves zeros behind the last block, so a smaller grid shows nothing of a
    // larger earlier one.
    planes = {};
    size_t index = 0;
    // The index advances by one per visited block and not by a fixed row length. A reader
    // therefore needs the grid's dimensions to find a block again.
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        const awb_pb_stat_t& block = inst.parent_blocks.grid[y][x];
        const Rgb& sum = inst.modules.gen1->block_sums[y][x];
        // The planes hold means, not sums: a sum of 1000 over 8 counts is stored as 125.
        planes.r[index] = awb_div_round(sum.r, block.count);
        planes.g[index] = awb_div_round(sum.g, block.count);
        planes.b[index] = awb_div_round(sum.b, block.count);
        planes.light[index] = static_cast<uint8_t>(block.light);
        // The count plane exists in the small layout alone, so the test must be made at compile
        // time for the large one to build.
        if constexpr (std::is_same_v<Planes, awb1_dbg_small_grid_t>)
            planes.count[index] = static_cast<uint8_t>(block.count);
        ++index;
    });
}

void write_parent_blocks(awb_inst_t& inst)
{
    // Guarantees at compile time that the largest possible grid fits the large planes, as the loop
    // in write_planes has no bounds check.
    static_assert(AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y <= AWB_DBG_LARGE_GRID_PB_NUM);
    awb1_dbg_blocks_t& blocks = inst.debug.data.gen1;
    const awb_pb_config_t grid = inst.window.grid();
    // Both dimensions must fit. A grid with one column too many goes to the large planes even if
    // its total number of blocks is small.
    if (grid.num_x <= AWB_DBG_SMALL_GRID_COLUMNS && grid.num_y <= AWB_DBG_SMALL_GRID_ROWS)
        write_planes(inst, blocks.small_grid);
    else
        write_planes(inst, blocks.large_grid);
    blocks.light_areas = inst.tuning.awbarea;
}

void publish_values(const awb_inst_t& inst)
{
    // Numbers a row consecutively from its first identifier, so the identifiers of a row must be
    // contiguous and in the row's order. The lambda has its own copy of first, so counting it up
    // does not affect the caller.
    const auto publish = [&](int32_t first, std::span<const int32_t> values) {
        for (const int32_t value : values)
            awb_debug_control_set_value(inst.sensor_index, first++, value);
    };
    const awb_light_prob_t& rows = inst.light_prob.rows;
    // The cast requires the gain to be exactly three 32-bit values; adding a member to it stops
    // the build here.
    publish(AWB_DEBUG_AWB_GAIN_R, std::bit_cast<std::array<int32_t, 3>>(inst.gains.reformatted.awb));
    publish(AWB_DEBUG_LIGHT_PROB, rows.p);
    publish(AWB_DEBUG_LIGHT_PROB0, rows.p0);
    publish(AWB_DEBUG_LIGHT_PROB1, rows.p1);
    publish(AWB_DEBUG_LIGHT_PROB2, rows.p2);
    awb_debug_control_set_value(inst.sensor_index, AWB_DEBUG_GAIN_OPTION, inst.debug.gain_option);
}

/// The last value lands in the lowest byte. Each stops at 255.
template <typename... Values>
uint32_t pack_bytes(Values... values)
{
    // Each step moves the word up by a byte and adds the next value. The values 1, 2 and 300 give
    // 0x0102FF, and a negative value becomes 0. A word has room for four values; a fifth would
    // push the first one out.
    uint32_t word = 0;
    ((word = word << 8 | std::clamp<int64_t>(values, 0, UINT8_MAX)), ...);
    return word;
}

// Green takes the upper sixteen bits and is not limited to 255, red the next byte and blue the
// lowest. Green 5, red 2 and blue 3 give 0x00050203.
uint32_t pack_change(const SceneChange& change)
{
    return static_cast<uint32_t>(change.green) << 16 | pack_bytes(change.red, change.blue);
}

} // namespace

void backup_dbg_info(awb_inst_t& inst)
{
    const Tuning& tuning = inst.tuning;
    const awb_tuned_rotation_t& rotation = tuning.calibrate.rotation;
    AWB_LOG(inst.log, "[%d][%s] TP - Index(%d) Date(%d) D65(%d, %d) Angle(%d, %d, %d) \n", inst.sensor_index, __func__,
            inst.tuning_source.awb_ParamID, tuning.info.date, tuning.d65gain.gain.r, tuning.d65gain.gain.b,
            rotation.angle, rotation.cos, rotation.sin);

    awb_dbg_info_t& info = inst.debug.info;
    write_debug_header(inst);
    // Set after write_debug_header, so these two fields keep the values given here whatever that
    // call writes to the header.
    info.header.estimate_gain = inst.gains.target_no_pref;
    info.header.temporal_gain = inst.modules.gen1->temporal_gain;
    write_sources(inst, info.gen1.frame);
    write_gains(inst, info.gen1.frame);
    write_lights(inst, info.gen1.frame);
    info.gen1.extra_colors = record_extra_colors(inst.modules.gen1->extra_colors, inst.rotation());
    // The modules come after the records above, so the information block that they receive already
    // holds this estimate's values.
    ask_modules(inst);
    write_debug_grid(inst);
    write_parent_blocks(inst);
    publish_values(inst);
}

void backup_dbg_frm_info(awb_inst_t& inst)
{
    const SchedulerState& scheduler = inst.scheduler;
    const CacheDetector& cache = scheduler.cache;
    const LatencyDetector& latency = scheduler.latency;
    awb1_dbg_scheduler_t& record = inst.debug.info.gen1.scheduler;
    // From the highest byte down: normal, cache, limited and current cycle. Cycles of 1, 2, 3 and
    // 2 give 0x01020302.
    record.cycles = pack_bytes(scheduler.normal_cycle, cache.cycle, latency.limited_cycle, scheduler.cycle);
    record.core_state_monitor = scheduler.stages_run;
    // With a detector switched off, its part of the record is not written and keeps its earlier
    // content. The same goes for the latency part below.
    if (cache.enable)
        record.cache = {pack_change(cache.detected_change), pack_change(cache.change),
                        pack_bytes(cache.hit, cache.hit_frames, cache.startup_frames)};
    if (latency.enable)
        record.latency = {
            pack_change(latency.detected_change), pack_change(latency.change),
            pack_bytes(latency.hit, latency.detections, scheduler.quickshot_entry_cnt, latency.startup_frames)};
    log_detectors(inst, __func__);
}

} // namespace awb
