/*
 * Builds one scene with a face, a plant and a lamp before a grey wall, and derives the inputs of
 * HDR and all assists from it and its light. The FullView constructor prepares the sources once,
 * and post() hands them to a camera for a frame. full_tuning() and enable_assists() cover the
 * camera's side, the first in its tuning and the second through control calls.
 */
#include "simulator/full_view.h"

#include "simulator/tuning/assists.h"
#include "simulator/tuning/face_v1.h"
#include "simulator/tuning/face_v2.h"
#include "simulator/tuning/hdr.h"

namespace sim {
namespace {

constexpr Rect kFace{48, 32, 32, 32};
constexpr Rect kPlant{.x = 96, .y = 32};
constexpr Rect kLamp{.width = 32, .height = 24};
constexpr Rect kPaper{8, 64, 24, 24};
constexpr double kLampLevel = 12000;

} // namespace

Tuning full_tuning(const Sensor& sensor)
{
    Tuning tuning = sample_tuning(sensor);
    tune_map_assist(tuning);
    tune_sun_assist(tuning, sensor);
    tune_color_sensor(tuning, sensor);
    tune_face_assist(tuning, sensor);
    tune_face_segmentation(tuning);
    tune_face_v2(tuning, sensor);
    tune_hdr(tuning);
    return tuning;
}

void enable_assists(Camera& camera)
{
    for (const auto id : {AWB_ALGO_CTRL_SET_SA_ENABLE, AWB_ALGO_CTRL_SET_MA_ENABLE, AWB_ALGO_CTRL_SET_CS_ENABLE,
                          AWB_ALGO_CTRL_SET_AIFA_ENABLE})
        camera.send(id, std::uint32_t{1});
}

Scene busy_scene(Light light, const Sensor& sensor, int width, int height)
{
    const auto fitted = [&](const Rect& area) {
        // Scales an area from the default grid to the requested size. At half the grid width, x 48
        // becomes 24. Multiplying first matters, as width / kGridWidth alone would truncate to 0
        // there.
        return Rect{area.x * width / kGridWidth, area.y * height / kGridHeight, area.width * width / kGridWidth,
                    area.height * height / kGridHeight};
    };
    // The noise comes last so that it also covers the painted areas.
    return Scene(sensor.grey(light), width, height)
        .paint(fitted(kFace), sensor.see(kLightSkin, light, 3 * kWhiteLevel))
        .paint(fitted(kPlant), sensor.see(kFoliage, light))
        .paint(fitted(kLamp), sensor.grey(light, kLampLevel))
        .add_noise(2);
}

// scene_ is declared first because the statistics and the segmentation are built from it. The
// segmentation sees the long exposure alone, while the HDR statistics take the whole range.
FullView::FullView(Light light, const Sensor& sensor)
    : scene_(busy_scene(light, sensor)), statistics_(scene_, sample_tuning(sensor).stat_config, kHdrRatio),
      skin_(scene_.exposed(1), 0, kIsp), color_map_(sensor.grey(light)),
      reading_(color_reading(static_cast<float>(info(light).cct)))
{
    skin_.paint_skin(kFace);
    // Nothing is painted here in the scene, so the label marks a piece of the bare grey wall.
    objects_.paint(kPaper, SA_CLASS_GREY);
}

void FullView::post(Camera& camera)
{
    post_assists(camera);
    camera.send(AWB_ALGO_CTRL_SET_HLS_BUF, statistics_.hand_over());
    // Ratio and mode must agree with the statistics handed over above, whose mode defaults to 1.
    camera.input.hdr_ratio = kHdrRatio;
    camera.input.hdr_mode = 1;
}

void FullView::post_assists(Camera& camera) const
{
    static const Faces faces{{.area = kFace}};
    const awb_aifa_info_t segmentation = skin_.info(faces);
    camera.send(AWB_ALGO_CTRL_SET_FD_AREA, segmentation.fd_info);
    camera.send(AWB_ALGO_CTRL_SET_AIFA_INFO, segmentation);
    // The light value is read at this moment, so a caller must set it in camera.input before
    // posting.
    camera.send(AWB_ALGO_CTRL_SET_SA_INFO, objects_.info(camera.input.light_value));
    camera.send(AWB_ALGO_CTRL_SET_MA_INFO, color_map_.info(camera.input.light_value));
    camera.send(AWB_ALGO_CTRL_SET_CS_INFO, reading_);
}

} // namespace sim
