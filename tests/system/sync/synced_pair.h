// Two cameras whose tunings a test may change before it starts them.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "simulator/camera_pair.h"
#include "simulator/tuning/sync.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"
#include "support/sample_camera.h"

namespace awb::test {

class SyncedPair : public testing::Test {
protected:
    // A sixteenth of the usual blocks keeps these tests quick.
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 24;

    SyncedPair() { tune(AWBSYNC_METHOD_CCT_MAPPING); }

    void tune(awbsync_method method, const sim::Sensor& second_sensor = sim::kSampleSensor)
    {
        tunings = {sim::sample_sync_tuning(method), sim::sample_sync_tuning(method, second_sensor)};
        for (sim::Tuning& tuning : tunings) {
            tuning.stat_config.win_num_x = kWidth;
            tuning.stat_config.win_num_y = kHeight;
        }
    }

    sim::CameraPair& start()
    {
        cameras_.reset();
        return cameras_.emplace(tunings[0], tunings[1], setup);
    }

    static sim::Scene scene(const sim::Color& color) { return sim::Scene(color, kWidth, kHeight); }
    static sim::Scene under(sim::Light light) { return scene(sim::kSampleSensor.grey(light)); }

    /// What the camera would apply without the sync.
    awb_gain_t own_gain(uint32_t camera) { return (*cameras_)[camera].output.pv_awb_gain; }

    LogCapture log;
    std::vector<sim::Tuning> tunings;
    sim::Setup setup{.isp = sim::Isp::k7s, .hooks = kCapturingHooks};

private:
    std::optional<sim::CameraPair> cameras_;
};

} // namespace awb::test
