// A sync core with two equal cameras of 100 x 100 blocks, without any instance.
#pragma once

#include <memory>

#include <gmock/gmock.h>

#include "simulator/tuning/tuning.h"
#include "support/log_capture.h"
#include "support/printing.h"
#include "sync/pair/pairwise.h"
#include "sync/pair/setup.h"
#include "sync/pair/window_mapping.h"

namespace awb::test {

// Both cameras start with the same tuning, unity gains and free run, so a test sets just what it
// examines. Results are read from core.pair_output after run().
class CoreBench : public testing::Test {
protected:
    CoreBench()
    {
        core.printers = log.logger(0);
        core.switches.sync_dbg_enable = 1;
        for (awb_sync_tuning_set_t* tuning : {&core.master_tuning, &core.slave_tuning}) {
            tuning->syncmethod.SyncMethod = AWBSYNC_METHOD_FREE_RUN;
            tuning->aaosync = {.Y_threshold_high = 255, .over_exp_ratio = 50, .PP_method_enhance_change = 512};
            // A cosine of 256 stands for 1, so the plane is not rotated.
            tuning->awbcaldata = {.d65_gain = kUnityGain, .rot_cos = 256};
            sim::fill(tuning->blendratio.blend_ratio, 100);
        }
        for (const Role role : kRoles) {
            // 100 blocks of 40 by 30 each way cover the 4000 x 3000 frame exactly.
            input[role].window = {4000, 3000, 0, 0, 40, 30, 100, 100};
            input[role].fov_ratio = 32;
            input[role].block.otp_gain[0] = kUnityGain;
            input[role].block.standby.free_run_gain = kUnityGain;
        }
        input.slave.sensor_index = 1;
    }

    /// The slave's gain after a run in normal mode.
    awb_gain_t run(bool is_gen2 = false)
    {
        // The scenario is set up again on each run, so changes to tuning or input between runs
        // take effect. The smoothing history still carries over from run to run.
        init_sync_scenario(core, 1);
        awbsync_normal_mode(core, {calAAO_AWB_Mapping_Info(core), true, is_gen2});
        return core.pair_output.slave.gain;
    }

    LogCapture log;
    const std::unique_ptr<awbsync_core_state_t> owned_core = std::make_unique<awbsync_core_state_t>();
    // References are bound in order of declaration: core needs owned_core, input needs core, and
    // the last two need input.
    awbsync_core_state_t& core = *owned_core;
    awb_sync_pair_input_t& input = core.pair_input;
    awb_standby_info_t& master = input.master.block.standby;
    awb_standby_info_t& slave = input.slave.block.standby;
};

} // namespace awb::test
