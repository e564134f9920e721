#include <gmock/gmock.h>

#include "gen2/integrator/confidence_graph.h"
#include "support/lut_bench.h"

namespace awb {
namespace {

class Confidence : public testing::Test {
protected:
    awb2_ig_node_t node(uint8_t group, float value) { return {.enable = 1, .group = group, .lut = luts.add(value)}; }

    float evaluate(uint32_t speed_mode = 1)
    {
        return awb2_ig_calc_confidence(param, state, *luts.pool, props, speed_mode, record);
    }

    /// One estimate in which the graph gives `value`.
    float smooth(float value, uint32_t speed_mode = 1)
    {
        param.nodes[0] = node(0, value);
        return evaluate(speed_mode);
    }

    test::LutBench luts;
    awb2_prop_store_t props;
    awb2_ig_conf_param_t param{};
    awb2_ig_conf_state_t state;
    ConfidenceRecord record{};
};

TEST_F(Confidence, CombinesWithinAndAcrossGroups)
{
    EXPECT_EQ(evaluate(), 0);
    const std::pair<uint8_t, float> cases[] = {
        {AWB2_IG_OP_ADD, 0.75f}, {AWB2_IG_OP_MUL, 0.125f}, {AWB2_IG_OP_MIN, 0.25f}, {AWB2_IG_OP_MAX, 0.5f}, {9, 0.25f}};
    for (const auto& [op, expected] : cases) {
        param = {.nodes = {node(1, 0.25f), node(1, 0.5f), node(4, 0)}, .group_ops = {0, op}};
        EXPECT_EQ(evaluate(), expected) << "in a group by " << +op;
        param = {.nodes = {node(3, 0.5f), node(1, 0.25f)}, .final_op = op};
        EXPECT_EQ(evaluate(), expected) << "across groups by " << +op;
    }
}

TEST_F(Confidence, LimitsEachGroupAndThenTheResult)
{
    param = {.nodes = {node(0, 1.7f), node(2, 0.6f)}, .final_op = AWB2_IG_OP_MUL};
    EXPECT_EQ(evaluate(), 0.6f);
    param.final_op = AWB2_IG_OP_ADD;
    EXPECT_EQ(evaluate(), 1);
    EXPECT_EQ(record.graph.result, 1.6f);
}

TEST_F(Confidence, ANodeTakesItsDefaultUnlessBothPropertiesAreValid)
{
    const uint16_t lut = luts.add(sim::Table2d{{0, {{0, 0}}}, {10, {{0, 0}, {10, 1}}}}, 0.9f);
    param.nodes[5] = {1, 0, lut, AWB2_PROP_LV, AWB2_PROP_CUSTOM};
    test::publish(props, AWB2_PROP_LV, 10);
    awb2_prop_set_value(props, AWB2_PROP_CUSTOM, 5);
    EXPECT_EQ(evaluate(), 0.9f);
    EXPECT_THAT(record.graph.nodes[5], testing::FieldsAre(0.9f, 0, AWB2_PROP_LV, AWB2_PROP_CUSTOM, 10, 0));

    awb2_prop_set_valid(props, AWB2_PROP_CUSTOM);
    EXPECT_EQ(evaluate(), 0.5f);
}

TEST_F(Confidence, FadesByItsFilterAndItsRamp)
{
    param = {.temporal_enable = 1, .ramp_length = 4, .iir_alpha = 0.5f};
    EXPECT_FLOAT_EQ(smooth(0.8f), 0.8f);
    EXPECT_FLOAT_EQ(smooth(0), 0.4f * 3 / 4);
    EXPECT_FLOAT_EQ(smooth(0), 0.2f * 2 / 4);
    EXPECT_FLOAT_EQ(smooth(1), 0.6f * 3 / 4);
    EXPECT_FLOAT_EQ(smooth(0.1f, 0), 0.1f) << "a one-shot estimate starts afresh";

    param.iir_alpha = 0;
    EXPECT_EQ(smooth(1), 0);
}

} // namespace
} // namespace awb
