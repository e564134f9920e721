// The text commands of the tuning tool, as they arrive through system properties.
#include <optional>

#include <gmock/gmock.h>

#include "platform/system_properties.h"
#include "runtime/properties.h"
#include "simulator/camera.h"
#include "support/debug_blocks.h"
#include "support/environment.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

const sim::Color kGrey = sim::kSampleSensor.grey(sim::Light::kTungsten);

class DebugTool : public testing::Test {
protected:
    // Forces sensor index 4 on any setup, to match the ".4" of the property names. The frame shot
    // here gives the tool an estimate to report.
    void start(sim::Setup setup = {})
    {
        setup.sensor_index = 4;
        camera.emplace(setup);
        camera->shoot(sim::Scene(kGrey));
    }

    /// The reply that one frame gives.
    std::string ask(const std::string& command)
    {
        // The reply starts out empty, so a frame that answers nothing yields "". The camera clears
        // the input once it has taken a command, which is what `acknowledged` records; both are
        // read before the scoped properties end.
        const ScopedProperty input("vendor.debug.awb.input.4", command);
        const ScopedProperty output("vendor.debug.awb.output.4", "");
        camera->shoot();
        acknowledged = property_text(system_property_get, "vendor.debug.awb.input.4")[0] == '\0';
        return property_text(system_property_get, "vendor.debug.awb.output.4").data();
    }

    // Declared before the camera so that it is set ahead of initialisation and outlives the
    // camera. Optional, so that a test can withdraw it.
    std::optional<ScopedProperty> enable{std::in_place, "vendor.debug.awb.enable.4", "1"};
    std::optional<sim::Camera> camera;
    bool acknowledged = false;
};

TEST_F(DebugTool, ReadsTheValuesOfTheLastEstimate)
{
    start();
    const awb_output_t& output = camera->output;
    ASSERT_THAT(output.pv_awb_gain, NeutralWithin(2, kGrey));
    // In "5 1 1" the 5 picks the parameter command, the next number the value, and the last one
    // the action: 1 reads, 2 stores what follows.
    EXPECT_EQ(ask("5 1 1"), "AWBParams awb_gain_r " + std::to_string(output.pv_awb_gain.r) + " ");
    EXPECT_EQ(ask("5 3 1"), "AWBParams awb_gain_b " + std::to_string(output.pv_awb_gain.b) + " ");
    EXPECT_EQ(ask("5 13 1"), "AWBParams awb_lit_prob0_t 100 ") << "every block is tungsten";
}

TEST_F(DebugTool, HasNoValuesOfTheSecondGeneration)
{
    start({.generation = sim::Generation::kSecond});
    // The value keeps its name in the reply but reads 0, although the camera has made an estimate.
    EXPECT_EQ(ask("5 1 1"), "AWBParams awb_gain_r 0 ");
}

TEST_F(DebugTool, OverridesThePreviewGainFromTheNextFrameOn)
{
    start();
    // Storing a red gain changes nothing by itself; option 2 switches the override on. The frame
    // that takes the option still gives the estimated gain, and the one after it gives 600.
    EXPECT_EQ(ask("5 37 2 600"), "AWBParams dbg_gain_r 600 ");
    EXPECT_EQ(ask("5 36 2 2"), "AWBParams dbg_gain_option 2 ");
    EXPECT_THAT(camera->output.pv_awb_gain, NeutralWithin(2, kGrey));
    EXPECT_THAT(camera->shoot().pv_awb_gain, GainNear({600, 512, 512}));

    EXPECT_EQ(ask("5 37 2"), "AWBParams dbg_gain_r 0 ") << "a set without a value stores nothing";
    EXPECT_THAT(camera->output.pv_awb_gain, GainNear({600, 512, 512}));
}

TEST_F(DebugTool, AnswersOddCommandsSafely)
{
    start();
    // Number 0 has a name and keeps a stored 7, while 40 and -1 are echoed as numbers and stay 0.
    // An unknown action such as 3 reports 0, and a command without an action fails. Each one is
    // still acknowledged.
    const std::pair<const char*, const char*> kCases[] = {
        {"5 0 1", "AWBParams unknow 0 "},  {"5 0 2 7", "AWBParams unknow 7 "},
        {"5 40 1", "AWBParams 40 0 "},     {"5 40 2 7", "AWBParams 40 0 "},
        {"5 -1 2 7", "AWBParams -1 0 "},   {"5 1 3 7", "AWBParams awb_gain_r 0 "},
        {"5 1", "[ERROR] Fail 1 "},        {"4 17 3", "DBIDAssign 17 "},
        {"3 82 1", "DBParamReload 82 1 "}, {"3 41 1", "DBParamReload grouphwstat 1 "},
    };
    for (const auto& [command, reply] : kCases) {
        EXPECT_EQ(ask(command), reply);
        EXPECT_TRUE(acknowledged) << command;
    }
    EXPECT_THAT(camera->shoot().pv_awb_gain, NeutralWithin(2, kGrey)) << "nothing that they stored is acted on";
}

TEST_F(DebugTool, StaysSilentUnlessEnabledAtInitialisation)
{
    // The switch is off only while the camera starts. Turning it on afterwards has no effect, so
    // the command stays in the property, unanswered.
    enable.reset();
    start();
    enable.emplace("vendor.debug.awb.enable.4", "1");
    EXPECT_EQ(ask("5 1 1"), "");
    EXPECT_FALSE(acknowledged);
}

TEST_F(DebugTool, AcknowledgesAReloadWithoutADatabase)
{
    // With tuning from NVRAM there is no row to reload. The cleared input is then the only sign
    // that the command arrived.
    start({.source = sim::TuningSource::kNvram});
    EXPECT_EQ(ask("3 0 1"), "");
    EXPECT_TRUE(acknowledged);
}

TEST_F(DebugTool, ReloadsAnEditedRowOfTheDatabaseInUseUnderTheSameId)
{
    start();
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_DB_PATH, camera->database().awb_paths()), AWB_OK);
    camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1});

    sim::Tuning tuning = sim::sample_tuning();
    tuning.normal.chip.gain_max = 1000; // less than the blue gain that tungsten needs
    camera->database().put(1, tuning);
    // The edit is in the file but not yet in force: this gain still has a blue above the new limit
    // of 1000.
    EXPECT_THAT(camera->shoot().pv_awb_gain, NeutralWithin(2, kGrey));

    EXPECT_EQ(ask("3 0 1"), "DBParamReload groupnormal 1 ");
    // The limit shows on the frame after the command. The ID is 1 before and after, so a reload
    // that compared IDs would have skipped the edited row.
    EXPECT_EQ(camera->shoot().pv_awb_gain.b, 1000u);
    EXPECT_EQ(DebugBlocks(*camera).info.header.param_id, 1);
}

} // namespace
} // namespace awb::test
