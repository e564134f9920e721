#include "face/landmarks.h"

namespace awb {
namespace {

awb_xy_t first(const awb_landmark_t& landmark)
{
    return {landmark.x1, landmark.y1};
}

awb_xy_t second(const awb_landmark_t& landmark)
{
    return {landmark.x2, landmark.y2};
}

awb_xy_t centre(const awb_landmark_t& landmark)
{
    return face_midpoint(first(landmark), second(landmark));
}

} // namespace

FacePoints face_points(std::span<const awb_landmark_t, AWB_LANDMARK_NUM> landmarks)
{
    const awb_landmark_t& left = landmarks[AWB_LANDMARK_LEFT_EYE];
    const awb_landmark_t& right = landmarks[AWB_LANDMARK_RIGHT_EYE];
    const awb_landmark_t& mouth = landmarks[AWB_LANDMARK_MOUTH];
    const auto crossing = awb_line_intersect(second(left), second(mouth), first(right), first(mouth));
    return {.eye_l = centre(left),
            .eye_r = centre(right),
            .eye_mid = face_midpoint(centre(left), centre(right)),
            .mouth = centre(mouth),
            .vn = crossing.value_or(first(landmarks[AWB_LANDMARK_NOSE])),
            .lc = face_midpoint(first(left), first(mouth)),
            .rc = face_midpoint(second(right), second(mouth))};
}

awb_xy_t forehead_point(const FacePoints& points)
{
    return face_midpoint(awb_reflect_point(points.vn, points.eye_l, points.eye_r),
                         awb_reflect_point(points.mouth, points.eye_l, points.eye_r));
}

} // namespace awb
