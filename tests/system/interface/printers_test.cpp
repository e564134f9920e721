// The host's printers, which need live only as long as the camera that was given them.
#include <optional>

#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using testing::Contains;
using testing::StartsWith;

/// A second camera, whose host counts the calls of its printers. It gets as far as a host before the working buffers:
/// created, given its printers and opened with its log on.
class DepartingCamera {
public:
    static constexpr uint32_t kSensor = 2;

    DepartingCamera()
    {
        awb_algo_select(kSensor, nullptr, 0, nullptr, 0);
        EXPECT_EQ(awb_algo_create(kSensor), AWB_OK);
        awb_algo_ext_func_t hooks = CountingPrinters::hooks();
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, &hooks, sizeof hooks, nullptr, 0),
                  AWB_OK);
        awb_init_param_t init{
            .awb_mode = AWB_MODE_AUTO, .log_level = 1, .isp_platform = static_cast<uint32_t>(sim::Setup{}.isp)};
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_INIT, &init, sizeof init, nullptr, 0), AWB_OK);
    }
    ~DepartingCamera() { awb_algo_destroy(kSensor); }
};

TEST(Printers, ACameraNeverCallsThoseOfACameraThatIsGone)
{
    LogCapture own;
    sim::Camera camera({.generation = sim::Generation::kSecond, .hooks = kCapturingHooks});
    const sim::Color grey = sim::kSampleSensor.grey(sim::Light::kD65);
    camera.film(sim::Scene(grey), 2);

    std::optional<DepartingCamera> departing(std::in_place);
    camera.reload_tuning();
    departing.reset();

    const CountingPrinters after_destroy;
    own.clear();
    camera.film(4);
    EXPECT_EQ(after_destroy.calls(), 0) << after_destroy.first_format();
    // The departed camera's level stays the process's, and this camera's lines go to its own printers.
    EXPECT_THAT(own.lines(), Contains(StartsWith("[0] Reliable mode: (")));
    EXPECT_THAT(camera.output.pv_awb_gain, NeutralWithin(3, grey));
}

TEST(Printers, TraceMessagesGoToTheCameraThatClosesTheMarker)
{
    const DebugRoot root; // which has no marker
    const ScopedProperty trace("vendor.debug.awb.systracetag", "1");
    const ScopedProperty messages("vendor.algodbg.atrace.enable", "1");
    LogCapture own;
    std::optional<sim::Camera> camera(std::in_place, sim::Setup{.hooks = kCapturingHooks});
    {
        const DepartingCamera departing;
    }

    const CountingPrinters after_destroy;
    own.clear();
    camera.reset();
    EXPECT_EQ(after_destroy.calls(), 0) << after_destroy.first_format();
    EXPECT_THAT(own.lines(), testing::ElementsAre("[utilTraceTerminate] fd is -1", "utilTraceTerminate done"));
}

} // namespace
} // namespace awb::test
