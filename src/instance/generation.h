// The table through which the layers below a generation call it.
#pragma once

#include <cstdint>

#include "chroma_eq/life_cycle.h"
#include "chroma_eq/results.h"
#include "runtime/control.h"

namespace awb {

struct awb_algo_handle_t;
struct awb_inst_t;
struct FrameSteps;
struct HdrFeed;
struct LifeCycleSteps;

/// Each generation has one constant table. Of the entries only those marked as optional may be null.
struct Generation {
    enum class Id { kFirst, kSecond };

    Id id;

    // For the exported functions, which have checked the slot's index and state.
    awb_result_t (*InterCreate)(awb_algo_handle_t& slot);
    awb_result_t (*InterDestroy)(awb_algo_handle_t& slot);
    awb_result_t (*InterInit)(awb_algo_handle_t& slot, const awb_init_input_t& in, awb_init_output_t* out);
    awb_result_t (*InterMain)(awb_algo_handle_t& slot, const awb_main_input_t& in, awb_output_t& out);
    /// E_LIBAWB_UNSUPPORT for an id that it does not serve.
    awb_result_t (*InterCtrl)(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

    /// Its own part in the life cycle and in the frame that the core runs for both generations.
    const LifeCycleSteps* life_cycle;
    const FrameSteps* frame;

    /// Runs the stage that the core state names and moves that state on.
    awb_result_t (*core_stage_run)(awb_inst_t& inst, const awb_main_input_t& in);
    /// Optional: clears what that stage would fill.
    void (*reset_stage_data)(awb_inst_t& inst);

    // The steps that manual and preset white balance borrow, in their order.
    awb_result_t (*set_awb_input)(awb_inst_t& inst, const awb_main_input_t& in);
    void (*update_frm_based_thr)(awb_inst_t& inst);
    awb_result_t (*get_parent_blk_stat)(awb_inst_t& inst);
    void (*get_light_stat)(awb_inst_t& inst);
    void (*calc_light_rot_xy)(awb_inst_t& inst);

    /// Rebuilds its tables from the tuning and the common variables, which have just been refreshed.
    void (*refresh_tables)(awb_inst_t& inst);
    /// Optional: hands the parent-block grid to whatever keeps a copy, after it has changed.
    void (*grid_changed)(awb_inst_t& inst);
    /// Optional: a last word on the gains of an automatic mode, before the module's calibration is applied.
    void (*adjust_output_gains)(awb_inst_t& inst, awb_gain_t& output, awb_gain_t& full_wb, awb_gain_t& target,
                                awb_gain_t& no_pref);
    /// Optional: destroys its sub-modules and its block, ahead of the rest of the instance.
    void (*release)(awb_inst_t& inst);
    /// What HDR white balance takes from its block.
    HdrFeed (*hdr_feed)(awb_inst_t& inst);
};

} // namespace awb
