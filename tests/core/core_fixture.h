// An instance whose generation only notes what the core asks of it.
#pragma once

#include <string>

#include <gmock/gmock.h>

#include "core/allocation.h"
#include "core/stat_config.h"
#include "hdrwb/feed.h"
#include "instance/printers.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {

/// A digit for each stage that ran, '-' for one that was cleared, and a letter for each other call.
inline std::string calls;

// The lambdas capture nothing, so they can serve as plain function pointers, and they write to the
// global `calls` for want of an object of their own.
constexpr Generation noting_generation(Generation::Id id)
{
    Generation generation{};
    generation.id = id;
    // Notes the stage before moving the scheduler on, so the digits read in the order in which the
    // stages ran.
    generation.core_stage_run = [](awb_inst_t& inst, const awb_main_input_t&) {
        calls += std::to_string(inst.scheduler.core_state);
        inst.scheduler.core_state = next_stage(inst.scheduler.core_state);
        return AWB_OK;
    };
    // Answers an error although the mode has been copied, so a caller meets a frame whose
    // statistics are refused but whose mode is known.
    generation.set_awb_input = [](awb_inst_t& inst, const awb_main_input_t&) {
        calls += 'i';
        inst.frame.awb_mode = inst.host.awb_mode;
        return E_LIBAWB_STATISTIC_ERROR;
    };
    generation.update_frm_based_thr = [](awb_inst_t& inst) { inst.light_stats.thresholds.reliable = 10; };
    generation.get_parent_blk_stat = [](awb_inst_t&) { return AWB_OK; };
    generation.hdr_feed = [](awb_inst_t&) { return HdrFeed{}; };
    generation.get_light_stat = [](awb_inst_t&) { calls += 'l'; };
    generation.calc_light_rot_xy = [](awb_inst_t&) {};
    generation.refresh_tables = [](awb_inst_t&) { calls += 't'; };
    generation.grid_changed = [](awb_inst_t&) { calls += 'g'; };
    generation.release = [](awb_inst_t&) { calls += 'r'; };
    return generation;
}

/// Created, with 128 x 96 windows, no rotation and no tuning. A test may change `generation` at any time.
class CoreFixture : public testing::Test {
protected:
    static constexpr uint32_t kSensor = 3;

    // The instance already exists here, made by the initializer of `inst`. Printers are set before
    // publishing, which makes them the process's, so that text printed for the process is captured
    // too.
    CoreFixture()
    {
        awb_algo_ext_func_t printers{};
        printers.print = LogCapture::print;
        printers.print_err = LogCapture::print_err;
        awb_cmn_set_ext_func(inst, printers);
        awb_cmn_set_log_type(inst, 0);
        publish_printers(inst);
        set_windows(128, 96);
        // Comes last, so that a test sees only the calls that it causes itself and none from the
        // set-up.
        calls.clear();
    }

    ~CoreFixture() override
    {
        // A test may have destroyed the slot already; the call then answers an error, which is
        // ignored. Slots and printers outlive the fixture, so both are put back for the next test.
        awb_cmn_destroy(slot);
        slot = {};
        awb_ext_func_global_get() = {};
    }

    static awb_stat_config_t windows(int32_t columns, int32_t rows)
    {
        awb_stat_config_t config{};
        // Windows of 16 with a pitch of 16 lie side by side, with neither gaps nor overlap.
        config.win_size_x = config.win_size_y = config.pitch_x = config.pitch_y = 16;
        config.win_num_x = columns;
        config.win_num_y = rows;
        config.rotation = {256, 0};
        return config;
    }

    awb_result_t set_windows(int32_t columns, int32_t rows)
    {
        return set_awb_stat_config(inst, windows(columns, rows), 0, 0);
    }

    awb_inst_t& create()
    {
        // Allocation refuses a slot whose index is -1, so the index comes first, and the reset
        // needs the instance that allocation makes. Calling this again on a live slot is a second
        // create.
        slot.sensor_index = kSensor;
        awb_cmn_allocate(slot);
        awb_cmn_reset(*slot.instance, generation);
        return *slot.instance;
    }

    // The order of these members matters: create() uses `generation` and `slot`, so both must be
    // initialized before `inst`. The instance points to `generation` rather than copying it, which
    // is why a test's changes take effect at once.
    LogCapture log;
    Generation generation = noting_generation(Generation::Id::kFirst);
    awb_algo_handle_t& slot = *awb_get_handle(kSensor);
    awb_inst_t& inst = create();
};

} // namespace awb::test
