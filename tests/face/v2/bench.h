// Version 2 by itself, driven as the second generation drives it. A block is 50 detector units on each side, and the
// grid has 1,600 of them.
#pragma once

#include <gmock/gmock.h>

#include "face/v2/control.h"
#include "face/v2/handle.h"
#include "simulator/faces.h"
#include "simulator/tuning/tuning.h"
#include "support/log_capture.h"
#include "support/lut_bench.h"
#include "support/printing.h"

namespace awb::test {

// A test edits the members and then calls frame(), which sends them all again before it measures.
// The handle lives as long as the test, so whatever one frame leaves in it is there for the next;
// that is what the tests of smoothing rely on.
class FaceV2Bench : public testing::Test {
protected:
    static constexpr int kGrid = 40;
    static constexpr int kPitch = 16;
    static constexpr sim::Color kWall{512, 1024, 1536};
    static constexpr sim::Color kSkin{1280, 1024, 768};
    // The green level comes first, then red and blue over green with 1024 as one. As the skin's
    // green is 1024, the two ratios equal its red and blue.
    static constexpr RatioColor kSkinColor{1024, 1280, 768};
    // The far edges lie at 400 units, which is block 28. The module's box therefore runs from 12
    // to 28 and has a size of 17 x 17 = 289, although 16 x 16 blocks are painted.
    static constexpr sim::Rect kMiddle{12, 12, 16, 16};

    /// Everything is trusted, a size weighs as much as it is large, and every neutral lies at (0, 0).
    FaceV2Bench()
    {
        sim::fill(tuning.proc_weight, 1024);
        sim::fill(tuning.lm_conf_y, 1024);
        sim::fill(tuning.var_conf_y, 1024);
        sim::fill(tuning.aifa_conf_y, 1024);
        sim::fill(tuning.race_weight, 1024);
        // The curve returns its input. Sizes are in 1024ths of the grid, so 289 of 1,600 blocks
        // weigh 185.
        set_curve(tuning.size_w_x, tuning.size_w_y, {0, 1024, 1024, 1024}, {0, 1024, 1024, 1024});
        sim::fill(tuning.lut_id_s0, gain_luts(512, 512));
        // Both sides share one pair of LUTs, so a blend between them changes nothing until a test
        // replaces one.
        sim::fill(tuning.lut_id_s1, tuning.lut_id_s0[0]);
        handle.log = log.logger(1);
    }

    template <typename Knot>
    static void set_curve(Knot (&knots)[4], uint16_t (&values)[4], std::array<int, 4> x, std::array<int, 4> y)
    {
        std::ranges::copy(x, knots);
        std::ranges::copy(y, values);
    }

    awb_face_lut_pair_t gain_luts(float r, float b) { return {luts.add(r), luts.add(b)}; }

    template <typename In>
    FaceStatus send(FaceControl id, const In& in)
    {
        return face_awb_v2_ctrl(handle, id, input_of(in), {});
    }

    // The caller's value goes in and comes back, so a test can preset a field and see whether the
    // module wrote to it.
    template <typename Out>
    Out ask(FaceControl id, Out out = {})
    {
        EXPECT_EQ(face_awb_v2_ctrl(handle, id, {}, output_of(out)), kFaceOk);
        return out;
    }

    /// Sends the tuning, the configuration and the switches as they stand.
    FaceStatus prepare()
    {
        send(FACE_CTRL_SET_PARAM, face_v2_param_t{&tuning, luts.pool.get()});
        send(FACE_CTRL_SET_CONFIG, config);
        // The switches go last because enabling fails as long as there is no tuning. Theirs is the
        // status a test gets to see.
        return send(FACE_CTRL_SET_ENABLE, enable);
    }

    // Each step works on what the one before left in the handle. Their statuses are dropped on
    // purpose of the flow: reading the result succeeds even after a failure, which then shows in
    // its status field.
    face_result_t estimate()
    {
        send(FACE_CTRL_SET_PROP_INFO, prop);
        for (const FaceControl id :
             {FACE_CTRL_CALC_STAT, FACE_CTRL_PRED_NEUT, FACE_CTRL_CALC_RESULT, FACE_CTRL_BUILD_DBG_BLOCK})
            face_awb_v2_ctrl(handle, id, {}, {});
        return ask<face_result_t>(FACE_CTRL_GET_RESULT);
    }

    face_result_t detector_frame(const awb_fd_info_t& detected)
    {
        // Blocks are listed row by row, and the scene must cover the full grid.
        std::vector<awb_blk_stat_t> blocks;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const sim::Color& color = scene.at(i % kGrid, i / kGrid).color;
            blocks.push_back(
                {static_cast<uint16_t>(color.r), static_cast<uint16_t>(color.g), static_cast<uint16_t>(color.b)});
        }
        prepare();
        send(FACE_CTRL_SET_FD_INFO, face_fd_info_convert(detected));
        send(FACE_CTRL_SET_STAT_INFO, face_stat_info_t{blocks});
        return estimate();
    }

    face_result_t frame(const sim::Faces& faces = {{kMiddle}}) { return detector_frame(sim::detect(scene, faces)); }

    FaceStatus segment(const awb_aifa_info_t& info)
    {
        prepare();
        return send(FACE_CTRL_SET_AIFA_INFO, face_aifa_info_convert(info, static_cast<uint32_t>(sim::Isp::k6s)));
    }

    face_result_t segmented_frame(const awb_aifa_info_t& info)
    {
        EXPECT_EQ(segment(info), kFaceOk);
        return estimate();
    }

    // A frame must have been estimated first, since that is when the records are built.
    std::vector<int16_t> debug_words(DbgField field)
    {
        DebugBench debug;
        face_awb_v2_ctrl(handle, FACE_CTRL_BACKUP_DBG_INFO, {}, output_of(debug.fields));
        return debug.items<int16_t>(field);
    }

    LogCapture log;
    LutBench luts;
    // With the other blend weights at zero, a box without landmarks is compared with its own mean.
    awb_faceawb_Param tuning{.center_ratio = 512, .box_blend_w = 1};
    face_config_t config{.win_num_x = kGrid,
                         .win_num_y = kGrid,
                         .sensor_w = kGrid * kPitch,
                         .sensor_h = kGrid * kPitch,
                         .stat_tg = {0, 0, kPitch, kPitch},
                         .rotation = {.cos = 256, .sin = 0}};
    face_enable_t enable{.ast_en = 1, .aifa_param_en = 1, .aifa_run_en = 1};
    face_prop_info_t prop{.lv = 80};
    sim::Scene scene = sim::Scene(kWall, kGrid, kGrid).paint(kMiddle, kSkin);
    // Declared after the log, the LUTs and the tuning, and thus destroyed before them.
    face_v2_handle_t handle;
    const face_v2_face_t& face = handle.face[0];
};

} // namespace awb::test
