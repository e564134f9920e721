// The entries for off-line tools.
#include <cstring>
#include <memory>

#include "api/util/preference_report.h"
#include "api/util/util_if.h"
#include "gen2/state.h"
#include "instance/slot.h"
#include "lut/lut_append.h"
#include "support/console.h"
#include "support/printing.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;
using testing::HasSubstr;

/// One 3D LUT whose outer keys are 0, 10, 20..., whose middle keys are 0, 100, 200..., and whose value is the sum of
/// its three inputs, for a third from 0 to 8.
std::unique_ptr<awb2_lut_set_t> sum_of_inputs(int outer_count, int middle_count)
{
    const auto keys = [](int count, float step) {
        std::vector<float> values(count);
        for (int i = 0; i < count; ++i)
            values[i] = static_cast<float>(i) * step;
        return values;
    };
    // The inner axis has just the keys 0 and 8, which is why the third input is limited to that
    // range.
    const std::vector<float> outer = keys(outer_count, 10), middle = keys(middle_count, 100), inner = keys(2, 8);
    auto set = std::make_unique<awb2_lut_set_t>();
    // Each level appends its keys and calls back once per key to append what lies below it, down
    // to a curve of two values. For outer key 10 and middle key 100 the curve runs from 110 to
    // 118, so a third input of 5 gives 115.
    append_lut(*set, AWB2_LUT_3D, 0, 0, [&] {
        return append_lut_table(*set, set->tables_3d, set->tables_2d, outer, [&](size_t i) {
            return append_lut_table(*set, set->tables_2d, set->curves, middle, [&](size_t j) {
                return append_lut_curve(*set, inner, std::array{outer[i] + middle[j], outer[i] + middle[j] + 8});
            });
        });
    });
    return set;
}

// Fetches one debug record from instance 0. A refused call is noted as a failure but does not end
// the test, and the caller still gets a zero-initialized record that it can dereference.
template <typename Report>
std::unique_ptr<Report> report(uint32_t id, ControlInput in = {})
{
    auto record = std::make_unique<Report>();
    EXPECT_EQ(awb_algo_util_dbg_ctrl(0, id, in, output_of(*record)), AWB_OK) << id;
    return record;
}

TEST(ToolConversions, TurnGainsIntoPointsAndBack)
{
    // A white with half the red and twice the blue lies two octaves along X.
    const awb_rotation_t none{256, 0};
    awb_xy_t point{};
    awb_gain_t gain{};
    EXPECT_EQ(awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_GAIN_2_XRYR, input_of(GainRequest{{1024, 512, 256}, none}),
                                 output_of(point)),
              AWB_OK);
    // The red gain is 1024 / 256 = 4 times the blue one, and log2(4) = 2 octaves make 512, or 256
    // to the octave. Y is 0 because red and blue balance around green: 1024 * 256 = 512 * 512.
    EXPECT_EQ(point, (awb_xy_t{512, 0}));
    EXPECT_EQ(
        awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_XRYR_2_GAIN, input_of(PointRequest{{512, 0}, none}), output_of(gain)),
        AWB_OK);
    EXPECT_THAT(gain, GainNear({1024, 512, 256}, 0.5));

    EXPECT_THAT(console_output([&] {
                    EXPECT_EQ(
                        awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_GAIN_2_XRYR, input_of(GainRequest{}), output_of(gain)),
                        kUtilFailed);
                }),
                HasSubstr("GAIN_2_XRYR failed"));
}

TEST(ToolConversions, DrawASliceOfALutWithinTheOutput)
{
    // The second input takes the values 0, 4 and 8, as 12 lies past its end of 9, and the third
    // takes 1 and 5, its end included. That makes the six floats of the output.
    auto request = std::make_unique<LutImageRequest>(
        LutImageRequest{.first = 10, .second_start = 0, .second_end = 9, .third_start = 1, .third_end = 5, .step = 4});
    ASSERT_TRUE(awb2_lut_pack(*sum_of_inputs(2, 2), request->description, request->data));
    std::array<float, 6> image{};
    EXPECT_EQ(awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_GET_LUT_IMG, input_of(*request), output_of(image)), AWB_OK);
    // The second input varies fastest: 10 + 0 + 1 = 11, then 15 and 19, followed by the row for a
    // third input of 5, from 10 + 0 + 5 = 15 to 23.
    EXPECT_THAT(image, testing::Pointwise(testing::FloatNear(0.01f), {11.f, 15.f, 19.f, 15.f, 19.f, 23.f}));

    // Both refusals print to the console, so they run inside the capture: first an output one byte
    // too small, then a step of 0, with which the slice would never advance.
    console_output([&] {
        EXPECT_EQ(
            awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_GET_LUT_IMG, input_of(*request), {image.data(), sizeof image - 1}),
            kUtilFailed);
        request->step = 0;
        EXPECT_EQ(awb_algo_util_ctrl(AWB_ALGO_UTIL_CTRL_GET_LUT_IMG, input_of(*request), output_of(image)),
                  kUtilFailed);
    });
}

TEST(ToolReports, CutTheMainPointsOfALargeLutButNotItsCounts)
{
    const auto pool = std::make_unique<awb2_lut_pool_t>();
    pool->main = *sum_of_inputs(20, 10);
    LutMainPoints points{};
    get_prefpx_main_lut_info(*pool, {.type = AWB2_LUT_3D}, points);
    // The count gives all 20 rows of the table, however many points the record has room for.
    EXPECT_EQ(points.row_count, 20);
    EXPECT_EQ(points.point_counts[14], 10);
    // Outer key 14 is 14 * 10 = 140 and middle key 7 is 7 * 100 = 700; the point takes them as X
    // and Y.
    EXPECT_EQ(points.points[14][7], (awb_xy_t{140, 700}));
}

TEST(ToolReports, ShowTheStagesOfTheSecondGeneration)
{
    sim::Camera camera({.generation = sim::Generation::kSecond});
    const sim::Color grey = sim::kSampleSensor.grey(Light::kD50);
    camera.shoot(sim::Scene(grey));

    const auto statistics = report<StatisticsReport>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_STAT_PX_DBG_INFO);
    EXPECT_EQ(statistics->columns * statistics->rows, 768u);
    EXPECT_EQ(statistics->blocks.back().count, 16);
    EXPECT_THAT(statistics->gain, NeutralWithin(2, grey));
    EXPECT_THAT(report<FusionReport>(AWB_ALGO_DBG_CTRL_GET_GEN2_GAIN_PX_DBG_INFO)->gain, NeutralWithin(2, grey));

    // This control fills memory owned by the caller, and returns its column count through a
    // pointer to float. The 768 blocks are 32 columns by 24 rows.
    std::vector<InvertedBlock> blocks(768);
    float columns = 0, rows = 0;
    InvertedBlocksRequest request{blocks.data(), &columns, &rows};
    awb_algo_util_dbg_ctrl(0, AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_ILLUM_INV_PB_STAT, {}, output_of(request));
    EXPECT_EQ(columns, 32);
    // The means here are on a scale 16 times smaller than the colours of the scene.
    EXPECT_NEAR(blocks.back().mean.g, grey.g / 16, 1);

    // The red gain is reached by three routes that must agree exactly: the statistics report, the
    // single property with index 3, and entry 3 of the property map of group 2.
    const awb2_prop_id_t red_gain = awb2_prop_id(AWB2_PROP_GRP_STATPX, 3);
    EXPECT_EQ(*report<uint8_t>(AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALID, input_of(red_gain)), 1);
    EXPECT_EQ(*report<float>(AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALUE, input_of(red_gain)), statistics->gain.r);
    const auto group = report<PropertyGroupView>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PROP_MAP, input_of(2u));
    ASSERT_EQ(group->count, 12u);
    EXPECT_EQ(group->values[3], statistics->gain.r);
    // An unknown group is no error: the call succeeds and the view is empty.
    EXPECT_EQ(report<PropertyGroupView>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PROP_MAP, input_of(99u))->count, 0u);

    const auto integrator = report<IntegratorReport>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_IG_DBG_INFO);
    const awb_integrator_Param tuned = sim::sample_tuning().normal2.integrator;
    EXPECT_EQ(std::memcmp(&integrator->param, &tuned, sizeof tuned), 0);
    // These last two requests only have to succeed; the second also prints, so its output is
    // captured.
    report<DetectorReport>(AWB_ALGO_DBG_CTRL_GET_GEN2_OD_DBG_INFO);
    console_output([] { report<PreferenceReport>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PREFPX_DBG_INFO); });
}

TEST(ToolReports, OfTheSecondGenerationAreRefusedOnTheFirst)
{
    const sim::Camera camera(from_nvram());
    FusionReport fusion{};
    EXPECT_EQ(awb_algo_util_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_GEN2_GAIN_PX_DBG_INFO, {}, output_of(fusion)),
              E_LIBAWB_INVALID_PARAM);
    console_output([] {
        EXPECT_EQ(awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(ExifItems{})), kUtilFailed);
    });
    // The first generation does serve its own report, and before any frame has run no colour in it
    // is active.
    EXPECT_THAT(report<SunAssistSummary>(AWB_ALGO_UTIL_DBG_CTRL_GET_GEN1_AISA_EXTRA_INFO)->colors.active,
                testing::Each(0));
}

TEST(ExifInput, ArmsTheSimulationUnlessAnItemLacksItsData)
{
    const LogCapture log;
    const sim::Camera camera({.generation = sim::Generation::kSecond, .hooks = kCapturingHooks});
    // A reference into the live instance, so each check below sees what the latest call left
    // there.
    const ExifSimulation& simulation = awb_get_gen2_part(0)->exif_simulation;
    const auto set = [](std::initializer_list<ExifItem> items) {
        // The list only points at the caller's items, which live no longer than the call to set.
        const ExifItems list{static_cast<uint8_t>(items.size()), items.begin()};
        return awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(list));
    };

    const uint16_t strength = 900;
    // Item 9 has no data but also announces a size of 0, so it does not count as lacking any.
    EXPECT_EQ(set({{AWBSIM_SET_EXIF_IN_AISA, &strength, sizeof strength}, {9, nullptr, 0}}), AWB_OK);
    EXPECT_TRUE(simulation.armed);
    EXPECT_EQ(simulation.sun.strength, 900);

    // The result has one bit for each item that lacks its data, at the position of its id: items 0
    // and 3 give 0b1001. The failed call also disarms the simulation that the call before it had
    // armed.
    const std::string errors = console_output([&] { EXPECT_EQ(set({{0, nullptr, 4}, {3, nullptr, 4}}), 0b1001u); });
    EXPECT_THAT(errors, HasSubstr("[AWBSIM_SET_EXIF_IN_AIMA] data ptr is nullptr"));
    EXPECT_FALSE(simulation.armed);
}

} // namespace
} // namespace awb::test
