// Tuning that is missing, replaced or damaged.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "chroma_eq/debug/assists.h"
#include "instance/slot.h"
#include "second_generation.h"
#include "simulator/assist_inputs.h"
#include "simulator/faces.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/face_v2.h"

namespace awb::test {
namespace {

using Gen2Tuning = SecondGeneration;

TEST_F(Gen2Tuning, AForcedReloadBringsTheNewLuts)
{
    start();
    group.nonreliablepx.spatial_r_lut = sim::add_lut(group, gain_of(kHorizon).r);
    group.nonreliablepx.spatial_b_lut = sim::add_lut(group, gain_of(kHorizon).b);
    camera->database().put(1, group);
    constexpr int kNormal2SubModule = 65;
    awb_db_clearCacheParam(awb_get_inst(0)->tuning_source.database.get(), kNormal2SubModule, 1);
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.reload = 1}), AWB_OK);
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kHorizon), 0.3));
}

TEST_F(Gen2Tuning, ALoadWithoutRefreshReachesTheProcessorsAtInitDone)
{
    start();
    group.nonreliablepx.spatial_r_lut = sim::add_lut(group, gain_of(kHorizon).r);
    group.nonreliablepx.spatial_b_lut = sim::add_lut(group, gain_of(kHorizon).b);
    camera->database().put(2, tuning);
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{0, 2, 2}), AWB_OK);
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kD65), 0.3));

    camera->get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{});
    ASSERT_EQ(camera->control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF), AWB_OK);
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kHorizon), 0.3));
}

TEST_F(Gen2Tuning, KeysThatNameNoSetHoldTheTargetUntilOneIsLoaded)
{
    start();
    camera->database().put_key(kKeyApp, 12, 3);
    camera->database().put_rule(1, {{kKeyApp, {3}}}, {0, 0, 0, 0});
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_DB_PATH, camera->database().awb_paths()), AWB_OK);
    reload();
    const awb_gain_t warm = shoot(grey(kTungsten));

    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .app = 12}), AWB_OK);
    EXPECT_THAT(shoot(grey(kD65)), GainNear(warm));
    reload();
    EXPECT_THAT(shoot(grey(kD65)), NeutralWithin(1, grey(kD65)));
}

/// Every assist on, each with a scene of its own: a blue sky in the top left, a face under daylight lower right,
/// before a wall under tungsten, with a colour map and a colour sensor that see tungsten.
class KeptAssists : public SecondGeneration {
protected:
    static constexpr sim::Rect kSky{.width = 64, .height = 64};
    static constexpr sim::Rect kFace{80, 48, 32, 32};

    /// The face's summary, as far as it carries what the face has learnt.
    struct FaceSummary {
        int16_t ir_ratio, outdoor_prob, face_num, face_x, face_y, neut_x, neut_y, gain_r, gain_b, size_ratio,
            stable_score, stat_conf, size_conf, stable_conf, final_conf, status;
    };

    /// The records that carry each assist's state.
    struct Records {
        std::vector<FaceSummary> face;
        std::vector<awb2_dbg_color_sensor_t> color_sensor;
        std::vector<awb2_dbg_sun_assist_t> sun;
        std::vector<int16_t> sun_probability;
        std::vector<uint32_t> sun_classes;
        std::vector<uint16_t> map_ids; ///< of the map's properties
        std::vector<float> map_values;
        std::vector<int32_t> map_view; ///< the mean point and the size of the map's own record, while it has one
    };

    KeptAssists()
    {
        sim::tune_face_v2(tuning);
        sim::tune_color_sensor(tuning);
        sim::tune_sun_assist(tuning);
        sim::tune_map_assist(tuning);
    }

    /// A camera whose database maps app 12 to no parameter set.
    void start_with_every_assist()
    {
        start().show(scene);
        camera->input.light_value = 120;
        camera->database().put_key(kKeyApp, 12, 3);
        camera->database().put_rule(1, {{kKeyApp, {3}}}, {0, 0, 0, 0});
        ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_DB_PATH, camera->database().awb_paths()), AWB_OK);
        reload();
        for (const uint32_t id :
             {AWB_ALGO_CTRL_SET_SA_ENABLE, AWB_ALGO_CTRL_SET_MA_ENABLE, AWB_ALGO_CTRL_SET_CS_ENABLE})
            ASSERT_EQ(camera->set(id, uint32_t{1}), AWB_OK);
        ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(scene, {{kFace}})), AWB_OK);
    }

    /// A frame of video with a new segmentation, and a new colour map or sensor reading when given.
    void film(const sim::ColorMap* map, bool new_reading)
    {
        ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_SA_INFO, sky.info()), AWB_OK);
        if (map) {
            ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_MA_INFO, map->info()), AWB_OK);
        }
        if (new_reading) {
            ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_CS_INFO, sim::color_reading(2856)), AWB_OK);
        }
        camera->film();
    }

    /// Long enough for the face to be believed fully; the sensor reads only in the first two frames.
    void learn_the_scene()
    {
        for (int frame = 0; frame < 26; ++frame)
            film(&tungsten_map, frame < 2);
    }

    Records records()
    {
        const auto ids = debug_record<uint16_t>(kDbgPropId);
        const auto values = debug_record<float>(kDbgPropValue);
        Records kept{.face = debug_record<FaceSummary>(kDbgFaceSummary),
                     .color_sensor = debug_record<awb2_dbg_color_sensor_t>(kDbgColorSensor),
                     .sun = debug_record<awb2_dbg_sun_assist_t>(kDbgSunSummary),
                     .sun_probability = debug_record<int16_t>(kDbgSunProbability),
                     .sun_classes = debug_record<uint32_t>(kDbgSunClassMap)};
        const awb_ma_debug_t* view = nullptr;
        awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_MA_DBG, nullptr, 0, &view, sizeof view);
        if (view) {
            kept.map_view = {view->mean_point.x, view->mean_point.y, static_cast<int32_t>(view->width),
                             static_cast<int32_t>(view->height)};
        }
        for (size_t i = 0; i < ids.size() && i < values.size(); ++i) {
            if (ids[i] >= AWB2_PROP_MA_CONF && ids[i] <= AWB2_PROP_MA_CCT) {
                kept.map_ids.push_back(ids[i]);
                kept.map_values.push_back(values[i]);
            }
        }
        return kept;
    }

    sim::Scene scene = sim::Scene(grey(kTungsten))
                           .paint(kSky, sim::kSampleSensor.see(sim::kBlueSky, kD65))
                           .paint(kFace, sim::kSampleSensor.see(sim::kLightSkin, kD50, 3000));
    const sim::SegmentationMap sky = sim::SegmentationMap().paint(kSky, SA_CLASS_SKY);
    const sim::ColorMap tungsten_map{grey(kTungsten)};
    const sim::ColorMap tri_band_map{grey(kTriBand)};
};

template <typename Item>
std::vector<uint8_t> bytes_of(const std::vector<Item>& items)
{
    const auto bytes = std::as_bytes(std::span(items));
    std::vector<uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    return copy;
}

template <typename... More>
std::vector<uint8_t> joined(std::vector<uint8_t> first, const More&... more)
{
    (first.insert(first.end(), more.begin(), more.end()), ...);
    return first;
}

// While no set is loaded the assists do not run, and their records stay as they were. The next set finds them where
// they were: the frame after it is the frame that a camera without the gap would have shot.
TEST_F(KeptAssists, KeysThatNameNoSetLeaveEveryAssistItsHistory)
{
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>(const Records&)> state;
    } kRows[] = {
        {"face", [](const Records& r) { return bytes_of(r.face); }},
        {"colour sensor", [](const Records& r) { return bytes_of(r.color_sensor); }},
        {"sun",
         [](const Records& r) {
             return joined(bytes_of(r.sun), bytes_of(r.sun_probability), bytes_of(r.sun_classes));
         }},
        {"map",
         [](const Records& r) { return joined(bytes_of(r.map_view), bytes_of(r.map_ids), bytes_of(r.map_values)); }},
    };

    // The same frames without the load. After the reload each assist has a new input: the map that of another light.
    start_with_every_assist();
    learn_the_scene();
    reload();
    film(&tri_band_map, true);
    const Records uninterrupted = records();

    start_with_every_assist();
    learn_the_scene();
    const Records before = records();
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .app = 12}), AWB_OK);
    film(nullptr, false);
    const Records during = records();
    reload();
    film(&tri_band_map, true);
    const Records after = records();

    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        ASSERT_THAT(row.state(before), testing::Not(testing::IsEmpty()));
        EXPECT_EQ(row.state(during), row.state(before));
        EXPECT_EQ(row.state(after), row.state(uninterrupted));
    }

    // What the records show of the history that went on.
    EXPECT_EQ(after.face.at(0).final_conf, 1024) << "a new face would start at 1024 / 4 / 8";
    EXPECT_THAT(camera->output.pv_awb_gain, GainNear(gain_of(kD50), 2));
    // Four readings make the sensor stable, each a quarter.
    EXPECT_EQ(before.color_sensor.at(0).stable_conf, 50);
    EXPECT_EQ(after.color_sensor.at(0).stable_conf, 75);
    // The sky is a third of the frame. A new assist would climb to that again from nothing.
    EXPECT_EQ(before.sun_probability.at(0), 1024 / 3);
    EXPECT_EQ(after.sun_probability.at(0), 1024 / 3);
    // The map's gain goes half its way to the new map at full confidence; a new assist would jump to it.
    const auto map_gain = [](const Records& r, awb2_prop_id_t id) {
        return r.map_values.at(std::find(r.map_ids.begin(), r.map_ids.end(), id) - r.map_ids.begin());
    };
    EXPECT_FLOAT_EQ(map_gain(before, AWB2_PROP_MA_GAIN_R), gain_of(kTungsten).r);
    EXPECT_NEAR(map_gain(after, AWB2_PROP_MA_GAIN_R), (gain_of(kTungsten).r + gain_of(kTriBand).r) / 2.0, 1);
    EXPECT_NEAR(map_gain(after, AWB2_PROP_MA_GAIN_B), (gain_of(kTungsten).b + gain_of(kTriBand).b) / 2.0, 1);
}

TEST_F(Gen2Tuning, WithoutADatabaseTheStartGainStays)
{
    const awb_gain_t first = start({.source = sim::TuningSource::kNvram}).output.pv_awb_gain;
    EXPECT_THAT(first, GainNear(tuning.normal.spatgain.gain[AWB_SPAT_TEMPORAL], 1));
    // That one was rounded to an XY point; the frames start from the tuned gain itself.
    const awb_gain_t seed = shoot(grey(kTungsten));
    EXPECT_THAT(seed, GainNear(tuning.normal.spatgain.gain[AWB_SPAT_TEMPORAL], 0.15));
    EXPECT_THAT(camera->film(4).pv_awb_gain, GainNear(seed));
}

TEST_F(Gen2Tuning, OutlivesTheDatabaseThatItCameFrom)
{
    start();
    const sim::Database empty;
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_DB_PATH, empty.awb_paths()), AWB_OK);
    EXPECT_THAT(shoot(grey(kTungsten)), NeutralWithin(1, grey(kTungsten)));
}

TEST_F(Gen2Tuning, AReloadCanTakeTheAssistsAway)
{
    const sim::Tuning plain = tuning;
    sim::tune_map_assist(tuning);
    sim::tune_sun_assist(tuning);
    sim::tune_color_sensor(tuning);
    group.faceawb.enable = 1;
    start();
    for (const uint32_t id : {AWB_ALGO_CTRL_SET_SA_ENABLE, AWB_ALGO_CTRL_SET_MA_ENABLE, AWB_ALGO_CTRL_SET_CS_ENABLE})
        camera->set(id, uint32_t{1});
    shoot(grey(kD50));
    ASSERT_THAT(debug_record<uint8_t>(kDbgSunSummary), testing::Not(testing::IsEmpty()));

    tuning = plain;
    reload();
    EXPECT_THAT(shoot(grey(kTungsten)), NeutralWithin(1, grey(kTungsten)));
    for (const DbgField field : {kDbgSunSummary, kDbgColorSensor, kDbgFaceSummary})
        EXPECT_THAT(debug_record<uint8_t>(field), testing::IsEmpty()) << field;
}

TEST_F(Gen2Tuning, ADescriptionBeyondThePoolLeavesTheTargetAlone)
{
    group.lutdescription.end_luts = UINT16_MAX;
    start();
    EXPECT_THAT(shoot(grey(kTungsten)), GainNear(gain_of(kD65), 0.3));
}

// The bounds checks of the debug build and the sanitizers are the judges.
TEST_F(Gen2Tuning, RandomRecordsGiveGainsThatTheIspTakes)
{
    std::mt19937 random(7);
    // Mostly small numbers, so that switches are on and ids lead somewhere.
    const auto scramble = [&](auto& record, uint32_t one_in) {
        for (std::byte& byte : std::as_writable_bytes(std::span(&record, 1))) {
            if (random() % one_in == 0)
                byte = static_cast<std::byte>(random() % (random() % 8 == 0 ? 256 : 12));
        }
    };
    sim::set_predictor_levels(group, {{0, 3, 5}, {1, 2}, {7}});
    const auto sound = std::make_unique<config::awb_groupnormal2_Param>(group);
    start().show(mixed_scene().add_noise(30));
    for (int round = 0; round < 6; ++round) {
        group = *sound;
        scramble(group.lutdescription.words, 30);
        scramble(group.lutdata, 20);
        scramble(group.objectdetector, 2);
        scramble(group.integrator, 2);
        scramble(group.nonreliablepx, 4);
        scramble(group.preferencepx, 2);
        reload();
        for (const awb_gain_t& gain : {camera->shoot().pv_awb_gain, camera->film().pv_awb_gain}) {
            EXPECT_GE(std::min({gain.r, gain.g, gain.b}), 1);
            EXPECT_LE(std::max({gain.r, gain.g, gain.b}), group.chip.gain_max);
        }
    }
}

} // namespace
} // namespace awb::test
