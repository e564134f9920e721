// What tests that drive the simulated camera on its sample sensor and tuning share: its greys, its presets and its
// two generations.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "simulator/camera.h"

namespace awb::test {

/// A grey card under `light`, as the sample sensor sees it.
inline sim::Color grey(sim::Light light, double level = sim::kWhiteLevel)
{
    return sim::kSampleSensor.grey(light, level);
}

/// The gain that makes the sample sensor's grey neutral under `light`.
inline awb_gain_t gain_of(sim::Light light)
{
    return sim::kSampleSensor.gain(light);
}

/// A grey card that fills the frame.
inline sim::Scene grey_card(sim::Light light)
{
    return sim::Scene(grey(light));
}

/// The sample tuning has a preset for each of its lights.
constexpr uint32_t preset_of(sim::Light light)
{
    return AWB_MODE_PRESET_FIRST + static_cast<uint32_t>(light);
}

/// For a suite that runs on both generations. A suite with a base of its own takes `values` and `name` alone.
class OnEachGeneration : public testing::TestWithParam<sim::Generation> {
public:
    static auto values() { return testing::Values(sim::Generation::kFirst, sim::Generation::kSecond); }
    static std::string name(const testing::TestParamInfo<sim::Generation>& info)
    {
        return info.param == sim::Generation::kFirst ? "First" : "Second";
    }
};

} // namespace awb::test
