// The points of a face that follow from its landmarks. They come out in the units that went in.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/face.h"
#include "runtime/geometry.h"

namespace awb {

constexpr awb_xy_t face_midpoint(awb_xy_t a, awb_xy_t b)
{
    return {(a.x + b.x + 1) >> 1, (a.y + b.y + 1) >> 1};
}

struct FacePoints {
    awb_xy_t eye_l;
    awb_xy_t eye_r;
    awb_xy_t eye_mid;
    awb_xy_t mouth;
    awb_xy_t vn; ///< where the lines from each inner eye corner to the far mouth corner cross: on the nose
    awb_xy_t lc; ///< the cheeks, halfway from the outer eye corners to the mouth corners
    awb_xy_t rc;
};

FacePoints face_points(std::span<const awb_landmark_t, AWB_LANDMARK_NUM> landmarks);

/// The patches of plain skin that the landmarks place on a face, in the order of their places in SkinPatches.
enum SkinPatch : int32_t { kForeheadPatch, kBrowPatch, kNosePatch, kLeftCheekPatch, kRightCheekPatch };
inline constexpr int32_t kSkinPatchCount = 5;

/// Each patch in statistic blocks.
using SkinPatches = std::array<awb_face_rect_t, kSkinPatchCount>;

/// Midway between the mirror images of the nose and the mouth over the line through the eyes.
awb_xy_t forehead_point(const FacePoints& points);

} // namespace awb
