// A camera with everything on: faces, the three scene assists and HDR.
//
//     sim::Camera camera(sim::full_tuning(), {.isp = sim::FullView::kIsp});
//     sim::FullView view(sim::Light::kTungsten);
//     sim::enable_assists(camera);
//     view.post(camera);
//     camera.run_frame();
#pragma once

#include "simulator/assist_inputs.h"
#include "simulator/camera.h"
#include "simulator/faces.h"
#include "simulator/hdr_statistics.h"

namespace sim {

/// The sample tuning with every assist and HDR white balance switched on.
Tuning full_tuning(const Sensor& sensor = kSampleSensor);

/// Switches on what a host must ask for besides the tuning.
void enable_assists(Camera& camera);

/// A person and a plant before a grey wall, with sensor noise. A lamp in the corner is too bright for one exposure.
Scene busy_scene(Light light, const Sensor& sensor = kSampleSensor, int width = kGridWidth, int height = kGridHeight);

/// All that a phone measures of `busy_scene`. Every source tells the truth about the light.
class FullView {
public:
    static constexpr Isp kIsp = Isp::k7s;
    static constexpr std::uint32_t kHdrRatio = 400;

    explicit FullView(Light light, const Sensor& sensor = kSampleSensor);

    /// Hands over one frame's statistics and the inputs of every assist. The camera points into this object afterwards.
    void post(Camera& camera);
    /// The same without the statistics.
    void post_assists(Camera& camera) const;

    const Scene& scene() const { return scene_; }

private:
    Scene scene_;
    HdrStatistics statistics_;
    FaceSegmentation skin_;
    SegmentationMap objects_;
    ColorMap color_map_;
    awb_cs_info_t reading_;
};

} // namespace sim
