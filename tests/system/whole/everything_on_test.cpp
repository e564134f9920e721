// Two synchronised cameras with different sensors, database tuning, faces, all scene assists and HDR.
#include <array>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "simulator/camera_pair.h"
#include "simulator/full_view.h"
#include "simulator/tuning/gen2.h"
#include "simulator/tuning/sync.h"
#include "support/debug_blocks.h"
#include "support/gain_matchers.h"
#include "support/lut_bench.h"
#include "system/debug/recorded_camera.h"

namespace awb::test {
namespace {

using enum sim::Light;
using namespace testing;

constexpr std::array kSensors{sim::kSampleSensor, sim::kSecondSensor};
constexpr int kFramesToSettle = 26;

/// The second generation's predictors, each with a debug group of its own, by which the debug record sums its weight.
enum Predictor : uint8_t { kStatistics, kFace, kColorSensor, kColorMap, kGreyPaper, kPredictors };

/// The sun assist puts its classes into a map by which a detector can be narrowed. This one finds what the host's
/// segmentation calls grey, whatever its colour.
constexpr uint8_t kGreyDetector = 1;

/// Lets the colour sensor, the colour map and the sun assist's grey references predict a gain each, beside the face.
/// Each is sure of itself in the scenes here, so the four share the gain equally, and the statistics below them get
/// nothing.
void predict_from_assists(config::awb_groupnormal2_Param& group)
{
    const auto predictor = [&](Predictor id, int confidence, float full_at, int gain_r, int gain_b) {
        awb2_ig_param_t& entry = group.integrator.predictors[id];
        entry.conf = sim::confidence_from(sim::add_lut(group, sim::Curve{{0, 0}, {full_at, 1}}), confidence);
        entry.gain = sim::gain_from_properties(gain_r, gain_b);
    };
    constexpr int kFront = AWB2_PROP_CS0;
    predictor(kColorSensor, kFront + AWB2_PROP_CS_STABLE_CONF, 50, kFront + AWB2_PROP_CS_GAIN_R,
              kFront + AWB2_PROP_CS_GAIN_B);
    predictor(kColorMap, AWB2_PROP_MA_CONF, 0.5f, AWB2_PROP_MA_GAIN_R, AWB2_PROP_MA_GAIN_B);

    awb2_od_param_t& grey = group.objectdetector.detectors[kGreyDetector] = sim::detector_around(group, {0, 0}, 2048);
    grey.modifiers[0] = {.enable = 1, .map = AWB2_MAP_SA_CLASS, .label_mask = 1u << SA_CLASS_GREY};
    // The host's segmentation marks a sheet of paper, some 5% of the frame.
    predictor(kGreyPaper, AWB2_PROP_OD_CONF + kGreyDetector, 0.02f, AWB2_PROP_OD_GAIN_R + kGreyDetector,
              AWB2_PROP_OD_GAIN_B + kGreyDetector);

    for (uint8_t id = 0; id < kPredictors; ++id)
        group.integrator.predictors[id].gain.debug_group = id;
    sim::set_predictor_levels(group, {{kFace, kColorSensor, kColorMap, kGreyPaper}, {kStatistics}});
}

sim::Tuning tuning_for(const sim::Sensor& sensor)
{
    sim::Tuning tuning = sim::full_tuning(sensor);
    sim::tune_sync(tuning, AWBSYNC_METHOD_CCT_MAPPING, sensor);
    predict_from_assists(tuning.normal2);
    return tuning;
}

class Phone {
public:
    explicit Phone(const sim::Setup& setup)
        : pair(tuning_for(kSensors[0]), tuning_for(kSensors[1]), setup), generation(setup.generation)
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
            if (generation == sim::Generation::kSecond)
                expect_predictions_of_every_assist(camera, light);
        }
    }

    /// Every source tells the truth about the light. A gain that makes the grey neutral is what each should predict.
    void expect_predictions_of_every_assist(uint32_t camera, sim::Light light)
    {
        const DebugBlocks blocks(pair[camera]);
        DebugBench record;
        dbg_info_unpack(record.fields.entries, std::as_bytes(std::span(blocks.info.gen2.records)), 0);

        const std::vector<float> weights = record.items<float>(kDbgIgGroupWeights);
        EXPECT_THAT(weights, ElementsAre(0, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0));
        const std::vector<uint8_t> listed = record.items<uint8_t>(kDbgFusedIg);
        const std::vector<uint16_t> gains_r = record.items<uint16_t>(kDbgFusedGainR);
        const std::vector<uint16_t> gains_b = record.items<uint16_t>(kDbgFusedGainB);
        ASSERT_THAT(listed, IsSupersetOf({kFace, kColorSensor, kColorMap, kGreyPaper}));
        for (size_t row = 0; row < listed.size(); ++row) {
            SCOPED_TRACE(Message() << "predictor " << int{listed[row]});
            EXPECT_THAT(make_gain(gains_r.at(row), AWB_GAIN_UNIT, gains_b.at(row)),
                        GainNear(kSensors[camera].gain(light), 1));
        }
    }

    std::array<std::optional<sim::FullView>, 2> views; ///< the cameras point into these
    sim::CameraPair pair;
    sim::Generation generation;
};

void run_through_a_day(Phone& phone)
{
    for (const sim::Light light : {kTungsten, kD65}) {
        phone.film(light);
        phone.expect_neutral(light);
    }

    // A preset does not care what the light is.
    phone.set_mode(preset_of(kTungsten));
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

INSTANTIATE_TEST_SUITE_P(, EverythingOn, OnEachGeneration::values(), OnEachGeneration::name);

} // namespace
} // namespace awb::test
