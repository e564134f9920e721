// How the first generation's stages talk to panel damping, presets, the sun assist and the map assist.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "chroma_eq/statistics.h"
#include "instance/light_stats.h"

namespace awb {

struct awb_inst_t;

/// Tells panel damping the frame's light value. Outside the automatic modes it also ends the damping.
void awb1_pdamp_set_info(awb_inst_t& inst);

/// May replace the target, and sets the convergence speed of the frame.
void awb1_pdamp_run(awb_inst_t& inst);

/// The preset white balance's step of the frame's input, which has nothing to take.
void awb1_pwb_set_input(awb_inst_t& inst);

/// Sends the frame's speed mode and field of view.
void awb1_sa_set_input(awb_inst_t& inst);

/// Updates `modules.scene_probability`, which is 0 after E_LIBAWB_FUNC_UNAVAILABLE.
awb_result_t awb1_sa_calc_scene_prob(awb_inst_t& inst);

/// Evaluates the map that was just taken, at the frame's speed mode.
void awbma_run(const awb_inst_t& inst);
/// Has the map assist count the badly exposed blocks of the grid.
void awbma_cal_expo_mask(const awb_inst_t& inst);
/// Before the parent blocks are offered to awbma_get_block_gain.
void awbma_reset_conf_map(const awb_inst_t& inst);

/// Lets the map assist move the parent block at (`x`, `y`). Returns how much less it is to count, on the scale of
/// kFullReduction.
int32_t awbma_get_block_gain(const awb_inst_t& inst, int32_t x, int32_t y, awb_pb_stat_t& block);

/// How much of its probability each light keeps, in percent.
PerLight<int32_t> awbma_get_light_eqv_weight(const awb_inst_t& inst);

/// The map assist's last word on the frame's gains: it moves two of them by their features, or puts its own
/// prediction in place of all four.
void awbma_adjust_output_gain(awb_inst_t& inst, awb_gain_t& output, awb_gain_t& full_wb, awb_gain_t& target,
                              awb_gain_t& no_pref);

} // namespace awb
