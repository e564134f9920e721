/*
 * Turns a scene and a list of faces into the records of a face detector and a segmentation
 * network. detect() converts face areas from scene blocks to detector units. FaceSegmentation
 * computes its statistics once, on construction, while paint() edits the label and confidence
 * planes in place. info() joins all of it and lends out pointers to the planes and statistics, so
 * the object must outlive the result.
 */
#include "simulator/faces.h"

#include <algorithm>
#include <cmath>

#include "hwstat/hls_view.h"

namespace sim {
namespace {

/// From a share of the frame to detector units. A detector never reports the very edge.
std::int32_t detector_units(double share)
{
    // The middle of the frame, 0.5, gives 0. The edges 0 and 1 would give -1000 and 1000 and are
    // clamped to -999 and 999.
    return std::clamp(static_cast<std::int32_t>(std::lround(2000 * share - 1000)), -999, 999);
}

awb_fd_face_t detected(const Scene& scene, const Face& face)
{
    const Rect& area = face.area;
    // The share counts within the face. For a face at x 48, 32 wide, in a scene of 128, x(0) is
    // -250 and x(1) is 250.
    const auto x = [&](double share) { return detector_units((area.x + share * area.width) / scene.width()); };
    const auto y = [&](double share) { return detector_units((area.y + share * area.height) / scene.height()); };

    awb_fd_face_t record{.area = {x(0), y(0), x(1), y(1)}, .face_attr = face.female ? AWB_FACE_ATTR_FEMALE : 0};
    // Without confidence, the landmarks and their score stay zero.
    if (face.landmark_confidence > 0) {
        record.landmark[AWB_LANDMARK_LEFT_EYE] = {x(0.2), y(0.4), x(0.4), y(0.4)};
        record.landmark[AWB_LANDMARK_RIGHT_EYE] = {x(0.6), y(0.4), x(0.8), y(0.4)};
        record.landmark[AWB_LANDMARK_MOUTH] = {x(0.35), y(0.8), x(0.65), y(0.8)};
        record.landmark[AWB_LANDMARK_NOSE] = {x(0.5), y(0.6)};
        record.landmark_cv = face.landmark_confidence;
    }
    return record;
}

} // namespace

awb_fd_info_t detect(const Scene& scene, const Faces& faces)
{
    // Faces beyond AWB_MAX_FACES are dropped from the end of the list.
    awb_fd_info_t info{.face_num = static_cast<std::uint32_t>(std::min<std::size_t>(faces.size(), AWB_MAX_FACES))};
    for (std::uint32_t i = 0; i < info.face_num; ++i) {
        info.face[i] = detected(scene, faces[i]);
        info.race_idx[i] = faces[i].race;
        // A race value outside the real races has no confidence entry, so the check keeps the
        // index in range.
        if (faces[i].race < AWB_FACE_RACE_NUM)
            info.race_cv[i][faces[i].race] = faces[i].race_confidence;
    }
    return info;
}

FaceSegmentation::FaceSegmentation(const Scene& scene, std::uint32_t map_version, Isp isp)
    : scene_(scene), map_version_(map_version), planes_(2 * scene.width() * scene.height())
{
    const auto platform = static_cast<std::uint32_t>(isp);
    const int blocks = scene.width() * scene.height();
    const std::size_t plane = awb::hls_max_blocks(platform);
    statistics_.resize(awb::hls_averages_end(platform, blocks) / sizeof(std::uint32_t));
    // The buffer ends with the last blue average, so the planes are located from the end. They lie
    // a full `plane` apart, the platform's maximum, however few blocks the scene has.
    const std::size_t blue = statistics_.size() - blocks;
    for (int i = 0; i < blocks; ++i) {
        const Color& color = scene.at(i % scene.width(), i / scene.width()).color;
        statistics_[blue - 2 * plane + i] = std::lround(color.r);
        statistics_[blue - plane + i] = std::lround(color.g);
        statistics_[blue + i] = std::lround(color.b);
    }
}

FaceSegmentation& FaceSegmentation::paint(const Rect& area, int label, int confidence)
{
    for_each_cell(area, scene_.width(), scene_.height(), [&](int i) {
        // The first half of planes_ holds confidences, the second half labels. In a scene of 4 by
        // 3 blocks, block 5 uses bytes 5 and 17.
        planes_[i] = static_cast<std::uint8_t>(confidence);
        planes_[planes_.size() / 2 + i] = static_cast<std::uint8_t>(label);
    });
    return *this;
}

FaceSegmentation& FaceSegmentation::paint_skin(const Rect& area, int confidence)
{
    // The label for skin depends on the map version: 1 below version 4, and 7 from there on.
    return paint(area, map_version_ < 4 ? 1 : 7, confidence);
}

awb_aifa_info_t FaceSegmentation::info(const Faces& faces) const
{
    awb_aifa_info_t info{.aifa_map = planes_.data(),
                         .aifa_map_size = static_cast<std::uint32_t>(planes_.size()),
                         .aifa_count =
                             static_cast<std::uint32_t>(std::min<std::size_t>(faces.size(), AWB_MAX_AIFA_FACES)),
                         .aao_buf = statistics_.data(),
                         .aao_size = static_cast<std::uint32_t>(statistics_.size() * sizeof(std::uint32_t)),
                         .fd_info = detect(scene_, faces),
                         .map_version = map_version_};
    for (std::uint32_t i = 0; i < info.aifa_count; ++i) {
        const Rect& area = faces[i].area;
        // The box includes its last block, hence the - 1: x 48 with width 32 ends at 79. face_idx
        // i refers to the same face in fd_info, as both lists follow `faces`.
        info.aifa_face[i] = {.valid = 1,
                             .face_idx = static_cast<std::uint16_t>(i),
                             .box = {area.x, area.y, area.x + area.width - 1, area.y + area.height - 1}};
    }
    return info;
}

} // namespace sim
