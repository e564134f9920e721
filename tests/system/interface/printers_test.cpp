// The host's printers, which need live only as long as the camera that was given them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

class PrinterBlocks : public OnEachGeneration {};
INSTANTIATE_TEST_SUITE_P(, PrinterBlocks, PrinterBlocks::values(), PrinterBlocks::name);

/// Half an address is none: a block installs the entries that it holds whole, and one too short for any installs none.
TEST_P(PrinterBlocks, InstallOnlyTheirWholeEntries)
{
    const ScopedProperty level("vendor.debug.awb.enable", "1");
    struct Cut {
        uint32_t size;
        awb_result_t answer;
        bool takes_print;
    };
    constexpr Cut kCuts[] = {
        {0, E_LIBAWB_FUNC_UNAVAILABLE, false},
        {1, AWB_OK, false},
        {7, AWB_OK, false},
        {8, AWB_OK, true},
        {12, AWB_OK, true}, // print whole, and half of print_err
    };
    for (const auto [size, answer, takes_print] : kCuts) {
        SCOPED_TRACE(size);
        LogCapture own;
        sim::Camera camera({.generation = GetParam(), .log_level = 1, .hooks = kCapturingHooks});
        awb_algo_ext_func_t block = CountingPrinters::hooks();
        EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, &block, size), answer);

        // The common handler logs the unknown id through the instance's printer, the dispatch its refusal by the
        // generation through the slot's print_err.
        const CountingPrinters given;
        own.clear();
        EXPECT_EQ(camera.control(AWB_ALGO_CTRL_RES03), E_LIBAWB_UNSUPPORT);
        if (takes_print) {
            EXPECT_GT(given.calls(), 0);
            EXPECT_THAT(given.first_format(), testing::HasSubstr("cmn Not supported ctrl enum"));
        } else {
            EXPECT_EQ(given.calls(), 0) << given.first_format();
        }
        EXPECT_EQ(own.text().find("cmn Not supported ctrl enum (69)") != std::string::npos, !takes_print);
        EXPECT_THAT(own.text(), testing::HasSubstr("gen1/2 ctrl id returned fail"));
    }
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

/// The printers of a camera that another thread destroys. The first line of an integrator's run that comes from another
/// thread is slow: it waits there, for up to a second, until this camera has been destroyed, and marks its return.
/// Every call after the destroy counts.
class PrintersOfADestroyedCamera {
public:
    /// Far longer than a destroy that does not wait for the lines in flight takes.
    static constexpr auto kSlowLine = std::chrono::seconds(1);

    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline std::thread::id owner;
    static inline bool frame_reached = false;
    static inline bool line_returned = false;
    static inline bool destroyed = false;
    static inline int calls_after_destroy = 0;
    static inline std::string first_after_destroy;

    static void note(const char* format)
    {
        std::unique_lock lock(mutex);
        if (destroyed) {
            if (calls_after_destroy++ == 0)
                first_after_destroy = format;
            return;
        }
        // The first line of a run's confidences, which the same logger follows with the run's nodes.
        if (std::this_thread::get_id() == owner || frame_reached ||
            std::string_view(format).find("gain conf") == std::string_view::npos)
            return;
        frame_reached = true;
        changed.notify_all();
        changed.wait_for(lock, kSlowLine, [] { return destroyed; });
        line_returned = true;
    }
    static int print(int /*level*/, const char* format, ...)
    {
        note(format);
        return 0;
    }
    static int print_err(const char* format, ...)
    {
        note(format);
        return 0;
    }
};

TEST(Printers, AFrameOnAnotherThreadNeverCallsThoseOfACameraDestroyedMeanwhile)
{
    const ScopedProperty level("vendor.debug.awb.enable", "1");
    LogCapture own;
    sim::Camera camera({.generation = sim::Generation::kSecond, .log_level = 1, .hooks = kCapturingHooks});
    const sim::Color grey = sim::kSampleSensor.grey(sim::Light::kD65);
    camera.film(sim::Scene(grey), 2);

    using P = PrintersOfADestroyedCamera;
    P::owner = std::this_thread::get_id();
    constexpr uint32_t kDeparting = 2;
    awb_algo_select(kDeparting, nullptr, 0, nullptr, 0);
    ASSERT_EQ(awb_algo_create(kDeparting), AWB_OK);
    awb_algo_ext_func_t hooks{.print = P::print, .print_err = P::print_err};
    ASSERT_EQ(awb_algo_ctrl(kDeparting, AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, &hooks, sizeof hooks, nullptr, 0), AWB_OK);
    awb_init_param_t init{
        .awb_mode = AWB_MODE_AUTO, .log_level = 1, .isp_platform = static_cast<uint32_t>(sim::Setup{}.isp)};
    ASSERT_EQ(awb_algo_ctrl(kDeparting, AWB_ALGO_CTRL_INIT, &init, sizeof init, nullptr, 0), AWB_OK);

    // Camera 2's INIT made its printers the process's. Camera 0 films on its own thread while this one destroys camera
    // 2, as different cameras may.
    std::thread filming([&] { camera.film(4); });
    bool reached = false;
    {
        std::unique_lock lock(P::mutex);
        reached = P::changed.wait_for(lock, std::chrono::seconds(5), [] { return P::frame_reached; });
    }
    awb_algo_destroy(kDeparting);
    bool line_returned = false;
    {
        const std::scoped_lock lock(P::mutex);
        line_returned = P::line_returned;
        P::destroyed = true;
    }
    P::changed.notify_all();
    filming.join();

    ASSERT_TRUE(reached) << "camera 0's frames never called camera 2's printers";
    EXPECT_TRUE(line_returned) << "awb_algo_destroy(2) returned while a line was still in camera 2's printer";
    EXPECT_EQ(P::calls_after_destroy, 0) << "first after awb_algo_destroy(2): " << P::first_after_destroy;
}

} // namespace
} // namespace awb::test
