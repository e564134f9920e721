// The requests that only the second generation serves, or serves in its own way.
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

constexpr sim::Generation kSecond = sim::Generation::kSecond;

TEST(SecondGenerationControls, CheckTheirRecords)
{
    sim::Camera camera({.generation = kSecond});
    awb_custom_prop_info_t last{.index = 5, .valid = 1};
    awb_custom_prop_info_t beyond{.index = 6, .valid = 1};
    struct Case {
        const char* what;
        uint32_t id;
        void* in;
        uint32_t in_size;
        awb_result_t expected;
    };
    const Case cases[] = {
        {"the last custom property", AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, &last, 12, AWB_OK},
        {"one beyond it", AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, &beyond, 12, E_LIBAWB_INVALID_PARAM},
        {"a short one", AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, &last, 8, E_LIBAWB_INVALID_PARAM},
        {"withdrawing the map assist", AWB_ALGO_CTRL_SET_MA_ENABLE, nullptr, 0, AWB_OK},
        {"a size without a record", AWB_ALGO_CTRL_SET_MA_ENABLE, nullptr, 4, E_LIBAWB_INVALID_PARAM},
        {"a face run without records", AWB_ALGO_CTRL_RUN_FACE_WB, nullptr, 0, AWB_OK},
        {"scenes without an output", AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, nullptr, 0, E_LIBAWB_INVALID_PARAM},
        {"the first generation's own", AWB_ALGO_CTRL_SET_PARAM, &last, 12, E_LIBAWB_UNSUPPORT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.control(c.id, c.in, c.in_size), c.expected) << c.what;
}

TEST(SecondGenerationControls, ANullPrinterBringsTheDefaultOneBack)
{
    sim::Camera camera({.generation = kSecond, .log_level = 1, .hooks = kCapturingHooks});
    camera.input.log_level = 1;
    camera.shoot(green_wall());
    const auto refusal = [&] {
        const LogCapture log;
        camera.control(AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO);
        return log.text();
    };
    ASSERT_THAT(refusal(), testing::HasSubstr("output is nullptr"));
    ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, awb_algo_ext_func_t{}), AWB_OK);
    EXPECT_EQ(refusal(), "");
}

TEST(SecondGenerationControls, InitDoneStartsFromDaylightWhateverTheHostOffers)
{
    sim::Camera camera({.generation = kSecond, .source = sim::TuningSource::kNvram});
    const awb_gain_t warm = sim::kSampleSensor.gain(sim::Light::kTungsten);
    awb_init_output_t out{.output = &camera.output};
    ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_INIT_DONE, awb_init_gain_t{1, warm, warm, warm}, out), AWB_OK);

    // NVRAM brings no tables to estimate with, so frames show the seed itself.
    const awb_gain_t daylight = sim::kSampleSensor.gain(sim::Light::kD50);
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(daylight, 0.4));
    EXPECT_THAT(camera.shoot(green_wall()).pv_awb_gain, GainNear(daylight, 0.15));
}

} // namespace
} // namespace awb::test
