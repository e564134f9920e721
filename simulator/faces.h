// What a phone's face detector and face segmentation would hand to face white balance.
//
//     const sim::Face face{.area = {40, 24, 48, 48}};
//     scene.paint(face.area, sim::kSampleSensor.see(sim::kLightSkin, sim::Light::kD50));
//     camera.set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(scene, {face}));
#pragma once

#include <cstdint>
#include <vector>

#include "chroma_eq/face.h"
#include "simulator/isp.h"
#include "simulator/scene.h"

namespace sim {

struct Face {
    Rect area; ///< within the scene
    /// Above 0 the face is upright and has landmarks: the eyes at 40 % of its height, the mouth at 80 %.
    int landmark_confidence = 0;
    int race = AWB_FACE_RACE_NONE;
    int race_confidence = 100;
    bool female = false;
};

using Faces = std::vector<Face>;

/// The detector's result for a scene that fills its field of view.
awb_fd_info_t detect(const Scene& scene, const Faces& faces);

/// The segmentation network's labels for each block of a scene, with the statistics of that scene.
class FaceSegmentation {
public:
    /// Background throughout. `map_version` is 0, 2, 4 or 6.
    explicit FaceSegmentation(const Scene& scene, std::uint32_t map_version = 0, Isp isp = Isp::k6s);

    FaceSegmentation& paint(const Rect& area, int label, int confidence = 255);
    FaceSegmentation& paint_skin(const Rect& area, int confidence = 255);

    /// Points into this object. The detector and the network agree on the faces.
    awb_aifa_info_t info(const Faces& faces) const;

private:
    Scene scene_;
    std::uint32_t map_version_;
    std::vector<std::uint8_t> planes_;
    std::vector<std::uint32_t> statistics_; ///< ends with the last block's blue average
};

} // namespace sim
