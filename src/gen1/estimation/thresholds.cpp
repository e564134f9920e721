/*
 * Evaluates the tuning's curves once for a frame and leaves the results in the light statistics
 * and the gen1 state.
 */
#include "gen1/estimation/thresholds.h"

#include "gen1/state.h"
#include "gen1/statistics/locus_limit.h"
#include "instance/instance.h"
#include "preference/prefer_gain.h"

namespace awb {

void update_frm_based_thr(awb_inst_t& inst)
{
    const Tuning& tuning = inst.tuning;
    const int32_t light_value = inst.frame.light_value;
    const int32_t grid_blocks = inst.window.parent_block_count();
    inst.light_stats.thresholds = block_thresholds(tuning.noisereduce, grid_blocks, light_value);

    FrameThresholds& frame = inst.modules.gen1->thresholds;
    // The curve gives a percentage of the grid, converted here to a block count so that the tuning
    // holds for any grid size.
    frame.fluorescent_count =
        percent_of(grid_blocks, lv_curve_at(tuning.temporalpredictor.fluorescent_percent, light_value));
    frame.temporal_prob = lv_curve_at(tuning.nonneutral.temporal_prob, light_value);
    // The preference gains are looked up at `algo_light_value`, unlike the other curves here,
    // which take `light_value`.
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        frame.prefer_gain[light] = prefer_gain_at(tuning.prefergain.gain[light], inst.frame.algo_light_value);
    frame.locus_distance = locus_distances(tuning, light_value);
    frame.luma_curve = luma_curve_at(tuning.pbweight, light_value);
}

} // namespace awb
