#include <cstring>
#include <vector>

#include <gmock/gmock.h>

#include "gen2/processors/gain_processor.h"
#include "gen2/processors/self_tests.h"
#include "support/log_capture.h"
#include "support/lut_bench.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class GainProcessor : public testing::Test {
protected:
    GainProcessor() { gain_px_ctrl(state, e_gp_ctrl_init, input_of(awb_print_func_t{log.print, log.print_err}), {}); }

    void load(const std::vector<std::vector<int>>& levels)
    {
        sim::set_predictor_levels(*luts.group, levels);
        luts.reload();
        gain_px_load_module_level(state, luts.group->gainpx, *luts.pool, luts.group->integrator);
    }

    void expect_fused(float r, float b, float conf)
    {
        output = run_gain_processor(state, predictions);
        EXPECT_NEAR(output.rgain, r, 0.01);
        EXPECT_NEAR(output.bgain, b, 0.01);
        EXPECT_FLOAT_EQ(output.conf, conf);
    }

    test::LogCapture log;
    test::LutBench luts;
    gain_px_state_t state;
    PerPredictor<awb2_ig_result_t> predictions{};
    gain_px_output_t output;
};

TEST_F(GainProcessor, ALevelIsAsSureAsItsSurestAndLeavesTheRestToTheNext)
{
    luts.group->integrator.predictors[3].gain = sim::gain_from_properties(AWB2_PROP_STAT_GAIN_R, AWB2_PROP_STAT_GAIN_B);
    load({{0, 1, 2}, {3}});
    predictions = {{{0.4f, 1100, 550}, {0.6f, 550, 1100}, {0.1f, 2200, 2200}, {1, 500, 1500}}};
    // The first level averages to (900, 1000).
    expect_fused(0.6f * 900 + 0.4f * 500, 0.6f * 1000 + 0.4f * 1500, 1);
    EXPECT_FLOAT_EQ(output.weight[1], 0.6f * 0.6f / 1.1f);
    EXPECT_FLOAT_EQ(output.stat_weight, 0.4f);

    predictions[3].confidence = 0.5f;
    expect_fused((0.6f * 900 + 0.2f * 500) / 0.8f, (0.6f * 1000 + 0.2f * 1500) / 0.8f, 0.8f);

    predictions[1].confidence = 0;
    run_gain_processor(state, predictions);
    test::DebugBench debug;
    gain_px_backup_dbg_info(state, {256, 0}, debug.fields);
    EXPECT_THAT(debug.items<uint8_t>(kDbgFusedIg), ElementsAre(0, 2, 3));
    EXPECT_THAT(debug.items<uint8_t>(kDbgFusedLevel), ElementsAre(0, 0, 1));
    EXPECT_THAT(debug.items<uint16_t>(kDbgFusedGainB), ElementsAre(550, 2200, 1500));
}

TEST_F(GainProcessor, WithoutConfidenceOneLevelGivesUnityAndSeveralKeepTheLastGain)
{
    load({{0, 1}});
    expect_fused(512, 512, 0);

    load({{0}, {1}});
    predictions[1] = {1, 700, 900};
    expect_fused(700, 900, 1);
    predictions[1] = {0, 1, 1};
    expect_fused(700, 900, 0);
}

TEST_F(GainProcessor, TakesOddLevelTables)
{
    predictions = {{{1, 100, 100}, {1, 200, 200}, {1, 300, 300}}};
    load({{1}, {2}, {1}});
    expect_fused(300, 300, 1); // a predictor that is named twice has the later level
    load({{36}, {1}});
    expect_fused(100, 100, 1); // and one that does not exist is the first

    std::vector<std::vector<int>> empty_levels(70);
    empty_levels.push_back({1});
    load(empty_levels);
    expect_fused(200, 200, 1);
    EXPECT_EQ(output.weight[1], 0);

    load({std::vector<int>(100, 2)});
    EXPECT_EQ(state.ig_list.count, 64);
    gain_px_load_module_level(state, {luts.add(1)}, *luts.pool, luts.group->integrator);
    expect_fused(200, 200, 1); // no predictors: the last result
}

TEST_F(GainProcessor, ItsControlEntryChecksSizesAndCapacity)
{
    EXPECT_EQ(gain_px_ctrl(state, e_gp_ctrl_set_dbg_log_en, input_of(int16_t{1}), {}), GainPxStatus::kBadRecord);
    EXPECT_THAT(log.text(), HasSubstr("[0][e_gp_ctrl_set_dbg_log_en]parameter error"));
    gain_px_ctrl(state, e_gp_ctrl_set_dbg_log_en, input_of(-3), {});
    EXPECT_EQ(state.log.level, 0);

    for (uint32_t id = 0; id <= kMaxGainModules; ++id)
        gain_px_ctrl(state, e_gp_ctrl_set_module_level, input_of(GainPxModuleLevel{id, 100 - id}), {});
    gain_px_ctrl(state, e_gp_ctrl_set_module_data, input_of(GainPxModuleData{64, 1, 1, 1}), {});
    EXPECT_THAT(log.text(), HasSubstr("[0][gain_px_set_module_level] reach max capacity 64"));
    EXPECT_THAT(log.text(), HasSubstr("[0][gain_px_set_module_data] predictor(64)not exist"));

    gain_px_ctrl(state, e_gp_ctrl_set_module_data, input_of(GainPxModuleData{0, 1, 600, 600}), {});
    gain_px_ctrl(state, e_gp_ctrl_set_module_data, input_of(GainPxModuleData{63, 1, 800, 800}), {});
    float red = 0;
    gain_px_ctrl(state, e_gp_ctrl_get_result_gain, {}, output_of(red));
    EXPECT_EQ(red, 800);
}

TEST_F(GainProcessor, TakesOnlyThePrintersThatItsInitRecordHoldsWhole)
{
    const awb_print_func_t printers{test::LogCapture::print, test::LogCapture::print_err};
    for (uint32_t size = 1; size <= sizeof printers; ++size) {
        gain_px_state_t fresh;
        const Logger before = fresh.log;
        std::vector<std::byte> cut(size);
        std::memcpy(cut.data(), &printers, size);
        ASSERT_EQ(gain_px_ctrl(fresh, e_gp_ctrl_init, ControlInput{cut.data(), size}, {}), GainPxStatus::kOk);
        EXPECT_EQ(fresh.log.print, size >= sizeof printers.print ? printers.print : before.print) << size;
        EXPECT_EQ(fresh.log.print_err, size == sizeof printers ? printers.print_err : before.print_err) << size;
    }
}

TEST(GainProcessorSelfTest, PrintsItsPredictorsAndTheirFusion)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(gain_processor_test_main(), GainPxStatus::kOk);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_THAT(text, HasSubstr("[gain_processor_test_main][3]: 1, 1.000000, 500.0000, 1500.0000\n"));
    float r = 0;
    float b = 0;
    ASSERT_EQ(std::sscanf(&text.at(text.find("final")), "final gain(R/B) = (%f, %f)", &r, &b), 2);
    EXPECT_NEAR(r, 0.6 * 900 + 0.4 * 500, 0.01);
    EXPECT_NEAR(b, 0.6 * 1000 + 0.4 * 1500, 0.01);
}

} // namespace
} // namespace awb
