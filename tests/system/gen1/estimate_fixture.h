// For tests that change one thing in the first generation's sample tuning and look at the gain.
#pragma once

#include <cmath>

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/gain_matchers.h"
#include "support/mixed_gain.h"
#include "support/sample_camera.h"

namespace awb::test {

class EstimateTest : public testing::Test {
protected:
    using enum sim::Light;

    static constexpr sim::Rect kRightHalf{.x = sim::kGridWidth / 2};

    static sim::Scene halves(const sim::Color& left, const sim::Color& right)
    {
        return sim::Scene(left).paint(kRightHalf, right);
    }

    /// `share` of the way from one gain to another on a straight line of the XY domain. As the lights are mixed, it
    /// is `mixed`.
    static awb_gain_t blended(const awb_gain_t& from, const awb_gain_t& to, double share)
    {
        return scaled(from, std::pow(1.0 * to.r / from.r, share), std::pow(1.0 * to.b / from.b, share));
    }

    static awb_gain_t scaled(const awb_gain_t& gain, double red, double blue)
    {
        return {static_cast<uint32_t>(std::lround(gain.r * red)), gain.g,
                static_cast<uint32_t>(std::lround(gain.b * blue))};
    }

    /// The colour at a point of the XY domain.
    sim::Color color_at(awb_xy_t point, double level = sim::kWhiteLevel) const
    {
        const double cos = calibration.rotation.cos;
        const double sin = calibration.rotation.sin;
        const double difference = (point.x * cos - point.y * sin) / (cos * cos + sin * sin);
        const double sum = (point.y * cos + point.x * sin) / (cos * cos + sin * sin);
        return {level * std::exp2((sum - difference) / 2), level, level * std::exp2((sum + difference) / 2)};
    }

    /// A grey moved by an offset in the XY domain.
    sim::Color off(sim::Light light, int dx, int dy, double level = sim::kWhiteLevel) const
    {
        return color_at({calibration.point(light).x + dx, calibration.point(light).y + dy}, level);
    }

    awb_box_t window_around(const sim::Color& color, int reach = 10) const
    {
        const auto [x, y] = calibration.point(color);
        return {x + reach, x - reach, y + reach, y - reach};
    }

    /// One photograph by a new camera.
    awb_output_t shoot(const sim::Scene& scene, int light_value = 80) const
    {
        sim::Camera camera(tuning, setup);
        camera.input.light_value = light_value;
        return camera.shoot(scene);
    }

    awb_gain_t gain(const sim::Scene& scene, int light_value = 80) const
    {
        return shoot(scene, light_value).pv_awb_gain;
    }

    const sim::Calibration calibration{sim::kSampleSensor};
    sim::Tuning tuning = sim::sample_tuning();
    config::awb_groupnormal_Param& normal = tuning.normal;
    sim::Setup setup{.source = sim::TuningSource::kNvram};
};

} // namespace awb::test
