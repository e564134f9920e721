/*
 * Describes the second generation to the code that both generations share, as one constant table
 * of functions. Some entries are shared functions, some are this generation's own, and a few are
 * small adapters defined here that join several calls or translate state. The shared frame
 * function learns what is special to this generation from a second table, which the first one
 * points to.
 */
#include "gen2/generation.h"

#include <cmath>

#include "core/allocation.h"
#include "core/frame/frame.h"
#include "core/frame/replay_files.h"
#include "core/life_cycle/initialisation.h"
#include "gen2/entry/controls.h"
#include "gen2/entry/life_cycle.h"
#include "gen2/estimate/input.h"
#include "gen2/estimate/light_stats.h"
#include "gen2/estimate/parent_blocks.h"
#include "gen2/estimate/stages.h"
#include "gen2/report/debug_backup.h"
#include "gen2/report/summary.h"
#include "gen2/state.h"
#include "gen2/submodules/framework.h"
#include "hdrwb/feed.h"

namespace awb {
namespace {

// Frames whose statistics are not of the capture kind write nothing. Both lines carry the same
// four values, since the counters are read once before the loop.
void isolate_frame(awb_inst_t& inst, const awb_main_input_t& in)
{
    if (in.stat_kind != AWB_STAT_KIND_CAPTURE)
        return;
    // Tools count on two lines here, where the first generation shows its temporal and its spatial gain.
    const ReplayCounters counters = replay_counters();
    for (int line = 0; line < 2; ++line)
        AWB_LOG(inst.log, "[%d %d %d %d] \n", inst.switches.ut_verify, counters.replayed, inst.switches.ut_dump,
                counters.recorded);
}

// The plan is derived from the tuning and kept in the instance, so it has to be built again
// whenever the tuning changes.
void awb2_prefer_color_v20_prepare(awb_inst_t& inst)
{
    inst.prefer_color.plan = prefer_color_v20_prepare(inst.tuning.prefercolorv20);
}

// The weight map and the statistics processor's grid are renewed first, so the sub-modules are
// configured when the generation's state already fits the new grid.
void follow_grid(awb_inst_t& inst)
{
    awb2_follow_grid(inst);
    awb2_subm_set_config(inst);
}

// Most of the feed is pointers into the generation's state and the tuning, not copies. It must not
// outlive them, and later changes to them show through it.
HdrFeed feed_for_hdr(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // The feed takes whole numbers, while the store holds fractions. Halves round away from zero,
    // so 2.5 becomes 3 and 0.4 becomes 0. A property that is not valid counts as 0.
    const auto rounded = [&](awb2_prop_id_t id) {
        return saturate_cast<int32_t>(std::round(prop_value_if_valid(gen2.common.props, id)));
    };
    // The HDR recording is passed on only while the simulation is armed and is null otherwise. The
    // preference recording is passed on in either case.
    const ExifSimulation& simulation = gen2.exif_simulation;
    return {.outdoor_probability = rounded(AWB2_PROP_SA_OUTDOOR_PROB),
            .extra_color_values = {rounded(AWB2_PROP_GAINPX_STAT_WEIGHT), rounded(AWB2_PROP_STAT_OBJECT_WEIGHT),
                                   rounded(AWB2_PROP_STAT_EXCLUSION_WEIGHT)},
            .preference = &gen2.hdr_prefpx,
            .preference_tuning = gen2.normal2 ? &gen2.normal2->preferencepx : nullptr,
            .props = &gen2.common.props,
            .pool = &gen2.lut_pool,
            .recording = simulation.armed ? &simulation.hdr : nullptr,
            .preference_recording = &simulation.hdr_preference};
}

// Both generations run the same two entries, each with its own steps.
constexpr auto& awb2_algo_init = initialize_instance;
constexpr auto& awb_algo_main_gen2 = process_frame;

// process_frame is the same function for both generations, so a step that differs here must be
// changed through this table and not in that function.
constexpr FrameSteps kFrameSteps{.name = "awb_algo_main_gen2",
                                 .state_error_line = 900,
                                 .record_error_line = 1286,
                                 .verify_error_line = 1323,
                                 .isolate_frame = isolate_frame,
                                 .backup_dbg_info = awb2_backup_dbg_info,
                                 .backup_dbg_frm_info = awb2_backup_dbg_frm_info,
                                 .log_summary = awb2_log_summary};

} // namespace

// With constinit the table is complete before any code runs, so static initialisers elsewhere can
// use it whatever their order. The entries must keep the order in which the members of Generation
// are declared, or the designated initialisers do not compile.
constinit const Generation kGeneration2{.id = Generation::Id::kSecond,
                                        .InterCreate = awb2_only_allocate,
                                        .InterDestroy = awb_cmn_destroy,
                                        .InterInit = awb2_algo_init,
                                        .InterMain = awb_algo_main_gen2,
                                        .InterCtrl = awb2_algo_ctrl,
                                        .life_cycle = &kSecondLifeCycle,
                                        .frame = &kFrameSteps,
                                        .core_stage_run = awb2_core_stage_run,
                                        .set_awb_input = awb2_set_awb_input,
                                        .update_frm_based_thr = awb2_update_frm_based_thr,
                                        .get_parent_blk_stat = awb2_get_parent_blk_stat,
                                        .get_light_stat = awb2_get_light_stat,
                                        .calc_light_rot_xy = awb2_calc_light_rot_xy,
                                        .refresh_tables = awb2_prefer_color_v20_prepare,
                                        .grid_changed = follow_grid,
                                        .release = awb2_only_destroy,
                                        .hdr_feed = feed_for_hdr};

} // namespace awb
