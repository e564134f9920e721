// The set-ups that the tests of the interface share.
#pragma once

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {

/// The sample tuning has a preset for each of its lights.
constexpr uint32_t preset_of(sim::Light light)
{
    return AWB_MODE_PRESET_FIRST + static_cast<uint32_t>(light);
}

inline sim::Setup from_nvram(uint32_t awb_mode = AWB_MODE_AUTO)
{
    return {.source = sim::TuningSource::kNvram, .awb_mode = awb_mode};
}

inline sim::Scene grey_card(sim::Light light)
{
    return sim::Scene(sim::kSampleSensor.grey(light));
}

/// It lies in no light's area, so a manual mode gives its gain unchanged.
inline sim::Scene green_wall()
{
    return sim::Scene({100, 1500, 100});
}

inline constexpr awb_algo_ext_func_t kCapturingHooks{.print = LogCapture::print, .print_err = LogCapture::print_err};

/// For a suite that runs on both generations.
class OnEachGeneration : public testing::TestWithParam<sim::Generation> {
public:
    static auto values() { return testing::Values(sim::Generation::kFirst, sim::Generation::kSecond); }
    static std::string name(const testing::TestParamInfo<sim::Generation>& info)
    {
        return info.param == sim::Generation::kFirst ? "First" : "Second";
    }
};

} // namespace awb::test
