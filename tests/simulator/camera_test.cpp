// The simulated camera itself: its two tuning sources agree, and it frees its slot.
#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/gain_matchers.h"

namespace sim {
namespace {

using awb::test::GainNear;
using awb::test::NeutralWithin;
using testing::Not;

TEST(Camera, NvramCarriesTheSampleTuningAsTheDatabaseDoes)
{
    Camera from_database({.source = TuningSource::kDatabase, .sensor_index = 0});
    Camera from_nvram({.source = TuningSource::kNvram, .sensor_index = 1});
    const Color grey = kSampleSensor.grey(Light::kCoolWhite);
    EXPECT_THAT(from_nvram.output.pv_awb_gain, Not(NeutralWithin(2, grey)));

    EXPECT_THAT(from_nvram.film(Scene(grey), 2).pv_awb_gain, GainNear(from_database.film(Scene(grey), 2).pv_awb_gain));
    EXPECT_THAT(from_nvram.shoot().pv_awb_gain, NeutralWithin(2, grey));
}

TEST(Camera, LeavesItsSlotFreeForTheNext)
{
    for (const TuningSource source : {TuningSource::kNvram, TuningSource::kDatabase}) {
        for (const Generation generation : {Generation::kSecond, Generation::kFirst}) {
            Camera camera({.generation = generation, .source = source});
            const awb_info_t& info = camera.shoot(Scene(kSampleSensor.grey(Light::kTungsten))).awb_info;
            // Only the first generation estimates light probabilities.
            EXPECT_EQ(info.light_prob.p[AWB_LIGHT_T], generation == Generation::kFirst ? 100 : 0);
        }
    }
}

} // namespace
} // namespace sim
