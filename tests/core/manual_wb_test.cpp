/*
 * Checks how white balance gains chosen by hand reach the output: from a colour temperature, a
 * preset, a flash gain or a table of flash weights. The Manual tests put a request into the shared
 * instance, then read the result at once or let estimate() carry it through the stages. The
 * FlashTable tests hand a table over with give() and read back what was stored with kept(), which
 * needs a grid of 4 x 4 parent blocks. The last test mixes the gain for a flash picture directly,
 * without running a stage.
 */
#include <vector>

#include "core/manual/flash_gain.h"
#include "core/manual/flash_weights.h"
#include "core/manual/manual_wb.h"
#include "core/output/output_steps.h"
#include "core/statistics/flash_weighting.h"
#include "core_fixture.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class Manual : public CoreFixture {
protected:
    Manual()
    {
        Tuning& tuning = inst.tuning;
        // The tests below pair 4000 with TL84, 5000 with D50 and 6500 with D65. None of their
        // expected gains comes from CWF, whose equal red and blue of 2000 would stand out.
        tuning.cct = {{2500, 3000, 4000, 5000, 6500}, {}};
        tuning.calibrate.gain[AWB_LAMP_HORIZON] = {512, 512, 2048};
        tuning.calibrate.gain[AWB_LAMP_A] = {600, 512, 1400};
        tuning.calibrate.gain[AWB_LAMP_TL84] = {800, 512, 1100};
        tuning.calibrate.gain[AWB_LAMP_CWF] = {2000, 512, 2000};
        tuning.calibrate.gain[AWB_LAMP_D50] = {1024, 512, 1024};
        tuning.calibrate.gain[AWB_LAMP_D65] = inst.common.StatCal = {1200, 512, 800};
        tuning.chip = {512, 8191, 256};
        awb_set_mode(inst, AWB_MODE_MWB);
    }

    awb_mwb_result_t choose(uint32_t cct)
    {
        awb_mwb_result_t result{};
        EXPECT_EQ(get_mwb_light_area(inst, cct, result), AWB_OK);
        return result;
    }

    /// The gain that the host gets once the output has arrived.
    awb_gain_t estimate()
    {
        // A manual estimate consists of two stages, so two runs complete it. The state must go
        // back to INPUT first, because a test may ask for several estimates in a row.
        inst.scheduler.core_state = AWB_CORE_STATE_INPUT;
        EXPECT_EQ(manual_stage_run(inst, {}), AWB_OK);
        EXPECT_EQ(manual_stage_run(inst, {}), AWB_OK);
        return reformat_awb_gain(inst, inst.host.awb_mode).target;
    }
};

TEST_F(Manual, ASceneWithoutGreysGetsThePresetWhichOnlyTheFirstGenerationCalibrates)
{
    // The last preset reads entry 7. The pregain then scales red by 640 / 512, so 800 becomes
    // 1000, while blue has a pregain of 512 and stays as it is.
    inst.tuning.pwb.preset_gain[7] = {800, 512, 1000};
    inst.calibration.pregain_h = {640, 512, 512};
    inst.frame.latest_numbers.req_main = 17;
    awb_set_mode(inst, AWB_MODE_PRESET_LAST);
    EXPECT_THAT(estimate(), GainNear({1000, 512, 1000}, 0.3));
    EXPECT_THAT(inst.gains.target_no_pref, GainNear(inst.gains.target));
    EXPECT_EQ(inst.frame.numbers_in_use.req_main, 17u);

    // Nothing else changes, so the missing factor of 1.25 is due to the generation alone.
    generation.id = Generation::Id::kSecond;
    EXPECT_THAT(estimate(), GainNear({800, 512, 1000}, 0.3));
}

TEST_F(Manual, ATemperatureLiesBetweenTheCalibratedLamps)
{
    // Between two anchors the step is linear in kelvin and geometric in gain: 4500 is halfway from
    // 4000 to 5000, and the root of 800 * 1024 is 905. Above 6500 the last difference is added
    // once more, so red is 1200 + 176 = 1376 and blue 800 - 224 = 576. Below 2500 the horizon gain
    // holds.
    const struct {
        uint32_t cct;
        awb_gain_t gain;
    } cases[] = {
        {0, {512, 512, 2048}},          {4000, {800, 512, 1100}},
        {4500, {905, 512, 1061}},                                  // the geometric mean of its neighbours
        {6500, {1200, 512, 800}},       {10000, {1376, 512, 576}}, // one more step like the last
        {UINT32_MAX, {1376, 512, 576}},
    };
    for (const auto& [cct, gain] : cases) {
        EXPECT_THAT(choose(cct).gain, GainNear(gain, 1)) << cct;
        EXPECT_THAT(reformat_awb_gain(inst, AWB_MODE_MWB).awb, GainNear(gain, 1.2)) << "before the next frame";
        EXPECT_THAT(estimate(), GainNear(gain, 1.2)) << cct;
    }
    // The last request was UINT32_MAX, so the stored temperature is the limited one. The flag set
    // with it is what makes the scheduler give up a stretched cycle.
    EXPECT_EQ(inst.manual.cct, 10000);
    EXPECT_TRUE(inst.scheduler.cache.cct_changed);
}

TEST_F(Manual, TheWindowAroundATemperatureStaysWithinTheReferenceArea)
{
    inst.tuning.mwb.half_range = {30, 20};
    inst.tuning.pwb.reference_area = {.x_max = 10, .x_min = -600, .y_max = 0, .y_min = -520};
    // The half range alone would give x from -30 to 30 and y from -532 to -492. The reference area
    // then cuts x_max to 10 and y_min to -520. The fields are compared in the order x_max, x_min,
    // y_max, y_min.
    EXPECT_THAT(choose(5000).area, FieldsAre(10, -30, -492, -520)); // around (0, -512)
}

TEST_F(Manual, EachRequestBelongsToOneMode)
{
    EXPECT_EQ(set_mwb2_cct(inst, 3000), E_LIBAWB_INVALID_PARAM);
    awb_set_mode(inst, AWB_MODE_MWB2);
    EXPECT_EQ(set_mwb2_cct(inst, 3000), AWB_OK);
    // Accepting the temperature does not touch the output yet, unlike a choice in AWB_MODE_MWB,
    // which can be read back before the next frame.
    EXPECT_THAT(inst.gains.output[0], GainNear({0, 0, 0}));

    awb_mwb_result_t result{};
    awb_flash_mwb_info_t flash{};
    flash.flash_gain = kUnityGain;
    // Set by hand to show that a refusal is not without effect: the weights lose their validity,
    // while the temperature of the other mode stays.
    inst.manual.flash_weights.valid = true;
    EXPECT_EQ(get_mwb_light_area(inst, 5000, result), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(get_flash_mwb_light_area(inst, flash, result.area), E_LIBAWB_INVALID_PARAM);
    EXPECT_FALSE(inst.manual.flash_weights.valid);
    EXPECT_EQ(inst.manual.cct, 3000);
}

TEST_F(Manual, TheFlashWindowLiesAroundTheHostsGainOrTheForcedOne)
{
    awb_mwb_Param& tuning = inst.tuning.mwb;
    tuning.flash_half_range = {30, 20};
    tuning.forced_flash_gain = {512, 512, 1024};
    awb_flash_mwb_info_t flash{};
    flash.flash_gain = {1024, 512, 512};
    awb_box_t area{};
    const auto area_with = [&](int32_t force, awb_result_t result) {
        tuning.FlashGainForceEn = force;
        // Cleared before each call, so whatever comes back was written by that call, even when it
        // fails.
        area = {};
        EXPECT_EQ(get_flash_mwb_light_area(inst, flash, area), result);
        return area;
    };
    // A force of 2 centres the window on the origin, 1 on the forced gain and 0 on the host's. For
    // the host's {1024, 512, 512} red is one octave above blue, which puts the centre at (256,
    // -256) and x between 226 and 286.
    EXPECT_THAT(area_with(2, AWB_OK), FieldsAre(30, -30, 20, -20));
    EXPECT_THAT(area_with(1, AWB_OK), FieldsAre(-226, -286, -236, -276));
    EXPECT_THAT(area_with(0, AWB_OK), FieldsAre(286, 226, -236, -276));
    EXPECT_THAT(estimate(), GainNear({1024, 512, 512}, 0.3));
    // A channel of zero is an error, yet the area is still filled in, with the window of the
    // host's last good gain and not with that of the forced one.
    flash.flash_gain.b = 0;
    EXPECT_THAT(area_with(1, E_LIBAWB_INVALID_PARAM), FieldsAre(286, 226, -236, -276));
}

/// On a grid of 4 x 4 parent blocks.
class FlashTable : public CoreFixture {
protected:
    using Weights = std::vector<uint16_t>;
    using Roi = std::pair<uint16_t, uint16_t>;

    FlashTable() { set_windows(16, 16); }

    // Returns whether the weights may be used, which is not the same as whether a table is stored:
    // a refused table leaves the previous one in place.
    bool give(const uint16_t* table, uint16_t width, uint16_t height, Roi flash = {}, Roi awb = {})
    {
        set_flash_weights(inst,
                          {kUnityGain, 1, width, height, 8, table, flash.first, flash.second, awb.first, awb.second});
        return inst.manual.flash_weights.valid;
    }

    Weights kept()
    {
        Weights table(16);
        EXPECT_EQ(get_flash_weight_tbl(inst, {table.data(), 4, 4}), AWB_OK);
        return table;
    }

    const Weights whole{10, 20, 1, 1, 30, 40, 1, 1, 0, 0, 60000, 60000, 0, 8, 60000, 60000};
};

TEST_F(FlashTable, IsCopiedCentredOrShrunkToTheFlashsPartOfThePicture)
{
    EXPECT_TRUE(give(whole.data(), 4, 4));
    EXPECT_EQ(kept(), whole);
    // Both pictures have the same size, so the two weights keep their values and move to the
    // middle, at row 1 and columns 1 and 2.
    EXPECT_TRUE(give(whole.data(), 2, 1, {640, 480}, {640, 480}));
    EXPECT_THAT(kept(), ElementsAre(0, 0, 0, 0, 0, 10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The flash covers half the width and height, so each 2 x 2 block shrinks to its mean in the
    // middle of the grid: 10, 20, 30 and 40 give 25. Four times 60000 goes beyond 16 bits, so the
    // sum needs a wider type.
    EXPECT_TRUE(give(whole.data(), 4, 4, {320, 240}, {640, 480}));
    EXPECT_THAT(kept(), ElementsAre(0, 0, 0, 0, 0, 25, 1, 0, 0, 2, 60000, 0, 0, 0, 0, 0));

    // A table without any weight is stored but does not count as valid.
    const Weights dark(16);
    EXPECT_FALSE(give(dark.data(), 4, 4));
    EXPECT_EQ(kept(), dark);
}

TEST_F(FlashTable, OneThatDoesNotFitIsNeitherReadNorUsed)
{
    // The pointer leads to a single value, so a size check that came after the copy would read
    // past it.
    const uint16_t one = 1;
    const struct {
        const uint16_t* table;
        uint16_t width, height;
        Roi flash, awb;
    } cases[] = {
        {nullptr, 4, 4, {}, {}}, {&one, 65535, 65535, {}, {}},         {&one, 5, 3, {}, {}},
        {&one, 4, 3, {}, {}},    {&one, 4, 4, {320, 480}, {640, 480}}, {&one, 4, 4, {800, 240}, {640, 480}},
    };
    for (const auto& [table, width, height, flash, awb] : cases) {
        ASSERT_TRUE(give(whole.data(), 4, 4));
        EXPECT_FALSE(give(table, width, height, flash, awb));
        EXPECT_EQ(kept(), whole);
    }
}

TEST_F(FlashTable, AMissingTableIsReportedWithTheAddressOfTheOneKept)
{
    EXPECT_FALSE(give(nullptr, 4, 4));
    // The message prints 32 bits of the address, so the expected value is cut down in the same
    // way.
    const auto kept = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(inst.manual.flash_weights.table.get()));
    ASSERT_NE(kept, 0u);
    char line[128];
    std::snprintf(line, sizeof line,
                  "[%d][AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA] flash_weight_table(0x%x)  incorrect\n", kSensor, kept);
    EXPECT_THAT(log.lines(), testing::Contains(std::string(line)));
}

TEST_F(FlashTable, IsHandedOutOnlyInTheSizeOfTheGridWhichMayGrow)
{
    Weights table(32 * 24, 5);
    EXPECT_EQ(get_flash_weight_tbl(inst, {table.data(), 4, 4}), E_LIBAWB_INVALID_PARAM);
    give(whole.data(), 4, 4);
    EXPECT_EQ(get_flash_weight_tbl(inst, {table.data(), 4, 3}), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(get_flash_weight_tbl(inst, {nullptr, 4, 4}), E_LIBAWB_INVALID_PARAM);

    set_windows(128, 96);
    EXPECT_TRUE(give(table.data(), 32, 24));
    Weights copy(table.size());
    EXPECT_EQ(get_flash_weight_tbl(inst, {copy.data(), 32, 24}), AWB_OK);
    EXPECT_EQ(copy, table);
}

TEST_F(FlashTable, WeighsParentBlocksOnlyWhileItCoversTheGrid)
{
    const auto weighted_green = [&] { return FlashWeighting(inst).apply(1, 1, {256, 256, 256}).g; };
    inst.frame.awb_mode = AWB_MODE_MWB;
    give(whole.data(), 4, 4);
    EXPECT_EQ(weighted_green(), 40);
    // The grid is now 2 x 2 and the table still 4 wide. Block (1, 1) must keep its weight of 40
    // from index 5; counting rows by the grid's width would find the 1 at index 3.
    set_windows(8, 8);
    EXPECT_EQ(weighted_green(), 40);
    // Now the grid has 8 columns, more than the table, and the sums pass through unweighted.
    set_windows(32, 16);
    EXPECT_EQ(weighted_green(), 256);
}

TEST_F(Manual, AFlashPictureMixesThePreviewWithThePreferredFlashGain)
{
    awb_fwb_cal_input_t in{};
    in.preview_flash_gain = {600, 512, 1000};
    in.pure_flash_gain = {1024, 512, 512};
    // Entries are 10 light values apart. At 95 the preference lies between entries 9 and 10 at
    // 607, and 1024 * 607 / 512 is 1214. Values beyond either end take the nearest entry, so 250
    // counts as 180. The weight is a percentage: 25 moves red from 600 to 600 + 424 / 4 = 706.
    for (uint32_t i = 0; i < AWB_FLASH_PREFERENCE_NUM; ++i)
        in.preference[i] = {512 + 10 * i, 512, 512}; // red grows by 1 with each step of the light value
    const struct {
        uint32_t weight;
        int32_t light_value;
        awb_gain_t result;
    } cases[] = {
        {0, 95, {600, 512, 1000}},   {100, 95, {1214, 512, 512}}, {100, 250, {1384, 512, 512}},
        {100, -5, {1024, 512, 512}}, {25, 0, {706, 512, 878}},
    };
    for (const auto& [weight, light_value, result] : cases) {
        in.pure_flash_weight = weight;
        inst.frame.light_value = light_value;
        EXPECT_THAT(fwb_cal_result_gain(inst, in), GainNear(result));
        EXPECT_EQ(inst.debug.info.flash.result_gain.r, result.r);
    }
}

} // namespace
} // namespace awb::test
