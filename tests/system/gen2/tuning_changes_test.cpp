// Tuning that is missing, replaced or damaged.
#include <random>

#include "instance/slot.h"
#include "second_generation.h"
#include "simulator/tuning/assists.h"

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
