// Five patches of plain skin, placed on a face by its landmarks.
#pragma once

#include <array>
#include <cstdint>

#include "face/convert.h"
#include "face/records.h"

namespace awb {

enum FaceFeatureId { kFeatureForehead, kFeatureBrow, kFeatureNose, kFeatureLeftCheek, kFeatureRightCheek };
inline constexpr int32_t kFaceFeatures = 5;

/// Each region lies on the grid or is empty, wherever the landmarks are.
std::array<face_win_t, kFaceFeatures> place_face_features(const face_fd_face_t& detected, const face_win_t& window,
                                                          const face_config_t& config);

} // namespace awb
