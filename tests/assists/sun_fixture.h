// A sun assist over 20 x 10 statistics windows, which make 4 x 2 parent blocks.
#pragma once

#include <memory>

#include <gmock/gmock.h>

#include "assists/sun/sun_assist.h"
#include "simulator/assist_inputs.h"
#include "simulator/tuning/assists.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {

// Sets up one sensor's assist with simulated tuning and drives it through the control entry and
// the per-frame calls. The constructor leaves it initialised but without its tuning, so a test
// adjusts `tuning` and calls `load` first. `estimate` then plays one frame: map, light event,
// blocks, and the weights in the order in which they build on each other. Its blocks are copies of
// `block`, which tests change to alter colour, level or light.
class SunAssist : public testing::Test {
protected:
    static constexpr uint32_t kSensor = 5;
    static constexpr int32_t kColumns = 20;
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kGrass = 12;
    static constexpr awb_box_t kEverywhere{2000, -2000, 2000, -2000};

    SunAssist()
    {
        sim::tune_sun_assist(*all_);
        tuning.sky.box = {400, 0, 100, -100};
        sa_construct(kSensor, {.logger = log.logger()});
        restart();
    }
    // Runs before the members are destroyed, so the logger is still there while the assist shuts
    // down.
    ~SunAssist() override { sa_destroy(kSensor); }

    /// An init, and the inputs that it forgets.
    void restart()
    {
        sa_init(kSensor);
        set(SA_CTRL_SET_STAT_FOV, fov);
        set(SA_CTRL_SET_BLOCK_GRID, sa_block_grid_t{4, 2, 5, 5});
        smooth(false);
    }

    template <typename T>
    static void set(sa_ctrl_id_t id, const T& record)
    {
        // A fatal assertion needs a function that returns void, and it leaves only this helper,
        // not the calling test.
        ASSERT_EQ(sa_ctrl(kSensor, id, input_of(record)), AssistResult::kOk);
    }

    template <typename T>
    static T get(sa_ctrl_id_t id)
    {
        T record{};
        EXPECT_EQ(sa_ctrl(kSensor, id, {}, output_of(record)), AssistResult::kOk);
        return record;
    }

    // The request wants a 4-byte record, so the bool is widened first.
    static void smooth(bool on) { set(SA_CTRL_SET_SPEED_MODE, uint32_t{on}); }
    static awb1_dbg_sun_assist_t debug()
    {
        const auto info = std::make_unique<awb_dbg_info_t>();
        awb1_dbg_bufs_t buffers{info.get(), sizeof *info};
        EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_GET_DBG_INFO, {}, output_of(buffers)), AssistResult::kOk);
        return info->gen1.sun_assist;
    }
    static sim::SegmentationMap blank() { return sim::SegmentationMap(kColumns, kRows); }

    /// The two left columns of parent blocks.
    static sim::SegmentationMap half(int object_class) { return blank().paint({.width = 10}, object_class); }

    static sa_map_input_t input_for(const sim::SegmentationMap& map, int32_t lv = 120)
    {
        // Reads the field-of-view state back at each call, so the input follows the latest
        // `SA_CTRL_SET_STAT_FOV`.
        return sa_make_map_input(map.info(lv), get<SunFovState>(SA_CTRL_GET_FOV_STATE));
    }

    void load() { sa_set_nvram(kSensor, &nvram); }

    /// The first generation's steps for blocks that are all like `block`. Returns the outdoor probability.
    int32_t estimate(const sa_map_input_t& input)
    {
        set(SA_CTRL_SET_MAP, input);
        sa_notify(kSensor, kAssistEventLightStat);
        // Stops feeding blocks once the assist is off, but the calls after the loop still run.
        // `reductions` then keeps the values of an earlier frame.
        for (block.row = 0; block.row < 2 && sa_is_enabled(kSensor); ++block.row) {
            for (block.column = 0; block.column < 4; ++block.column) {
                sa_get_block_type(kSensor, block.column, block.row, BlockTypeQuery::kRecompute);
                sa_acc_block_color(kSensor, block.column, block.row, block.point, block.sum.g / block.count);
                sa_ctrl(kSensor, SA_CTRL_SET_BLOCK_STAT, input_of(block), output_of(reductions[block.column]));
            }
        }
        sa_cal_ref_w_color_weight(kSensor, 8);
        sa_cal_ref_w_color_gain(kSensor, kUnityGain);
        // Comes before the extra colours' weights, which the grey prediction can gate.
        sa_gp_predict(kSensor);
        const int32_t outdoor = get<SceneProbabilities>(SA_CTRL_CALC_SCENE_PROB)[0];
        sa_cal_extra_color_weight(kSensor, input.light_value);
        sa_cal_sky_weight(kSensor, input.light_value);
        return outdoor;
    }

    int32_t estimate(const sim::SegmentationMap& map, int32_t lv = 120) { return estimate(input_for(map, lv)); }

    LogCapture log;
    std::unique_ptr<sim::Tuning> all_ = std::make_unique<sim::Tuning>();
    // Refers into `all_`, so it has to be declared after it, and `tuning` after both.
    awb_aisanvram_Param& nvram = all_->aisa.aisanvram;
    sa_tuning_t& tuning = nvram.data;
    sa_stat_fov_t fov{16 * kColumns, 16 * kRows, 0, 0, 16, 16, kColumns, kRows, {256, 0}};
    // 5 x 5 windows with means of 50, 100 and 80; X 200 is the middle of the sky box.
    sa_block_rec_t block{.light = AWB_LIGHT_D, .count = 25, .sum = {1250, 2500, 2000}, .point = {200, 0}};
    std::array<int32_t, 4> reductions{};
};

} // namespace awb::test
