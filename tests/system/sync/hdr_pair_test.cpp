// The registers of two cameras in HDR. Each sees a lamp-lit room with a window, but not the same lamp or sky.
#include "simulator/hdr_statistics.h"
#include "simulator/tuning/hdr.h"
#include "system/sync/synced_pair.h"

namespace awb::test {
namespace {

using enum sim::Light;
using testing::Each;
using testing::Not;

// Runs two cameras through HDR frames with different lamps and windows, syncs them, and compares
// the registers made for each with the gains they should carry. The fixture prepares both tunings,
// and shoot_both starts the pair, so a test has to change a tuning before calling it. One check
// then covers gains, nodes and slopes, for the shared output as well as for the standby results.
constexpr uint32_t kRatio = 400;

class HdrPair : public SyncedPair, public testing::WithParamInterface<sim::Generation> {
protected:
    HdrPair()
    {
        setup.generation = GetParam();
        for (sim::Tuning& tuning : tunings)
            sim::tune_hdr(tuning);
    }

    void shoot(sim::Camera& camera, sim::Light room, sim::Light window)
    {
        // The window takes the right-hand quarter of the view and is far brighter than the room.
        const sim::Scene view =
            under(room).add_noise(1).paint({.x = kWidth * 3 / 4}, sim::kSampleSensor.grey(window, 12000));
        sim::HdrStatistics statistics(view, tunings[0].stat_config, kRatio);
        camera.input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
        camera.input.hdr_ratio = kRatio;
        camera.input.hdr_mode = 1;
        // The statistics are handed over anew before each of the two frames. A failed assertion
        // leaves only this function; shoot_both carries on.
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_HLS_BUF, statistics.hand_over()), AWB_OK);
            ASSERT_EQ(camera.run_frame(), AWB_OK);
        }
    }

    sim::CameraPair& shoot_both()
    {
        sim::CameraPair& pair = start();
        shoot(pair[0], kTungsten, kD65);
        shoot(pair[1], kD50, kTriBand);
        pair.sync();
        return pair;
    }

    static void expect_registers(const awb_hdr_regs_v7_s_t& registers, const awb_gain_t& le, const awb_gain_t& se,
                                 const awb_output_t& frame)
    {
        EXPECT_EQ(registers.valid, 1u);
        EXPECT_THAT(registers.le_gain, Each(GainNear(le, 1)));
        EXPECT_THAT(registers.se_gain, Each(GainNear(se, 1)));
        EXPECT_EQ(registers.start_node, frame.hdr_start_node);
        EXPECT_EQ(registers.stop_node, frame.hdr_stop_node);

        const double span = registers.stop_node - registers.start_node;
        // Slopes count in units of 1/4096 per step between the nodes: a slope of -2048 over a span
        // of 1000 lowers the gain by 500. Starting from the first gain, the line must arrive at
        // the second, give or take 4 for rounding.
        const auto reached = [&](uint32_t from, int32_t slope) { return from + slope * span / 4096; };
        EXPECT_NEAR(reached(registers.le_gain[0].r, registers.slopes.r), registers.se_gain[0].r, 4);
        EXPECT_NEAR(reached(registers.le_gain[0].b, registers.slopes.b), registers.se_gain[0].b, 4);
    }
};

TEST_P(HdrPair, BothExposuresOfTheSlaveFollowTheMaster)
{
    sim::CameraPair& pair = shoot_both();
    const awb_gain_t le = own_gain(0);
    const awb_gain_t se = pair[0].output.se_protected_gain;
    ASSERT_THAT(se, NeutralWithin(3, sim::kSampleSensor.grey(kD65)));
    // Unless the slave's own result is clearly different, the matches below would prove nothing
    // about the sync.
    ASSERT_THAT(pair[1].output.se_protected_gain, Not(GainNear(se, 10)));

    for (const uint32_t camera : {0, 1}) {
        SCOPED_TRACE(camera);
        // Both cameras carry the master's gains, but each keeps the start and stop nodes of its
        // own frame.
        expect_registers(pair.shared_out.isp[camera].v7_s, le, se, pair[camera].output);
        expect_registers(pair.standby[camera].isp_standby.v7_s, le, se, pair[camera].output);
        EXPECT_THAT(pair.standby[camera].standby_se_gain, GainNear(se, 1));
    }
}

TEST_P(HdrPair, ASlaveThatRunsFreeProgramsItsOwnGains)
{
    tunings[1].sync.standbysync.SyncOpt = AWBSYNC_OPTION_FREE_RUN;
    sim::CameraPair& pair = shoot_both();
    ASSERT_THAT(own_gain(1), NeutralWithin(3, sim::kSampleSensor.grey(kD50)));
    expect_registers(pair.standby[1].isp_standby.v7_s, own_gain(1), pair[1].output.se_protected_gain, pair[1].output);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, HdrPair, OnEachGeneration::values(), OnEachGeneration::name);

} // namespace
} // namespace awb::test
