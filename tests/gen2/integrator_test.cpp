/*
 * Predictors turn properties into confidences, and these into block weights before the statistics
 * are taken and into predicted gains after that. The tests write predictors into the tuning
 * through a view, build tables and detectors for them with the fixture's helpers, and then let the
 * bench run an estimate over its four grey blocks. A change to the tuning needs load() before it
 * counts, while a changed property, map or block needs just run(). The percentages compared are
 * what a block keeps, so 100 means that nothing was taken.
 */
#include "scene_bench.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::FieldsAre;
using testing::IsEmpty;

class Integrator : public test::SceneBench {
protected:
    awb2_ig_conf_param_t confidence(float value) { return sim::confidence_from(luts.add(value)); }
    awb2_ig_conf_param_t confidence_of(int property)
    {
        // The curve gives 0 at 0 and 1 at 1, so between them the confidence equals the property.
        return sim::confidence_from(luts.add(sim::Curve{{0, 0}, {1, 1}}), property);
    }

    /// Makes a detector find the block in `column`, and gives its source id.
    uint16_t detect_column(int detector, int column)
    {
        // The box reaches 10 to each side while the blocks lie 100 apart, so it holds one column
        // until a test moves a block. The detector goes into the tuning and takes effect with the
        // next load().
        tuning.objectdetector.detectors[detector] = sim::detector_around(tuning, {100 * column, 0}, 10);
        return AWB2_IG_SOURCE_DETECTOR + detector;
    }

    /// Keeps nothing at its centre and all from 100 away in X or Y. The host's first two properties place it.
    awb2_ig_exclusion_param_t pit(float strength)
    {
        // A curve of one point has the same value all along, so being 100 away on one axis is
        // enough to keep everything.
        const sim::Curve rim{{0, 100}};
        return {.enable = 1,
                .lut = luts.add(sim::Table2d{{-100, rim}, {0, {{-100, 100}, {0, 0}, {100, 100}}}, {100, rim}}),
                .strength_scale = strength,
                .prop_yr = AWB2_PROP_CUSTOM + 1,
                .prop_xr = AWB2_PROP_CUSTOM};
    }

    void place_pit(float x, float y)
    {
        // Custom properties outlive the reset at the start of run(), so the centre stays where it
        // is until it is placed again.
        test::publish(common.props, AWB2_PROP_CUSTOM, x);
        test::publish(common.props, AWB2_PROP_CUSTOM + 1, y);
    }

    // A view, not a copy: what a test assigns here lands in the tuning that load() hands out.
    std::span<awb2_ig_param_t> igs = tuning.integrator.predictors;
};

TEST_F(Integrator, ABlockKeepsTheLeastThatAnyObjectLeavesIt)
{
    // A block keeps 1 - confidence * strength * map. Here that is 1 - 0.5 * 0.5 = 75% in columns 0
    // and 1. The source id 0 between the two detectors stands for no source and does not end the
    // list.
    igs[3] = {.conf = confidence(0.5f), .object = {1, {}, 0.5f, {detect_column(1, 0), 0, detect_column(49, 1)}}};
    common.maps[AWB2_MAP_SA_CONF].value = {0, 1, 0.5f, 0};
    // Strength 0.8 on the map 0, 1, 0.5, 0 leaves 100, 20, 60 and 100. In column 1 the smaller of
    // 75 and 20 counts, not their product, which would be 15.
    igs[8] = {.conf = confidence(1), .object = {1, {}, 0.8f, {AWB2_MAP_SA_CONF}}};
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(75, 20, 60, 100));
    // The mean of what this predictor alone leaves: (100 + 20 + 60 + 100) / 4.
    EXPECT_FLOAT_EQ(part->exchange.objects[8].keep_percent, 70);
}

TEST_F(Integrator, SourcesThatAreNoneOrUnfilledTakeNoWeight)
{
    common.maps[AWB2_MAP_SKIN].value.fill(1);
    // Detector 0 has a box around the first block, yet its source id takes no weight, and neither
    // do 0 and 70. The skin map is full of ones but not yet marked as filled.
    igs[0] = {.conf = confidence(1), .object = {1, {}, 1, {0, detect_column(0, 0), 70, AWB2_IG_SOURCE_SKIN}}};
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(100, 100, 100, 100));
    EXPECT_THAT(part->integrator.graph.nodes, IsEmpty());

    // The flag alone makes the map count, without another load. Confidence 1 and strength 1 then
    // take all the weight.
    common.maps[AWB2_MAP_SKIN].filled = true;
    run();
    EXPECT_THAT(weights(), ElementsAre(0, 0, 0, 0));
}

TEST_F(Integrator, PredictorsMayReadEachOthersDetectors)
{
    // Each detector finds a quarter of the frame, and is the confidence of the predictor that weights the next one.
    for (int i = 0; i < 3; ++i) {
        // The readings form a ring: predictor 0 reads detector 3, predictor 1 reads detector 1 and
        // predictor 2 reads detector 2, while they weight by detectors 1, 2 and 3. With
        // confidences of 0.25 and strengths of 1, 2 and 3 the columns lose 25, 50 and 75%.
        igs[i] = {.conf = confidence_of(AWB2_PROP_OD_CONF + 1 + (i + 2) % 3),
                  .object = {1, {}, 1.0f + i, {detect_column(1 + i, i)}}};
    }
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(75, 50, 25, 100));

    // Detector 1 now finds two of four blocks and detector 3 none. Predictor 1 therefore takes 0.5
    // * 2, all of column 1. Predictor 0 has confidence 0, and predictor 2 has an empty map to
    // weight by.
    set_block(2, {1600, 1600, 1600}, {0, 0});
    run();
    EXPECT_THAT(weights(), ElementsAre(100, 0, 100, 100)) << "no map of the last estimate may be left";
}

TEST_F(Integrator, OnlyNeededDetectorsRun)
{
    detect_column(4, 0);
    detect_column(5, 1);
    igs[0] = {.conf = confidence(1),
              .gain = sim::gain_from_properties(AWB2_PROP_OD_GAIN_R + 5, AWB2_PROP_OD_GAIN_B + 5)};
    // Detector 5 sees this block alone, so its gains are 512 * 1600 / 800 = 1024 and 512 * 1600 /
    // 400 = 2048. No predictor refers to detector 4, which therefore stays idle.
    set_block(1, {800, 1600, 400}, {100, 0});
    load_and_run();
    EXPECT_THAT(part->predictions[0], FieldsAre(1, 1024, 2048));
    EXPECT_EQ(common.detector_status[4], DetectorStatus::kNotRun);
}

TEST_F(Integrator, NodesThatAreSwitchedOffStillHaveTheirDetectorsRun)
{
    // The node names a property but leaves enable at 0. The name alone must be enough to make the
    // detector run.
    const auto off = [](int property) { return awb2_ig_node_t{.prop_y = static_cast<awb2_prop_id_t>(property)}; };
    detect_column(4, 1);
    detect_column(6, 2);
    detect_column(7, 3);
    // Strength 0 keeps the exclusion from changing weights, while being enabled makes its scale
    // nodes count.
    igs[0] = {.conf = confidence(1), .exclusion = pit(0)};
    igs[0].conf.nodes[5] = off(AWB2_PROP_OD_CONF + 4);
    igs[0].exclusion.x_scale_nodes[2] = off(AWB2_PROP_OD_XR + 6);
    // Scale nodes count only while the exclusion is on.
    igs[1] = {.conf = confidence(1)};
    igs[1].exclusion.y_scale_nodes[0] = off(AWB2_PROP_OD_CONF + 7);
    load_and_run();
    EXPECT_TRUE(awb2_prop_is_valid(common.props, AWB2_PROP_OD_CONF + 4));
    EXPECT_FLOAT_EQ(awb2_prop_get_value(common.props, AWB2_PROP_OD_CONF + 4), 0.25f);
    EXPECT_FLOAT_EQ(awb2_prop_get_value(common.props, AWB2_PROP_OD_XR + 6), 200);
    EXPECT_EQ(common.detector_status[7], DetectorStatus::kNotRun);

    // The predictor that weights by detector 1 waits for the one whose map of detector 2 its confidence would read.
    igs[2] = {.conf = confidence(1), .object = {1, {}, 0.5f, {detect_column(1, 0)}}};
    // Predictor 2 comes first in the list but depends on detector 2, which predictor 3 weights by.
    // It therefore gets level 1 and predictor 3 level 0. Predictors 0 and 1 have no detector as a
    // source and do not appear in the graph.
    igs[2].conf.nodes[1] = off(AWB2_PROP_OD_CONF + 2);
    igs[3] = {.conf = confidence(1), .object = {1, {}, 0.5f, {detect_column(2, 1)}}};
    load_and_run();
    EXPECT_THAT(part->integrator.graph.nodes,
                ElementsAre(Field(&awb2_ig_graph_node_t::level, 1), Field(&awb2_ig_graph_node_t::level, 0)));
    EXPECT_THAT(weights(), ElementsAre(50, 50, 100, 100));
}

TEST_F(Integrator, AnExclusionIsCentredAndStretchedInEveryEstimate)
{
    igs[2] = {.conf = confidence(1), .exclusion = pit(0.5f)};
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(100, 100, 100, 100)) << "it has no centre yet";
    // Column 2 lies at the centre and loses the whole strength of 0.5. Its neighbours are 100
    // away, on the rim.
    place_pit(200, 0);
    run();
    EXPECT_THAT(weights(), ElementsAre(100, 100, 50, 100));

    // A scale divides the distance from the centre. Columns 1 and 3 are now 100 / 2 = 50 away,
    // where the table keeps 50, so they lose half of the strength and keep 75.
    igs[2].exclusion.x_scale_nodes[0] = {.enable = 1, .lut = luts.add(2)};
    igs[2].exclusion.y_scale_nodes[3] = {.enable = 1, .lut = luts.add(4)};
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(100, 75, 50, 75));
    // The blocks are 80 / 4 = 20 from the centre in Y. Column 0 reads 20 from the table and keeps
    // 1 - 0.5 * 0.8 = 60%. Column 1 is also 50 away in X, reads 60 and keeps 80%.
    place_pit(0, 80);
    run();
    EXPECT_THAT(weights(), ElementsAre(60, 80, 100, 100));
    EXPECT_FLOAT_EQ(part->exchange.excl[2].keep_percent, 85);
}

TEST_F(Integrator, AnExclusionWithoutATableOfItsOwnDoesNothing)
{
    place_pit(200, 0);
    igs[0] = {.conf = confidence(1), .exclusion = pit(1)};
    igs[1] = igs[0];
    // A constant 0 would clear the whole row if it were used as a table. The result shows just the
    // pit of predictor 0 in column 2.
    igs[1].exclusion.lut = luts.add(0);
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(100, 100, 0, 100));

    // With a detector for a source a predictor never excludes, whatever it did under the last tuning.
    igs[0].object = {1, {}, 0, {detect_column(1, 0)}};
    // The object strength is 0, so the detector itself takes no weight, and column 2 returns to
    // 100 because the pit no longer applies.
    load_and_run();
    EXPECT_THAT(weights(), ElementsAre(100, 100, 100, 100));
}

TEST_F(Integrator, SmoothingAdvancesOnceForEachDetectorAndTwiceWithoutOne)
{
    igs[0] = {.conf = confidence_of(AWB2_PROP_CUSTOM), .object = {1, {}, 1, {detect_column(1, 0)}}};
    igs[0].conf.temporal_enable = 1;
    igs[0].conf.iir_alpha = 0.5f;
    igs[1] = igs[2] = igs[0];
    // Without a detector among its sources this predictor takes two steps from 0 towards 1, to 0.5
    // and 0.75. Predictor 0 has one detector and stops at 0.5. Predictor 2 has three and reaches
    // 0.875.
    igs[1].object.sources[0] = AWB2_MAP_SA_CONF;
    igs[2].object.sources[1] = detect_column(2, 1);
    igs[2].object.sources[2] = detect_column(3, 2);
    load_and_run();
    test::publish(common.props, AWB2_PROP_CUSTOM, 1);
    // Speed mode 1 is needed here, as mode 0 takes values unfiltered.
    run(1);
    EXPECT_EQ(part->integrator.run[0].pre.value, 0.5f);
    EXPECT_EQ(part->integrator.run[1].pre.value, 0.75f);
    EXPECT_EQ(part->integrator.run[2].pre.value, 0.875f);
}

TEST_F(Integrator, EachGainSourceIsScaled)
{
    test::publish(common.props, AWB2_PROP_CUSTOM, 300);
    awb2_ig_gain_param_t gain = sim::gain_from_properties(AWB2_PROP_CUSTOM, AWB2_PROP_STAT_GAIN_B);
    // At 300 the curve gives 1300, and the scale of 2 makes it 2600. The 10 is the value for an
    // invalid property.
    gain.r_lut = luts.add(sim::Curve{{0, 1000}, {600, 1600}}, 10);
    gain.b_lut = luts.add(800);
    gain.conf_weight = 0.5f;
    gain.r_scale = 2;
    gain.b_scale = 0.5f;
    for (uint8_t source = 0; source < 3; ++source) {
        // Source 0 looks the properties up in the tables, source 1 takes them as they are, and
        // source 2 takes the gain of the statistics, 512 for grey blocks. The confidence is 0.5 *
        // 0.5 in all three.
        gain.source = source;
        igs[source] = {.conf = confidence(0.5f), .gain = gain};
    }
    load_and_run();
    EXPECT_THAT(part->predictions[0], FieldsAre(0.25f, 2600, 400));
    EXPECT_THAT(part->predictions[1], FieldsAre(0.25f, 600, 256));
    EXPECT_THAT(part->predictions[2], FieldsAre(0.25f, 1024, 256));

    // Source 0 falls back to the table's 10, doubled to 20. Source 1 holds its last red of 600 and
    // keeps its confidence, because its blue property is still valid.
    awb2_prop_set_invalid(common.props, AWB2_PROP_CUSTOM);
    run();
    EXPECT_THAT(part->predictions[0], FieldsAre(0.25f, 20, 400));
    EXPECT_THAT(part->predictions[1], FieldsAre(0.25f, 600, 256)) << "one valid property is enough";
}

TEST_F(Integrator, AGainIsFilteredInVideoAndHeldWithoutItsProperties)
{
    igs[0] = {.conf = confidence(1), .gain = sim::gain_from_properties(AWB2_PROP_CUSTOM, AWB2_PROP_CUSTOM)};
    igs[0].gain.iir_enable = 1;
    igs[0].gain.iir_alpha = 0.25f;
    load();
    const struct {
        uint32_t speed_mode;
        // The first frame has nothing to filter with and takes 400. Then 400 + 0.25 * (800 - 400)
        // = 500. Modes 2 and 0 take the gain at once, and mode 1 goes on from there: 900 - 0.25 *
        // 400 = 800.
        float gain, expected;
    } frames[] = {{1, 400, 400}, {1, 800, 500}, {2, 900, 900}, {1, 500, 800}, {0, 600, 600}};
    for (const auto& [speed_mode, gain, expected] : frames) {
        test::publish(common.props, AWB2_PROP_CUSTOM, gain);
        run(speed_mode);
        EXPECT_THAT(part->predictions[0], FieldsAre(1, expected, expected));
    }
    // With neither property valid the confidence drops to 0, but the last gain of 600 is held.
    awb2_prop_set_invalid(common.props, AWB2_PROP_CUSTOM);
    run();
    EXPECT_THAT(part->predictions[0], FieldsAre(0, 600, 600));
}

TEST_F(Integrator, TheDebugListsRankPredictionsAndThenWeightings)
{
    place_pit(0, 0);
    igs[1] = {.conf = confidence(0.2f), .gain = sim::fixed_gain(tuning, {700, 512, 900})};
    igs[4] = {.conf = confidence(0.6f),
              .gain = sim::fixed_gain(tuning, {650, 512, 950}),
              .object = {1, {}, 0.5f, {0, detect_column(2, 0)}}};
    igs[4].gain.debug_group = 3;
    // The group lies past the last one, so the weight of 9 given to this predictor below must not
    // show up in the group weights.
    igs[5].gain.debug_group = AWB2_IG_NUM;
    for (size_t ig = 6; ig < 9; ++ig) {
        igs[ig] = {.conf = confidence(1), .exclusion = pit(1)};
        igs[ig].exclusion.x_scale_nodes[0] = igs[ig].exclusion.y_scale_nodes[0] =
            igs[ig].exclusion.y_scale_nodes[1] = {1, 0, luts.add(2)};
    }
    load_and_run();
    // Writing twice must give the same lists as writing once, not longer ones.
    for (int repeat = 0; repeat < 2; ++repeat)
        awb2_ig_backup_dbg_info(part->integrator, {0, 0.25f, 0, 0, 0.75f, 9}, debug.fields);

    // Predictor 4 leads with the larger weight and confidence. It is listed again at the end
    // because it also weights by an object.
    EXPECT_THAT(debug.items<uint8_t>(kDbgConfIg), ElementsAre(4, 1, 6, 7, 8, 4));
    EXPECT_THAT(debug.items<uint8_t>(kDbgConfValue), ElementsAre(153, 51, 255, 255, 255, 153));
    EXPECT_THAT(debug.items<uint16_t>(kDbgGainR), ElementsAre(650, 700));
    // 0.6 * 0.5 * 255 is 76.5, cut to 76.
    EXPECT_THAT(debug.items<uint8_t>(kDbgObjectWeight), ElementsAre(76));
    EXPECT_THAT(debug.items<uint8_t>(kDbgSourceId), ElementsAre(11));
    EXPECT_THAT(debug.items<float>(kDbgExclusionScaleY), ElementsAre(4, 4, 4));
    EXPECT_THAT(debug.items<uint8_t>(kDbgScaleNodeIg), ElementsAre(6, 6, 6, 7, 7, 7, 8, 8)) << "a device lists eight";
    // The first node is in the lowest bit. Each predictor has one X node and two Y nodes, so 0, 1,
    // 1 reads as 110, and the ninth node is dropped.
    EXPECT_THAT(debug.items<uint8_t>(kDbgScaleNodeIsY), ElementsAre(0b10'110'110));
    EXPECT_THAT(debug.items<float>(kDbgIgGroupWeights), ElementsAre(0.25f, 0, 0, 0.75f, 0, 0, 0, 0));
}

} // namespace
} // namespace awb
