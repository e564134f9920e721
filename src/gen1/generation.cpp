#include "gen1/generation.h"

#include "core/allocation.h"
#include "core/frame/frame.h"
#include "core/frame/replay_files.h"
#include "core/life_cycle/initialisation.h"
#include "gen1/entry/controls.h"
#include "gen1/entry/life_cycle.h"
#include "gen1/input/input.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/modules/framework.h"
#include "gen1/report/debug_backup.h"
#include "gen1/report/summary.h"
#include "gen1/stages.h"
#include "gen1/state.h"
#include "gen1/statistics/light_stats.h"
#include "hdrwb/feed.h"

namespace awb {
namespace {

void isolate_frame(awb_inst_t& inst, const awb_main_input_t& in)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    gen1.history = {};
    if (in.stat_kind != AWB_STAT_KIND_CAPTURE)
        return;
    const ReplayCounters counters = replay_counters();
    const auto log_gain = [&](const char* name, const awb_gain_t& gain) {
        AWB_LOG(inst.log, "[%d %d %d %d] %s = 0x%3x 0x%3x\n", inst.switches.ut_verify, counters.replayed,
                inst.switches.ut_dump, counters.recorded, name, gain.r, gain.b);
    };
    log_gain("start T", gen1.temporal_gain);
    log_gain("start S", gen1.predictions[AWB_LIGHT_D].spatial.gain);
    log_gain("Exif  T", inst.debug.info.header.temporal_gain);
    log_gain("Exif  S", inst.debug.info.gen1.frame.lights[AWB_LIGHT_D].gain);
}

void add_panel_damping(const awb_inst_t& inst, awb_info_t& info)
{
    const PanelOutput& panel = inst.modules.gen1->modules.panel_output;
    info.panel_xy_distance = panel.xy_distance;
    info.panel_sat_ratio = panel.sat_ratio;
}

HdrFeed feed_for_hdr(awb_inst_t& inst)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    HdrFeed feed{.outdoor_probability = gen1.modules.scene_probability[0]};
    static_assert(std::tuple_size_v<HdrExtraColorRows> == kExtraColorCount);
    for (size_t index = 0; index < feed.extra_color_rows.size(); ++index) {
        const auto& windows = gen1.extra_colors.results[index].windows;
        feed.extra_color_rows[index] = {windows[0].count, windows[1].count, windows[2].count};
    }
    return feed;
}

void follow_grid(awb_inst_t& inst)
{
    awb1_refresh_tables(inst);
    inst.modules.gen1->weights.zoom_ratio = 0; // no frame has this ratio, so the next one works its weights out anew
    awb1_subm_set_config(inst);
}

// Both generations run the same two entries, each with its own steps.
constexpr auto& awb1_init = initialize_instance;
constexpr auto& awb_algo_main_v7_0 = process_frame;

constexpr FrameSteps kFrameSteps{.name = "awb_algo_main_v7_0",
                                 .state_error_line = 559,
                                 .record_error_line = 1017,
                                 .verify_error_line = 1054,
                                 .isolate_frame = isolate_frame,
                                 .complete_info = add_panel_damping,
                                 .backup_dbg_info = backup_dbg_info,
                                 .backup_dbg_frm_info = backup_dbg_frm_info,
                                 .log_summary = awb1_log_summary};

} // namespace

constinit const Generation kGeneration1{.id = Generation::Id::kFirst,
                                        .InterCreate = awb1_only_allocate,
                                        .InterDestroy = awb_cmn_destroy,
                                        .InterInit = awb1_init,
                                        .InterMain = awb_algo_main_v7_0,
                                        .InterCtrl = awb1_ctrl,
                                        .life_cycle = &kFirstLifeCycle,
                                        .frame = &kFrameSteps,
                                        .core_stage_run = awb1_core_stage_run,
                                        .reset_stage_data = awb1_reset_stage_data,
                                        .set_awb_input = set_awb_input,
                                        .update_frm_based_thr = update_frm_based_thr,
                                        .get_parent_blk_stat = get_parent_blk_stat,
                                        .get_light_stat = get_light_stat,
                                        .calc_light_rot_xy = calc_light_rot_xy,
                                        .refresh_tables = awb1_refresh_tables,
                                        .grid_changed = follow_grid,
                                        .adjust_output_gains = awbma_adjust_output_gain,
                                        .release = awb1_only_destroy,
                                        .hdr_feed = feed_for_hdr};

} // namespace awb
