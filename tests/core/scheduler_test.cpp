/*
 * Checks which stages of an estimate run in which frame. The hooks of the fixture append a
 * character to a shared string for each stage, 0 to 3 for the automatic path and i and l for the
 * manual one, and frames() adds a mark after each frame, so a test compares a whole timeline at
 * once. The scheduler keeps its position between calls, which is why most tests first bring it to
 * the start of a cycle with settle_on_cycle(). Two derived fixtures switch on the detectors that
 * lengthen a cycle or cut it short.
 */
#include "core/scheduler/scheduler.h"
#include "core_fixture.h"
#include "hdrwb/handle.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

class Scheduler : public CoreFixture {
protected:
    Scheduler()
    {
        // The stages need this buffer; without it a frame ends with E_LIBAWB_NULL_POINTER.
        inst.working_buf.blocks = std::make_unique<BlockArray>();
        in.speed_mode = AWB_SPEED_MODE_SMOOTH;
        in.exposure_us = 10000;
        in.frame_rate = 30000;
    }

    awb_result_t frame()
    {
        ++in.magic_number;
        return algo_core_process(slot, in);
    }

    /// The calls of each frame, followed by '!' when it completed an estimate and by '|' otherwise.
    std::string frames(int count)
    {
        calls.clear();
        while (count-- > 0) {
            EXPECT_EQ(frame(), AWB_OK);
            calls += slot.state == AWB_ALGO_STATE_PROCESSED ? '!' : '|';
        }
        return calls;
    }

    /// Leaves the scheduler at the start of an estimate with this cycle.
    void settle_on_cycle(uint32_t cycle)
    {
        // At least one frame has to run for the new cycle to take effect, and the loop ends with
        // the frame that completes an estimate. It therefore needs a mode in which estimates
        // complete.
        in.dynamic_cycle_enable = 1;
        in.dynamic_cycle = cycle;
        do
            frame();
        while (slot.state != AWB_ALGO_STATE_PROCESSED);
    }

    /// Posts the sums of a frame with these mean levels.
    void show(uint64_t r, uint64_t g, uint64_t b)
    {
        // Sums and not means are posted, so each level is multiplied by the number of windows.
        // Green goes in twice, once for each of its two channels.
        const uint64_t blocks = 128 * 96;
        post_frame_sums(inst, {r * blocks, g * blocks, g * blocks, b * blocks});
    }

    awb_main_input_t in{};
    awb_misc_Param& misc = inst.tuning.misc;
};

TEST_F(Scheduler, SpreadsAnEstimateOverItsCycle)
{
    // Up to four frames share the automatic stages, with the spare ones doubled up at the start.
    // In a longer cycle the extra frames stay idle and the estimate counts as complete in the last
    // of them, not with its last stage.
    const struct {
        uint32_t cycle;
        const char* automatic;
        const char* manual;
    } cases[] = {
        {1, "0123!", "il!"},       {2, "01|23!", "i|l!"},         {3, "01|2|3!", "i|l|!"},
        {4, "0|1|2|3!", "i|l||!"}, {6, "0|1|2|3||!", "i|l||||!"},
    };
    for (const auto& [cycle, automatic, manual] : cases) {
        awb_set_mode(inst, AWB_MODE_AUTO);
        settle_on_cycle(cycle);
        // Two cycles in a row show that the pattern repeats without a gap.
        EXPECT_EQ(frames(2 * cycle), std::string(automatic) + automatic);
        awb_set_mode(inst, AWB_MODE_PRESET_FIRST);
        EXPECT_EQ(frames(2 * cycle), std::string(manual) + manual);
    }
}

TEST_F(Scheduler, ANewCycleOrAOneShotRunsAWholeEstimate)
{
    settle_on_cycle(4);
    frames(2);
    // The estimate is half done at this point. It is not continued: the next frame runs all four
    // stages, and the new cycle of 3 begins after it.
    in.dynamic_cycle = 3;
    EXPECT_EQ(frames(4), "0123!01|2|3!");
    frames(1);
    in.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    EXPECT_EQ(frames(2), "0123!0123!");
}

TEST_F(Scheduler, TheFirstRateControlThatIsOnSetsTheCycle)
{
    const auto cycle = [&] {
        frame();
        return inst.scheduler.cycle;
    };
    EXPECT_EQ(cycle(), 1);

    inst.common.algo_rate = 10;
    // 30 frames a second for 10 estimates make 3. An exposure of 40000 limits the rate to 25, and
    // 2.5 is rounded up to 3; at 50000 there are 20 frames and the cycle is 2.
    EXPECT_EQ(cycle(), 3);
    in.exposure_us = 40000; // 25 frames a second
    EXPECT_EQ(cycle(), 3);
    in.exposure_us = 50000;
    EXPECT_EQ(cycle(), 2);

    // The earlier controls stay on from here, so each new value also shows which one goes first.
    // This one counts with the nominal 30 frames and not with the 20 that the exposure allows: 30
    // / 4 is rounded up to 8.
    misc.fps_ctrl_enable = 1;
    misc.fps_ctrl_target = 4;
    EXPECT_EQ(cycle(), 8);

    misc.conv_ctrl_enable = 1;
    misc.conv_ctrl_rate = 5000;
    EXPECT_EQ(cycle(), 6);
    // The automatic variant uses the rate that the exposure allows, so 20 / 5 gives 4 where 30 / 5
    // gave 6.
    misc.conv_ctrl_auto = 1;
    EXPECT_EQ(cycle(), 4);

    in.dynamic_cycle_enable = 1;
    in.dynamic_cycle = 500;
    EXPECT_EQ(cycle(), 120); // four seconds
    // Takes away the host's cycle of 120, and the control next in line gives 4 again.
    inst.switches.fps_ctrl_disable = 1;
    EXPECT_EQ(cycle(), 4);

    inst.switches.multi_frame_disable = 1;
    EXPECT_EQ(cycle(), 1);
}

TEST_F(Scheduler, RatesThatMakeNoSenseGiveAnEstimateInEveryFrame)
{
    inst.common.algo_rate = 10;
    inst.log.level = 1;
    // The last pair allows 5 frames a second, fewer than the 10 estimates asked for.
    for (const auto& [exposure_us, frame_rate] :
         {std::pair{0u, 30000}, {10000u, 0}, {10000u, -30000}, {200000u, 30000}}) {
        in.exposure_us = exposure_us;
        in.frame_rate = frame_rate;
        log.clear();
        EXPECT_EQ(frames(2), "0123!0123!");
        EXPECT_THAT(log.text(), HasSubstr("force to enable perframe update"));
    }
}

TEST_F(Scheduler, AChangeOfPathStartsOverFromEveryCoreState)
{
    settle_on_cycle(4);
    for (int stages = 1; stages <= 3; ++stages) {
        // Leaves the automatic path after one, two or three of its stages. The manual path must
        // then begin with i, and on the way back stage 0 comes first although i has already run.
        frames(stages);
        awb_set_mode(inst, AWB_MODE_PRESET_FIRST);
        EXPECT_THAT(frames(2), testing::StartsWith("i|l"));
        settle_on_cycle(4);
        frames(1);
        awb_set_mode(inst, AWB_MODE_AUTO);
        EXPECT_EQ(frames(4), "0|1|2|3!");
    }
}

TEST_F(Scheduler, AMonochromeSensorRunsNoStageInAnyMode)
{
    settle_on_cycle(4);
    // Marks the frames in which stage data is reset in place of a stage. The cycle of 4 goes on
    // counting, and AWB_MODE_OFF is no error for such a sensor.
    generation.reset_stage_data = [](awb_inst_t&) { calls += '-'; };
    inst.host.mono = 1;
    awb_set_mode(inst, AWB_MODE_OFF);
    EXPECT_EQ(frames(5), "-|-|-|-!-|");

    generation.reset_stage_data = nullptr;
    inst.host.mono = 0;
    awb_set_mode(inst, AWB_MODE_PRESET_FIRST);
    EXPECT_EQ(frames(2), "i|l|");
}

TEST_F(Scheduler, AFrameThatCannotRunSaysWhy)
{
    generation.core_stage_run = [](awb_inst_t&, const awb_main_input_t&) {
        calls += 'x';
        return E_LIBAWB_STATISTIC_ERROR;
    };
    EXPECT_EQ(frame(), E_LIBAWB_STATISTIC_ERROR);
    // The manual stages run before the unknown mode is reported, which is why il appears among the
    // calls.
    awb_set_mode(inst, AWB_MODE_MWB2 + 1);
    EXPECT_EQ(frame(), E_LIBAWB_UNSUPPORT);
    EXPECT_EQ(calls, "xil");

    inst.working_buf.blocks.reset();
    EXPECT_EQ(frame(), E_LIBAWB_NULL_POINTER);
    // The buffer is still missing, but the mode is looked at first, so the result is
    // E_LIBAWB_DISABLE.
    awb_set_mode(inst, AWB_MODE_OFF);
    EXPECT_EQ(frame(), E_LIBAWB_DISABLE);
    EXPECT_EQ(calls, "xil");
}

TEST_F(Scheduler, HdrWhiteBalanceKeepsStepWithTheEstimate)
{
    inst.tuning.hdr.hdrconfig.method2_enable = 1;
    inst.modules.hdrwb = make_owned<hdrwb_handle_t>();
    settle_on_cycle(3);
    // After each frame the handle holds the stage that comes next: stages 0 and 1 share the first
    // frame, so PB_STAT follows, and the last frame leads back to INPUT.
    for (const CoreState state : {AWB_CORE_STATE_PB_STAT, AWB_CORE_STATE_ESTIMATE, AWB_CORE_STATE_INPUT}) {
        frame();
        EXPECT_EQ(inst.modules.hdrwb->stage, state);
    }

    // Enabled by the tuning, but never built.
    inst.modules.hdrwb.reset();
    EXPECT_EQ(frames(3), "01|2|3!");
}

class CacheDetection : public Scheduler {
protected:
    CacheDetection()
    {
        inst.scheduler.cache.enable = 1;
        misc.cache_startup_frames = 1;
        misc.cache_hit_frames = 2;
        misc.cache_fixed_fps = 5;
        misc.cache_thresholds = {.green = 20, .color = 20, .total = 30};
    }

    /// Two frames of start-up and two hits come before the cycle is stretched to 30 / 5.
    void wait_until_still()
    {
        // The level must stay the same during the wait, and the detector must be at its start, or
        // the timeline would not match.
        show(500, 1000, 700);
        EXPECT_EQ(frames(11), "0123!0123!0123!0123!0123!0|1|2|3||!");
        EXPECT_TRUE(inst.scheduler.cache.hit);
    }
};

TEST_F(CacheDetection, AnyChangeBeyondAThresholdEndsTheLongCycle)
{
    // The changes count in 1/1024. Red at 508 and blue at 711 are each about 16 away, below the
    // limit of 20, but together they exceed the total of 30.
    const struct {
        uint64_t r, g, b;
        bool still;
    } cases[] = {
        {505, 1010, 707, true},  // 1% brighter
        {510, 1020, 714, false}, // 2% brighter
        {511, 1000, 700, false}, // 2.2% redder
        {500, 1000, 685, false}, // 2.2% less blue
        {508, 1000, 711, false}, // 1.6% of each
        {500, 1000, 4096, false}, {0, 0, 0, false},
    };
    for (const auto& [r, g, b, still] : cases) {
        wait_until_still();
        show(r, g, b);
        EXPECT_EQ(frames(1), still ? "0|" : "0123!") << r << ' ' << g << ' ' << b;
        // Starts the detector over, since the next case waits through the start-up again.
        reset_scheduler(inst);
        frame();
    }
}

TEST_F(CacheDetection, SoDoesANewColourTemperature)
{
    wait_until_still();
    // A manual request sets the same flag. It has to be used up here, or the second wait would not
    // reach the long cycle.
    inst.scheduler.cache.cct_changed = true;
    EXPECT_EQ(frames(1), "0123!");
    wait_until_still();
}

class LatencyDetection : public Scheduler {
protected:
    /// A quick shot may come every sixth frame.
    LatencyDetection()
    {
        generation.reset_stage_data = [](awb_inst_t&) { calls += '-'; };
        inst.scheduler.latency.enable = 1;
        misc.latency_rate = 5000;
        misc.latency_thresholds = {.green = 100, .color = 50, .total = 200};
        show(500, 1000, 700);
    }
};

TEST_F(LatencyDetection, ASuddenChangeGetsAWholeEstimateAtOnce)
{
    settle_on_cycle(30);
    frames(10);
    // Twice the level but the same ratios between the channels, so the idle frame stays idle.
    show(1000, 2000, 1400); // only brighter
    EXPECT_EQ(frames(1), "|");
    show(800, 1000, 400);
    EXPECT_EQ(frames(3), "0123!0|1|");
}

TEST_F(LatencyDetection, AChangeTooSoonWaitsAndSparesTheStagesThatItWouldReplace)
{
    settle_on_cycle(30);
    show(1600, 2000, 800);
    // The change comes right after an estimate, so the whole one has to wait for the sixth frame.
    // Stages 2 and 3 would be overtaken by it, and their frames reset the stage data.
    EXPECT_EQ(frames(7), "0|1|-|-||0123!0|");
}

TEST_F(LatencyDetection, AStartUpFrameLogsItsOwnChangeOfLevel)
{
    inst.switches.latency_log_level = 2;
    settle_on_cycle(30);
    frames(3);
    in.speed_mode = AWB_SPEED_MODE_ONE_SHOT; // starts the detector over
    frames(1);
    in.speed_mode = AWB_SPEED_MODE_SMOOTH;
    show(500, 1500, 700);
    log.clear();
    frames(1);
    // Half as bright again, in 1/1024 of the level before.
    EXPECT_THAT(log.text(), HasSubstr("startup_frm_cnt:0"));
    EXPECT_THAT(log.text(), HasSubstr("G-Ratio(512)"));
}

TEST_F(LatencyDetection, AShortCycleIsLeftAlone)
{
    settle_on_cycle(7);
    frames(7);
    // A cycle of 7 is hardly longer than the six frames a quick shot has to wait, and the estimate
    // runs as planned despite the change.
    show(1600, 2000, 800);
    EXPECT_EQ(frames(7), "0|1|2|3|||!");
}

} // namespace
} // namespace awb::test
