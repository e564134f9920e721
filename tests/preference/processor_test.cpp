/*
 * Drives the preference processor through its control calls and checks the gain it puts out and
 * the debug records it leaves. A result is a blend: sub points take their share first, the
 * assisted point takes part of the rest, and the default point gets what remains. The run helper
 * sends the init and parameter records before the run itself, so edits to either take effect at
 * the next call. The state outlives a run, and the smoothing test depends on that.
 */
#include <gmock/gmock.h>

#include "preference/processor.h"
#include "support/log_capture.h"
#include "support/lut_bench.h"
#include "support/printing.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Unless a test gives another gain, the input is 1.0 at the point (0, 0), and the output is the preference.
class PreferenceProcessor : public testing::Test {
protected:
    PreferenceProcessor()
    {
        prefpx_init(0, state);
        test::publish(props, AWB2_PROP_LV, 50);
        param.default_r_lut = luts.add(600);
        param.default_b_lut = luts.add(400);
    }

    // Adds three constant tables, so confidence and factors do not vary with the input.
    awb2_pref_source_t source(float confidence, float r, float b)
    {
        return {.enable = 1, .conf_lut = luts.add(confidence), .r_lut = luts.add(r), .b_lut = luts.add(b)};
    }

    awb_gain_t run(const awb_gain_t& gain = kUnityGain, uint32_t smooth = 0)
    {
        awb_gain_t output{};
        prefpx_ctrl(state, PREFPX_CTRL_INIT, input_of(init), {});
        prefpx_ctrl(state, PREFPX_CTRL_SET_PARAM, input_of(param), {});
        // A fatal assertion cannot be used in a function that returns a value, hence EXPECT_EQ.
        EXPECT_EQ(prefpx_ctrl(state, PREFPX_CTRL_RUN, input_of(PrefPxInput{gain, smooth}), output_of(output)),
                  PrefPxStatus::kOk);
        return output;
    }

    void backup(prefpx_ctrl_id id) { prefpx_ctrl(state, id, {}, output_of(debug.fields)); }

    test::LogCapture log;
    test::LutBench luts;
    test::DebugBench debug;
    awb2_prop_store_t props;
    // This initializer uses `log`, `props` and `luts`, so they must stay declared above it.
    PrefPxInit init{log.logger(), &props, luts.pool.get(), {256, 0}};
    awb_preferencepx_Param param{.enable = 1};
    prefpx_state_t state;
};

TEST_F(PreferenceProcessor, MultipliesByTheDefaultPointAtTheGainsChromaticity)
{
    // The input's white has half the red, which is X = 256: half-way along this table.
    param.default_r_lut = luts.add(sim::Table3d{{0, {{0, {{0, 512}}}}}, {512, {{0, {{0, 512}, {100, 768}}}}}});
    EXPECT_EQ(run({1024, 512, 512}), (awb_gain_t{2 * 576, 512, 400}));

    param.enable = 0;
    EXPECT_EQ(run({1024, 512, 512}), (awb_gain_t{1024, 512, 512}));
}

TEST_F(PreferenceProcessor, SubPointsComeFirstThenTheAssistedPoint)
{
    // Between themselves the sub points share 2 : 1, so red is (2 x 800 + 500) / 3 = 700 and blue
    // (2 x 800 + 200) / 3 = 600. Their joint share is the larger confidence, 0.5, not the sum.
    param.sub_points[2] = {.source = source(0.5f, 800, 800), .outer_radius = 1};
    param.sub_points[9] = {.source = source(0.25f, 500, 200), .outer_radius = 1};
    param.assisted = source(0.5f, 400, 1000);
    // The sub points agree on (700, 600) and take half; the other two share the rest.
    EXPECT_EQ(run(), (awb_gain_t{350 + 100 + 150, 512, 300 + 250 + 100}));

    backup(PREFPX_CTRL_GET_DBG_INFO);
    EXPECT_THAT(debug.items<int16_t>(kDbgPrefSubResult), ElementsAre(5000, 700, 600, 5000));
    // Shares are recorded in units of 1 / 10000: a third of the joint 0.5 is 1667, next to the
    // point's own confidence of 2500.
    EXPECT_THAT(debug.items<int16_t>(nth_field(kDbgPrefSubPoints, 9)),
                ElementsAre(1667, 0, 0, 0x100, 500, 200, 10000, 0x100, 2500, 2500, 2500, 0));
    // A sub point that is not enabled leaves no record.
    EXPECT_THAT(debug.items<int16_t>(kDbgPrefSubPoints), IsEmpty());
    EXPECT_EQ(debug.items<int16_t>(kDbgPrefAssistedPoint).at(0), 2500);
    EXPECT_EQ(debug.items<int16_t>(kDbgPrefDefaultPoint).at(0), 2500);

    init.skip_sub_points = init.skip_assisted_point = 1;
    EXPECT_EQ(run(), (awb_gain_t{600, 512, 400}));
    backup(PREFPX_CTRL_GET_DBG_INFO);
    EXPECT_THAT(debug.items<int16_t>(kDbgPrefAssistedPoint), IsEmpty());
    EXPECT_THAT(debug.items<int16_t>(kDbgPrefSubResult), IsEmpty());
}

TEST_F(PreferenceProcessor, ASubPointFadesBetweenItsRadii)
{
    param.sub_points[0] = {.source = source(1, 1000, 400), .inner_radius = 5, .outer_radius = 25};
    for (const auto& [steps, red] : {std::pair{1, 1000}, {2, 900}, {4, 700}, {5, 600}}) {
        // Steps of (3, -4) give whole distances of 5 each. At 10 the confidence is (25 - 10) / 20
        // = 0.75, so red is 600 + 0.75 x 400 = 900.
        param.sub_points[0].x = 3 * steps;
        param.sub_points[0].y = -4 * steps;
        EXPECT_EQ(run().r, red) << "at the distance " << 5 * steps;
    }
}

TEST_F(PreferenceProcessor, InvalidPropertiesTakeTheDefaultsOfTheirLuts)
{
    param.assisted = source(0, 0, 400);
    param.assisted.conf_prop = param.assisted.gain_prop = AWB2_PROP_CUSTOM;
    // Nothing has published the property yet, so both tables answer with their defaults, and red
    // is 0.5 x 200 + 0.5 x 600 = 400. Once it is valid, the curve's 3 counts as a confidence of 1
    // and red is the table's 750 alone.
    param.assisted.conf_lut = luts.add(sim::Curve{{0, 3}}, 0.5f);
    param.assisted.r_lut = luts.add(sim::Table3d{{0, {{0, {{0, 0}, {1000, 1000}}}}}}, 200);
    EXPECT_EQ(run().r, 400);
    EXPECT_THAT(log.text(), testing::HasSubstr("Assisted main_pt has invalid gain property (idx: 2560)!"));

    test::publish(props, AWB2_PROP_CUSTOM, 750);
    EXPECT_EQ(run().r, 750);
}

TEST_F(PreferenceProcessor, ConfidencesAreSmoothedExceptInASimulation)
{
    param.temporal_percent = 75;
    param.sub_points[0] = {.source = source(1, 1000, 400), .outer_radius = 1};
    // Each run keeps 75% of the previous confidence: 0.25 after the first, then 0.75 x 0.25 + 0.25
    // = 0.4375, which gives 600 + 0.4375 x 400 = 775.
    EXPECT_EQ(run(kUnityGain, 1).r, 700);
    EXPECT_EQ(run(kUnityGain, 1).r, 775);

    param.enable = 0;
    run();
    param.enable = 1;
    EXPECT_EQ(run(kUnityGain, 1).r, 700) << "a bypassed run forgets";

    awb_set_is_sim(1);
    EXPECT_EQ(run(kUnityGain, 1).r, 1000);
    // The switch is not part of `state`, so it has to be put back for the tests that follow.
    awb_set_is_sim(0);
}

TEST_F(PreferenceProcessor, ARecordingComesBackInTheHdrFields)
{
    const PrefPxRecording recording{-3, 4, 900, 800, 5, -6, 520, 500, 1, {}, 530, 490, {2500}, {-7}, {8}, {531}, {489}};
    // No run comes first: the debug fields must be filled from the restored record alone.
    ASSERT_EQ(prefpx_ctrl(state, PREFPX_CTRL_RESTORE, input_of(recording), {}), PrefPxStatus::kOk);
    backup(PREFPX_CTRL_GET_HDR_DBG_INFO);
    EXPECT_THAT(debug.items<int16_t>(kDbgHdrPrefSummary), ElementsAre(-3, 4, 900, 800, 5, -6, 520, 500));
    std::vector<int16_t> point = debug.items<int16_t>(kDbgHdrPrefDefaultPoint);
    // Only the first eight items are compared; the rest of the record is left open.
    point.resize(8);
    EXPECT_THAT(point, ElementsAre(10000, 530, 490, 2500, -7, 8, 531, 489));
}

TEST_F(PreferenceProcessor, RefusesRecordsOfTheWrongSize)
{
    // This leaves a known result of 600, so the check below can tell that the refused run did not
    // touch it.
    run();
    uint32_t word = 0;
    EXPECT_EQ(prefpx_ctrl(state, PREFPX_CTRL_RUN, input_of(PrefPxInput{}), output_of(word)), PrefPxStatus::kBadRecord);
    EXPECT_THAT(log.text(), testing::HasSubstr("[0] PrefPx Ctrl(2) - nullptr or size mismatch (4, 12)"));
    EXPECT_EQ(state.result.eqv_gain.r, 600);
    // An id without a handler is accepted, not reported as a bad record.
    EXPECT_EQ(prefpx_ctrl(state, 6, {}, {}), PrefPxStatus::kOk);
}

} // namespace
} // namespace awb
