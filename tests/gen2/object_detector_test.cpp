/*
 * A detector weights each block by its boxes, its modifiers and the position weights, and
 * publishes the share, gain and mean position of what it found as properties. The tests call one
 * detector directly, without the integrator, and compare its map and properties. The last ones
 * cover how properties are listed for debugging and which kind of value an id holds.
 */
#include "gen2/blackboard/property_backup.h"
#include "gen2/blackboard/property_names.h"
#include "scene_bench.h"

namespace awb {
namespace {

using testing::ElementsAre;

class ObjectDetector : public test::SceneBench {
protected:
    // Not the first slot, so that an offset left out of a property id or a debug list would show.
    static constexpr int kIndex = 7;

    /// The detector's map.
    std::vector<float> detect()
    {
        // Loading here lets a test change the tuning between two calls. The properties are not
        // reset, as run() is not involved.
        load();
        PbMap map{};
        awb2_od_run_detector(part->detectors, kIndex, {common, *luts.pool, part->weight_map}, &map);
        return row_of(map);
    }

    // Takes the id of the first detector's property and adds the index. An invalid property gives
    // nullopt, which differs from a valid 0.
    std::optional<float> property(int first) const
    {
        const bool valid = awb2_prop_is_valid(common.props, first + kIndex);
        return valid ? std::optional(awb2_prop_get_value(common.props, first + kIndex)) : std::nullopt;
    }

    awb2_od_param_t& detector = tuning.objectdetector.detectors[kIndex];
};

TEST_F(ObjectDetector, PublishesTheShareAndColourOfTheBlocksInItsBox)
{
    set_block(1, {500, 1000, 250}, {100, 10});
    set_block(2, {1500, 3000, 750}, {200, 30});
    set_block(3, {}, {150, 0}, 0);
    // The box spans 100 to 200 in X, and the blocks on its bounds count in full. Block 3 lies
    // inside but has a count of 0, so it gets no weight.
    detector = sim::detector_around(tuning, {150, 0}, 50);

    EXPECT_THAT(detect(), ElementsAre(0, 1, 1, 0));
    // Two of all four blocks, the empty one included.
    EXPECT_EQ(property(AWB2_PROP_OD_CONF), 0.5f);
    // The colours add up to 2000, 4000, 1000, which gives 512 * 2 in red and 512 * 4 in blue.
    EXPECT_EQ(property(AWB2_PROP_OD_GAIN_R), 1024);
    EXPECT_EQ(property(AWB2_PROP_OD_GAIN_B), 2048);
    // The position is the plain mean of 100 and 200. Weighting by brightness would pull it to 175,
    // towards the block that is three times as bright.
    EXPECT_EQ(property(AWB2_PROP_OD_XR), 150);
    EXPECT_EQ(property(AWB2_PROP_OD_YR), 20);
    EXPECT_EQ(common.detector_status[kIndex], DetectorStatus::kFound);
}

TEST_F(ObjectDetector, PublishesNothingWhenDisabledAndOnlyItsConfidenceWhenItFindsNothing)
{
    detect();
    EXPECT_EQ(property(AWB2_PROP_OD_CONF), std::nullopt);

    detector = sim::detector_around(tuning, {900, 0}, 50);
    detect();
    // Zero is valid here: the detector ran and found nothing. Gains and positions would have no
    // blocks to come from and stay invalid.
    EXPECT_EQ(property(AWB2_PROP_OD_CONF), 0);
    EXPECT_EQ(property(AWB2_PROP_OD_GAIN_R), std::nullopt);
    EXPECT_EQ(common.detector_status[kIndex], DetectorStatus::kFoundNothing);
}

TEST_F(ObjectDetector, SoftEdgesRiseFromTheBoundsAndTheBestBoxCounts)
{
    detector = sim::detector_around(tuning, {101, 0}, 102); // from -1 to 203
    detector.soft_edge_x = 8;
    // The bound itself is the first step of the ramp. Column 0 is 1 inside and gets (1 + 1) / 8,
    // and column 2 is 3 inside and gets (3 + 1) / 8. Column 1 is deep enough for 1.
    EXPECT_THAT(detect(), ElementsAre(0.25f, 1, 0.5f, 0));

    detector.boxes[3] = sim::detector_around(tuning, {250, 0}, 60).boxes[0];
    // The second box runs from 190 to 310. Column 2 takes its 1 over the 0.5 of the first box, and
    // the two do not add up.
    EXPECT_THAT(detect(), ElementsAre(0.25f, 1, 1, 1));
}

TEST_F(ObjectDetector, ModifiersAndPositionWeightsNarrowIt)
{
    detector = sim::detector_around(tuning, {0, 0}, 1000);
    common.maps[AWB2_MAP_SA_CLASS].value = {2, 3, 34, 2};
    // The mask selects label 2. The value 34 matches as well, being 32 + 2, while 3 does not.
    detector.modifiers[0] = {.enable = 1, .map = AWB2_MAP_SA_CLASS, .label_mask = 0b100};
    // AWB2_MAP_NUM is no map, so this modifier leaves the weights alone although it is enabled.
    detector.modifiers[1] = {.enable = 1, .map = AWB2_MAP_NUM};
    // Falls from 1 at X = 0 to 0 at 400, which leaves 0.5 at 200 and 0.25 at 300.
    detector.modifiers[2] = {.enable = 1, .map = AWB2_MAP_XR, .weight_lut = luts.add(sim::Curve{{0, 1}, {400, 0}})};
    EXPECT_THAT(detect(), ElementsAre(1, 0, 0.5f, 0.25f));

    const awb_weightcontrol_Param control{1, 4, 1, {64, 64, 128, 0}};
    part->weight_map = load_weight_map(common, grid, &control);
    EXPECT_THAT(detect(), ElementsAre(0.5f, 0, 0.5f, 0));
    // The share is taken of the position weights, 0.5 + 0.5 + 1 + 0 = 2, of which the detector
    // holds 1.
    EXPECT_EQ(property(AWB2_PROP_OD_CONF), 0.5f);

    // Weights made for another grid leave none of the earlier ones behind.
    const awb_weightcontrol_Param other{1, 2, 2, {64, 64, 128, 0}};
    part->weight_map = load_weight_map(common, grid, &other);
    EXPECT_THAT(detect(), ElementsAre(1, 0, 0.5f, 0.25f));
}

TEST_F(ObjectDetector, BoundsFollowAPropertyWhileItIsValid)
{
    detector = sim::detector_around(tuning, {0, 0}, 10);
    detector.boxes[0].prop_p = AWB2_PROP_CUSTOM;
    // While the property is invalid the bound is 150, which takes in columns 0 and 1. At 250 the
    // curve gives 250 and column 2 joins them.
    detector.boxes[0].x_max_lut = luts.add(sim::Curve{{0, 0}, {1000, 1000}}, 150);
    EXPECT_THAT(detect(), ElementsAre(1, 1, 0, 0));

    test::publish(common.props, AWB2_PROP_CUSTOM, 250);
    EXPECT_THAT(detect(), ElementsAre(1, 1, 1, 0));
    EXPECT_EQ(part->detectors.box_dbg[kIndex][0].p, 250);
}

TEST_F(ObjectDetector, TheDebugBlockListsConfidentDetectorsBehindTheOtherProperties)
{
    backup_properties(common.props, part->detectors, debug.fields);
    EXPECT_EQ(debug.items<uint16_t>(kDbgPropId).size(), 71);
    EXPECT_EQ(debug.items<uint16_t>(kDbgPropId).back(), 0x900);

    detector = sim::detector_around(tuning, {90, 5}, 20);
    detect();
    // This detector has just a confidence set by hand and did not run. It shows that the list goes
    // by confidence, 0.75 before 0.25, and not by index.
    awb2_prop_set_value(common.props, AWB2_PROP_OD_CONF + 30, 0.75f);
    backup_properties(common.props, part->detectors, debug.fields);
    const std::vector<uint16_t> ids = debug.items<uint16_t>(kDbgPropId);
    // Each detector adds five ids that are 50 apart, one per property. They follow the 71 others,
    // which are written afresh and not appended to the earlier block.
    EXPECT_THAT(std::vector(ids.begin() + 71, ids.end()),
                ElementsAre(0x81E, 0x850, 0x882, 0x8B4, 0x8E6, 0x807, 0x839, 0x86B, 0x89D, 0x8CF));
    // Entry 76 is 71 plus the five of detector 30, thus the confidence of this one: one block in
    // four.
    EXPECT_EQ(debug.items<float>(kDbgPropValue).at(76), 0.25f);
    EXPECT_THAT(debug.items<uint8_t>(kDbgBoxDetector), ElementsAre(kIndex));
    // The columns are lowest X, highest X, highest Y and lowest Y: 90 - 20, 90 + 20, 5 + 20 and 5
    // - 20.
    for (const auto& [column, bound] : {std::pair{0, 70}, {1, 110}, {2, 25}, {3, -15}})
        EXPECT_THAT(debug.items<int16_t>(nth_field(kDbgBoxBounds, column)), ElementsAre(bound));
}

TEST(PropertyNames, TellChromaticitiesFromGains)
{
    using enum PropValueKind;
    EXPECT_EQ(property_names().size(), 31 + 4 * AWB2_OD_NUM);
    // Detector properties come in runs of 50 from 0x800, so 0x897 is 3 * 50 + 1, the X of detector
    // 1.
    for (const auto& [id, kind] :
         {std::pair{0x202, kYr}, {0x306, kOther}, {0x30D, kUnknown}, {0x314, kGainB}, {0x607, kGainR}, {0x897, kXr}})
        EXPECT_EQ(find_value_kind(property_names(), id), kind) << id;
    EXPECT_EQ(find_value_kind(property_map_names(), AWB2_MAP_YR), kYr);
}

} // namespace
} // namespace awb
