// Two synchronised cameras with different sensors, database tuning, faces, all scene assists and HDR.
#include <array>

#include <gmock/gmock.h>

#include "simulator/camera_pair.h"
#include "simulator/full_view.h"
#include "simulator/tuning/sync.h"
#include "support/gain_matchers.h"
#include "system/debug/recorded_camera.h"

namespace awb::test {
namespace {

using enum sim::Light;
using namespace testing;

constexpr std::array kSensors{sim::kSampleSensor, sim::kSecondSensor};
constexpr int kFramesToSettle = 26;

sim::Tuning tuning_for(const sim::Sensor& sensor)
{
    sim::Tuning tuning = sim::full_tuning(sensor);
    sim::tune_sync(tuning, AWBSYNC_METHOD_CCT_MAPPING, sensor);
    return tuning;
}

class Phone {
public:
    explicit Phone(const sim::Setup& setup) : pair(tuning_for(kSensors[0]), tuning_for(kSensors[1]), setup)
    {
        for (const uint32_t camera : {0, 1}) {
            sim::enable_assists(pair[camera]);
            pair[camera].input.speed_mode = AWB_SPEED_MODE_SMOOTH;
        }
    }

    void film(sim::Light light)
    {
        for (const uint32_t camera : {0, 1})
            pair.show(camera, views[camera].emplace(light, kSensors[camera]).scene().exposed(1));
        for (int frame = 0; frame < kFramesToSettle; ++frame) {
            for (const uint32_t camera : {0, 1}) {
                views[camera]->post(pair[camera]);
                ASSERT_EQ(pair[camera].run_frame(), AWB_OK);
            }
            pair.sync();
        }
    }

    void set_mode(uint32_t mode)
    {
        for (const uint32_t camera : {0, 1})
            pair[camera].send(AWB_ALGO_CTRL_SET_MODE, mode);
    }

    void expect_neutral(sim::Light light)
    {
        for (const uint32_t camera : {0, 1}) {
            SCOPED_TRACE(Message() << "camera " << camera << " under " << sim::info(light).name);
            const sim::Color grey = kSensors[camera].grey(light);
            EXPECT_THAT(pair[camera].output.pv_awb_gain, NeutralWithin(4, grey));
            EXPECT_THAT(pair[camera].output.se_protected_gain, NeutralWithin(4, grey));
            EXPECT_THAT(pair.gain(camera), NeutralWithin(4, grey));
        }
    }

    std::array<std::optional<sim::FullView>, 2> views; ///< the cameras point into these
    sim::CameraPair pair;
};

void run_through_a_day(Phone& phone)
{
    for (const sim::Light light : {kTungsten, kD65}) {
        phone.film(light);
        phone.expect_neutral(light);
    }

    // A preset does not care what the light is.
    phone.set_mode(AWB_MODE_PRESET_FIRST + static_cast<uint32_t>(kTungsten));
    phone.film(kD65);
    EXPECT_THAT(phone.pair[0].output.pv_awb_gain, GainNear(kSensors[0].gain(kTungsten), 1));
    phone.set_mode(AWB_MODE_AUTO);
    phone.film(kD50);
    phone.expect_neutral(kD50);

    phone.pair.switch_to(1);
    phone.film(kTungsten);
    phone.expect_neutral(kTungsten);

    for (const uint32_t camera : {0, 1})
        phone.pair[camera].reload_tuning();
    phone.film(kD65);
    phone.expect_neutral(kD65);
}

class EverythingOn : public RecordedCamera, public WithParamInterface<sim::Generation> {};

TEST_P(EverythingOn, TheGainsFollowTheLightAndTheRecordingReplaysAlike)
{
    begin_recording(0);
    Phone phone({.generation = GetParam(), .isp = sim::FullView::kIsp});
    run_through_a_day(phone);
    finish(phone.pair[0]);

    // The sync's requests are not replayed, and no frame depends on them.
    const ReplayLogs logs = replay_in_new_process(phone.pair[0].database());
    EXPECT_THAT(logs.verdicts, Contains("awb_algo_main Pass").Times(phone.pair[0].input.magic_number));
    EXPECT_THAT(logs.exceptions(), Each(AllOf(StartsWith("AWB_ALGO_CTRL_SYNC_"), EndsWith(" Skip"))));
}

INSTANTIATE_TEST_SUITE_P(, EverythingOn, Values(sim::Generation::kFirst, sim::Generation::kSecond));

} // namespace
} // namespace awb::test
