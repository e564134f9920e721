/*
 * The processor blends the measured gain with a spatial gain from tables and with a history of
 * confident frames, depending on how far the measurement can be relied on. All calls go through
 * one control function that takes a command and sized records. Most tests first fill the queue
 * with confident frames and then run one with confidence 0, so that the returned red shows how
 * much weight the history has against the spatial 1000.
 */
#include <gmock/gmock.h>

#include "gen2/processors/nonreliable_processor.h"
#include "gen2/processors/self_tests.h"
#include "support/log_capture.h"
#include "support/lut_bench.h"
#include "support/printing.h"

namespace awb {
namespace {

/// The tests follow the red gain. The spatial gain's is 1000.
class NonReliableProcessor : public testing::Test {
protected:
    NonReliableProcessor()
    {
        // INIT hands over the logger and the table pool, which both have to outlive the state.
        // They do, as they are declared before it.
        nrp_ctrl(state, NRP_CTRL_INIT, input_of(NrpInit{log.logger(), luts.pool.get(), {256, 0}}), {});
        state.param = {.enable = 1,
                       .enqueue_threshold = 0.5f,
                       .spatial_r_lut = luts.add(1000),
                       .spatial_b_lut = luts.add(700),
                       .lv_conf_lut = luts.add(1)};
    }

    uint32_t run(int32_t light_value, float confidence, uint32_t red = 0)
    {
        awb_gain_t gain{};
        // Blue equals the spatial 700, so in these runs just red shows the blend.
        nrp_ctrl(state, NRP_CTRL_RUN, input_of(nrp_entry_t{light_value, confidence, {red, 512, 700}}), output_of(gain));
        return gain.r;
    }

    // Confidence 1 is above the enqueue threshold of 0.5, so these frames enter the queue. Four of
    // them are enough for the history to replace the spatial gain.
    void fill_queue(uint32_t red, int frames = 4)
    {
        for (int frame = 0; frame < frames; ++frame)
            run(100, 1, red);
    }

    test::LogCapture log;
    test::LutBench luts;
    nrp_state_t state;
};

TEST_F(NonReliableProcessor, WithoutHistoryTheSpatialGainMakesUpForDoubt)
{
    // No confidence reaches 2, so the queue stays empty in all cases.
    state.param.enqueue_threshold = 2;
    const struct {
        float confidence, low, high;
        uint32_t red;
        ReliableMode mode;
    } cases[] = {
        {1, 0, 0, 600, ReliableMode::kReliable},
        {0, 0, 0, 1000, ReliableMode::kNotReliable},
        {0.5f, 0, 0, 800, ReliableMode::kPartlyReliable},
        {0.5f, 0.25f, 0.75f, 700, ReliableMode::kPartlyReliable},
        {0.5f, 0.1f, 0.5f, 600, ReliableMode::kPartlyReliable},
    };
    // With both bounds at 0 the confidence alone blends: 0.5 * 600 + 0.5 * 1000 = 800. Halfway
    // between 0.25 and 0.75 the result is halfway between this 800 and the measured 600. At the
    // upper bound the measured gain is taken whole, though the mode is still partly reliable.
    for (const auto& [confidence, low, high, red, mode] : cases) {
        state.param.conf_low = low;
        state.param.conf_high = high;
        EXPECT_EQ(run(100, confidence, 600), red) << confidence << " from " << low;
        EXPECT_EQ(state.result.reliable_mode, mode);
    }
}

TEST_F(NonReliableProcessor, HistoryGainsAQuarterWithEachConfidentFrame)
{
    for (const uint32_t expected : {900, 800, 700, 600, 600}) {
        fill_queue(600, 1);
        // A frame with confidence 0 is not queued, so the check does not disturb the count. Each
        // queued frame moves red by 400 / 4, until four are in.
        EXPECT_EQ(run(100, 0), expected);
    }
}

TEST_F(NonReliableProcessor, TheClosestLightValuesCountAndTheSurestMost)
{
    run(100, 0.6f, 160);
    run(105, 0.9f, 320);
    run(90, 0.7f, 480);
    run(300, 1, 9999);
    run(101, 0.7f, 640);
    // The entry at 300 is the furthest and drops out, although it is the surest. The other four
    // rank by confidence with weights of 8, 4, 2 and 2. Of the two at 0.7, the one at light value
    // 101 goes first. The sum is 6400 / 16 = 400.
    EXPECT_EQ(run(100, 0), (8 * 320 + 4 * 640 + 2 * 480 + 2 * 160) / 16);
}

TEST_F(NonReliableProcessor, HistoryFadesAsTheSceneChangesAndIsThenForgotten)
{
    state.param.lv_diff_low = 10;
    state.param.lv_diff_high = 30;
    fill_queue(600);
    // A difference of 10 is still at the lower bound and keeps the history whole. At 80 the
    // difference is 20, halfway to 30, so half of the spatial gain returns.
    EXPECT_EQ(run(110, 0), 600);
    EXPECT_EQ(run(80, 0), 800);

    state.param.gain_dist_high = 200;
    // The measured red of 610 differs from the stored 600 and halves the history once more: 1000 -
    // 0.5 * 0.5 * 400 = 900.
    EXPECT_EQ(run(80, 0, 610), 900);
    EXPECT_EQ(run(130, 0, 600), 1000);
    // Back at the old light value the history would count fully, had the jump by 30 not emptied
    // the queue.
    EXPECT_EQ(run(100, 0, 600), 1000);
}

TEST_F(NonReliableProcessor, DisabledItPassesTheGainAndForgets)
{
    fill_queue(600);
    state.param.enable = 0;
    EXPECT_EQ(run(100, 0, 123), 123);
    state.param.enable = 1;
    EXPECT_EQ(run(100, 0), 1000);
}

TEST_F(NonReliableProcessor, TheDebugRecordShowsTheBlendAndTheQueue)
{
    // The queue has eight slots. The ninth frame overwrites slot 0, which leaves the oldest in
    // slot 1.
    fill_queue(600, 9);
    state.param.lv_diff_high = 40;
    // 10 of 40 takes a quarter from the history, which shows as 7500 and 2500 in ten-thousandths
    // and as a red of 700.
    run(110, 0);
    test::DebugBench debug;
    nrp_ctrl(state, NRP_CTRL_GET_DBG_INFO, {}, output_of(debug.fields));
    const auto any = testing::_;
    const int oldest_in_1_newest_in_0 = 0x0001;
    EXPECT_THAT(debug.items<int16_t>(kDbgNonReliable),
                testing::ElementsAre(100, 600, 700, 1000, 700, 700, 700, 700, 700, 7500, 10000, 7500, any, any,
                                     oldest_in_1_newest_in_0, 0, 2500, 0, 0, 0));
}

TEST_F(NonReliableProcessor, ASimulationRefillsTheQueue)
{
    const auto replay = [&](uint32_t red, int8_t head, int8_t tail) {
        // Emptying the queue first makes each result depend on this one input.
        state.queue = {};
        nrp_ctrl(state, NRP_CTRL_SET_SIM_INPUT, input_of(NrpSimInput{{red, 512, 700}, 100, head, tail}), {});
        return run(100, 0);
    };
    // Head and tail are both included, so 2 to 3 are two entries and give 800. From 7 to 1 the
    // range wraps over 7, 0 and 1, and three entries give 700.
    EXPECT_EQ(replay(600, 2, 3), 800);
    EXPECT_EQ(replay(600, 7, 1), 700);
    EXPECT_EQ(replay(600, -1, -1), 1000);
    // A red of 0 leaves the history without effect even with all eight slots named. So does the
    // lock below, with a gain that would otherwise count.
    EXPECT_EQ(replay(0, 0, 7), 1000);
    state.init.simulation_lock = true;
    EXPECT_EQ(replay(600, 0, 7), 1000);
}

TEST_F(NonReliableProcessor, RefusesRecordsOfTheWrongSize)
{
    // The input has the right size of 20, but no output is given for the 12 bytes of the gain. The
    // log shows the given size before the expected one.
    EXPECT_EQ(nrp_ctrl(state, NRP_CTRL_RUN, input_of(nrp_entry_t{}), {}), NrpStatus::kBadRecord);
    EXPECT_EQ(nrp_ctrl(state, NRP_CTRL_SET_PARAM, {}, {}), NrpStatus::kBadRecord);
    EXPECT_THAT(log.text(),
                testing::AllOf(testing::HasSubstr("[0]Ctrl(2) - nullptr or size mismatch (20, 20), (0, 12)"),
                               testing::HasSubstr("[0]Ctrl(1) - nullptr or size mismatch (0, 36)")));
}

TEST_F(NonReliableProcessor, ItsSelfTestLearnsOneLightAndThenAnother)
{
    state.param.enqueue_threshold = 0.9f;
    state.param.lv_diff_high = 30;
    nonreliable_processor_test_main(state);
    // The spatial gain; the first light; the spatial gain after the jump; half the second light; all of it.
    for (const char* result : {"frame0: (1000, 512, 700)", "frame5: (600, 512, 1400)", "frame8: (1000, 512, 700)",
                               "frame11: (1050, 512, 750)", "frame15: (1100, 512, 800)"})
        EXPECT_THAT(log.text(), testing::HasSubstr(result));
    // A lock left set would make later simulation inputs go unheeded.
    EXPECT_FALSE(state.init.simulation_lock);
}

} // namespace
} // namespace awb
