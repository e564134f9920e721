// Version 1 by itself, driven as the first generation drives it. A block is 50 detector units on each side.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <gmock/gmock.h>

#include "chroma_eq/debug/gen1_face.h"
#include "face/face.h"
#include "simulator/faces.h"
#include "simulator/tuning/face_v1.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"
#include "support/printing.h"

namespace awb::test {

// Drives the face control interface on one sensor id with a tuned parameter set and a painted
// scene of 40 by 40 blocks. A test edits the members, calls start() to build the handle, and then
// runs frames that turn the scene into block statistics and send them behind the switches, the
// detector's faces and the frame properties. Changes to param and config wait for the next
// start(), while enable, prop and scene go out with the next frame. Results are read back by
// sensor id, so the handle must exist until the destructor destroys it.
class FaceBench : public testing::Test {
protected:
    using enum sim::Light;

    static constexpr uint32_t kSensor = 3;
    static constexpr int kGrid = 40;
    static constexpr int kPitch = 16;
    static constexpr sim::Color kWall{800, 1600, 1280};
    static constexpr sim::Color kSkin{1120, 800, 480};
    static constexpr sim::Rect kMiddle{12, 12, 16, 16};

    FaceBench()
    {
        sim::Tuning tuning = sim::sample_tuning();
        sim::tune_face_assist(tuning);
        sim::tune_face_preference(tuning);
        sim::tune_face_segmentation(tuning);
        param = {.common = tuning.normal.facecmn,
                 .pref = tuning.normal.facepref,
                 .ast = tuning.normal.faceast,
                 .light_xy = std::to_array(tuning.normal.calibrate.xy),
                 .light_area_box = calibration.areas,
                 .stat_cal = kUnityGain};
    }

    ~FaceBench() override { face_destroy(kSensor); }

    template <typename In>
    static FaceStatus send(FaceControl id, const In& in)
    {
        return face_ctrl(kSensor, id, input_of(in));
    }

    template <typename Out>
    static Out ask(FaceControl id)
    {
        // Starts zeroed and the check below is not fatal, so a control that fails without writing
        // gives the test zeros to compare.
        Out out{};
        EXPECT_EQ(face_ctrl(kSensor, id, {}, output_of(out)), kFaceOk);
        return out;
    }

    /// A new handle with `param` as it stands.
    void start()
    {
        // The logger takes prop.log_en at this moment, so a test that wants the log switched on
        // sets the flag before start().
        face_construct(kSensor, {.log = log.logger(prop.log_en), .stat_blk_per_pb = 4});
        face_ctrl(kSensor, FACE_CTRL_INIT);
        send(FACE_CTRL_SET_PARAM, param);
        send(FACE_CTRL_SET_CONFIG, config);
    }

    /// Runs a frame of `scene` up to the statistics, as the first generation does while the assist is off.
    void statistics_frame(const awb_fd_info_t& detected, bool recheck_aifa = false)
    {
        blocks.clear();
        for (int i = 0; i < scene.width() * scene.height(); ++i) {
            // Row by row: with 40 columns, i = 85 is column 5 of row 2.
            const sim::Color& color = scene.at(i % scene.width(), i / scene.width()).color;
            blocks.push_back({level(color.r), level(color.g), level(color.b)});
        }
        send(FACE_CTRL_SET_ENABLE, enable);
        send(FACE_CTRL_SET_FD_INFO, face_fd_info_convert(detected));
        if (recheck_aifa)
            face_ctrl(kSensor, FACE_CTRL_RECHECK_AIFA);
        send(FACE_CTRL_SET_PROP_INFO, prop);
        send(FACE_CTRL_SET_STAT_INFO, face_stat_info_t{blocks});
        face_ctrl(kSensor, FACE_CTRL_CALC_STAT);
    }

    /// Runs a frame of `scene` up to the assist.
    FaceStatus detector_frame(const awb_fd_info_t& detected, bool recheck_aifa = false)
    {
        statistics_frame(detected, recheck_aifa);
        // The status is that of this last control; those of the controls before it are dropped.
        return face_ctrl(kSensor, FACE_CTRL_PRED_NEUT);
    }

    FaceStatus frame(const sim::Faces& faces) { return detector_frame(sim::detect(scene, faces)); }

    /// A frame with one face of one colour.
    void show(const sim::Color& color, const sim::Rect& area = kMiddle)
    {
        // The paint stays in the scene, so a later frame without faces still contains these
        // blocks.
        scene.paint(area, color);
        frame({{area}});
    }

    void show_nobody() { frame({}); }

    static face_result_t result() { return ask<face_result_t>(FACE_CTRL_GET_RESULT); }
    static awb1_dbg_face_t rows() { return ask<awb1_dbg_face_t>(FACE_CTRL_BACKUP_DBG_INFO); }

    /// The faces' average, 8-bit.
    static Rgb face_color()
    {
        const auto [r, g, b] = rows().stats.face_area_rgb;
        return {r, g, b};
    }

    static Rgb eight_bit(const sim::Color& color)
    {
        // A sixteenth of the scene's scale: kSkin's 1120, 800 and 480 become 70, 50 and 30.
        return {level(color.r / 16), level(color.g / 16), level(color.b / 16)};
    }
    // Rounds to the nearest integer and then keeps the low 16 bits, so 70000 comes out as 4464.
    static uint16_t level(double value) { return static_cast<uint16_t>(std::lround(value)); }

    // Must stay above config, whose initialiser reads the rotation from it; members are
    // initialised in the order of their declaration.
    const sim::Calibration calibration{sim::kSampleSensor};
    LogCapture log;
    face_v1_param_t param;
    face_config_t config{.win_num_x = kGrid,
                         .win_num_y = kGrid,
                         .sensor_w = kGrid * kPitch,
                         .sensor_h = kGrid * kPitch,
                         .rotation = calibration.rotation};
    face_enable_t enable{.ast_en = 1, .aifa_run_en = 1, .pref_en = 1};
    face_prop_info_t prop{.lv = 80, .algo_lv = 120};
    sim::Scene scene{kWall, kGrid, kGrid};
    std::vector<awb_blk_stat_t> blocks;
};

// The tolerance holds for each axis by itself and includes its limit: an offset of 3 and 4 passes
// at a tolerance of 4.
MATCHER_P2(PointNear, expected, tolerance, "")
{
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance;
}

} // namespace awb::test
