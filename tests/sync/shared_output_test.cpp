// The registers in the shared output, from frames that are published by hand.
#include <memory>

#include "instance/slot.h"
#include "simulator/camera_pair.h"
#include "simulator/tuning/sync.h"
#include "support/gain_matchers.h"
#include "sync/sync.h"

namespace awb::test {
namespace {

using testing::Each;
using testing::ElementsAre;

// Both cameras publish this as their long exposure gain in each test here, so they differ just in
// short exposure and registers.
constexpr awb_gain_t kLong{900, 512, 800};
constexpr awb_gain_t kShort{1100, 512, 700};

sim::CameraPair pair_on(sim::Isp isp, awbsync_method method)
{
    const sim::Tuning tuning = sim::sample_sync_tuning(method);
    return {tuning, tuning, {.isp = isp}};
}

// Members that a test leaves out are zero, so an empty {} publishes registers whose valid flag is
// 0.
void publish(uint32_t camera, const awb_gain_t& se_gain, const awb_hw_info_t& registers)
{
    const auto output = std::make_unique<awb_output_t>();
    output->private_info[0] = registers;
    awb_sync_publish(camera, {.awb_gain = kLong, .se_gain = se_gain}, {}, *output);
}

// A slope is the short value minus the long one, times 4096, over the node distance. Red gives
// (1100 - 900) * 4096 / 2048 = 400 and blue (700 - 800) * 2 = -200.
TEST(SharedOutput, ACameraAloneInHdrKeepsItsShortExposureOnIsp8)
{
    sim::CameraPair pair = pair_on(sim::Isp::k8_0, AWBSYNC_METHOD_FREE_RUN);
    for (const uint32_t in_hdr : {0, 1}) {
        // Clears what the first pass left, since the camera that was in HDR then must now show
        // nothing but zeros.
        pair.shared_out = {};
        publish(in_hdr, {}, {.v8_0 = {.valid = 1, .se_matrix = {1100, 0, 0, 0, 512, 0, 0, 0, 700}, .stop_node = 2048}});
        publish(1 - in_hdr, {}, {});
        pair.sync();

        const awb_hdr_regs_v8_0_t& registers = pair.shared_out.isp[in_hdr].v8_0;
        EXPECT_THAT(registers.le_matrix, ElementsAre(900, 0, 0, 0, 512, 0, 0, 0, 800));
        EXPECT_THAT(registers.se_matrix, ElementsAre(1100, 0, 0, 0, 512, 0, 0, 0, 700));
        EXPECT_THAT(registers.slopes, ElementsAre(400, 0, 0, 0, 0, 0, 0, 0, -200));
        EXPECT_THAT(pair.shared_out.isp[1 - in_hdr].words, Each(0u));
    }
}

// With ccm_enable set, the master's short matrix and slopes arrive unchanged instead of being
// worked out from the gains. The slave's own state and stop node stay, and the short gain travels
// separately in se_gain.
TEST(SharedOutput, WithBlendedColourMatricesTheSlaveGetsTheMastersAndItsGainBeside)
{
    sim::CameraPair pair = pair_on(sim::Isp::k8_0, AWBSYNC_METHOD_FREE_RUN);
    awb_get_inst(1)->tuning.hdr.hdrconfig.ccm_enable = 1;
    publish(0, kShort, {.v8_0 = {.valid = 1, .se_matrix = {1, 2, 3}, .stop_node = 100, .slopes = {4, 5, 6}}});
    publish(1, kUnityGain, {.v8_0 = {.valid = 1, .state = 7, .se_matrix = {9, 9, 9}, .stop_node = 200}});
    pair.sync();

    const awb_hdr_regs_v8_0_t& registers = pair.shared_out.isp[1].v8_0;
    EXPECT_THAT(registers.se_matrix, ElementsAre(1, 2, 3, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(registers.slopes, ElementsAre(4, 5, 6, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(registers.state, 7u);
    EXPECT_EQ(registers.stop_node, 200);
    EXPECT_THAT(pair.shared_out.se_gain, GainNear(kShort, 1));
    EXPECT_EQ(pair.standby[1].standby_se_gain, pair.shared_out.se_gain);
}

// The slave takes over the master's short gain but keeps its own stop node and upper slopes. Its
// red slope is therefore 200 * 4096 / 4096 = 200.
TEST(SharedOutput, TwoCamerasInHdrShareTheShortExposureOnIsp7_0)
{
    sim::CameraPair pair = pair_on(sim::Isp::k7_0, AWBSYNC_METHOD_FREE_RUN);
    publish(0, {}, {.v7_0 = {.valid = 1, .se_gain = {kShort}, .stop_node = 1024}});
    publish(1, {},
            {.v7_0 = {.valid = 1, .se_gain = {kUnityGain}, .stop_node = 4096, .upper_slopes = {{}, {}, {.b = 5}}}});
    pair.sync();

    // The same registers must reach both the shared output and the slave's standby record.
    for (const awb_hdr_regs_v7_0_t& registers : {pair.shared_out.isp[1].v7_0, pair.standby[1].isp_standby.v7_0}) {
        EXPECT_THAT(registers.le_gain, Each(kLong));
        EXPECT_THAT(registers.se_gain, Each(GainNear(kShort, 1)));
        EXPECT_NEAR(registers.slopes.r, 200, 11);
        EXPECT_EQ(registers.upper_slopes[2].b, 5);
    }
    // The same 200 of red over the master's shorter distance: 200 * 4096 / 1024 = 800.
    EXPECT_EQ(pair.standby[0].isp_standby.v7_0.slopes.r, 800);
}

// The two short gains and the upper slope survive, while the long gain is filled in and the slope
// becomes 200 * 4096 / 2048 = 400. The published derived value of 6 comes out as 0.
TEST(SharedOutput, ACameraAloneInHdrKeepsItsOtherRegistersOnIsp7s)
{
    sim::CameraPair pair = pair_on(sim::Isp::k7s, AWBSYNC_METHOD_FREE_RUN);
    publish(0, {}, {});
    publish(1, {},
            {.v7_s = {
                 .valid = 1, .se_gain = {kShort, kUnityGain}, .stop_node = 2048, .upper_slopes = {5}, .derived = {6}}});
    pair.sync();

    const awb_hdr_regs_v7_s_t& registers = pair.shared_out.isp[1].v7_s;
    EXPECT_THAT(registers.le_gain, Each(kLong));
    EXPECT_THAT(registers.se_gain, ElementsAre(kShort, kUnityGain));
    EXPECT_EQ(registers.slopes.r, 400);
    EXPECT_EQ(registers.upper_slopes.r, 5);
    EXPECT_THAT(registers.derived, Each(0u));
}

} // namespace
} // namespace awb::test
