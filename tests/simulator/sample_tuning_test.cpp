// The sample tuning puts what the sample sensors see where the library expects it.
#include <gtest/gtest.h>

#include "runtime/light_area.h"
#include "simulator/tuning/tuning.h"

namespace sim {
namespace {

/// By the library's fixed-point arithmetic, not the simulator's own.
int light_of(const Color& color, const Tuning& tuning)
{
    const awb::Rgb rgb{static_cast<int>(color.r), static_cast<int>(color.g), static_cast<int>(color.b)};
    return awb::awb_rgb12_light_area(rgb, tuning.normal.awbarea.light, tuning.stat_config.rotation);
}

TEST(SampleTuning, PutsEachGreyOfBothSensorsInTheAreaOfItsLight)
{
    for (const Sensor& sensor : {kSampleSensor, kSecondSensor}) {
        const Tuning tuning = sample_tuning(sensor);
        for (const LightInfo& light : kLights)
            EXPECT_EQ(light_of(sensor.grey(light.light), tuning), light.code) << light.name;
    }
}

TEST(SampleTuning, TakesNeitherFoliageNorSkinForAGrey)
{
    const Tuning tuning = sample_tuning();
    for (const Surface& surface : {kFoliage, kLightSkin})
        EXPECT_EQ(light_of(kSampleSensor.see(surface, Light::kD65), tuning), AWB_LIGHT_OUTSIDE);
}

} // namespace
} // namespace sim
