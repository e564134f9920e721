// Meant for the thread sanitizer: a tuning tool reloads the tuning inside frames while the host's other threads post
// beside them, as the integration guide allows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "platform/system_properties.h"
#include "simulator/assist_inputs.h"
#include "simulator/camera.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/hdr.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {
namespace {

constexpr uint32_t kSensor = 7;
constexpr uint32_t kHdrRatio = 400;
constexpr int kPostingThreads = 3;
const std::string kInputProperty = "vendor.debug.awb.input.7";

const sim::Color kLamp = sim::kSampleSensor.grey(sim::Light::kTungsten);
const sim::Color kDaylight = sim::kSampleSensor.grey(sim::Light::kD65);

/// Lets the host's other threads post while a frame is inside a tool's command: the frame reads the command just
/// before it reloads the tuning, and clears it just after.
class PostingWindow {
public:
    explicit PostingWindow(int threads) : threads_(threads) {}

    /// Returns once every thread has a post under way.
    void open()
    {
        std::unique_lock lock(mutex_);
        open_ = true;
        started_.assign(threads_, false);
        changed_.notify_all();
        changed_.wait(lock, [this] { return std::ranges::count(started_, true) == threads_; });
    }

    /// Returns once no post is under way, and none starts before the next opening.
    void close()
    {
        std::unique_lock lock(mutex_);
        open_ = false;
        changed_.wait(lock, [this] { return posting_ == 0; });
    }

    /// Thread `thread` calls `post` over and over while the window is open, until `stop`.
    void serve(int thread, const std::function<void()>& post)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return open_ || stopped_; });
            if (stopped_)
                return;
            ++posting_;
            started_[thread] = true;
            changed_.notify_all();
            lock.unlock();
            post();
            lock.lock();
            --posting_;
            ++posts_;
            changed_.notify_all();
        }
    }

    void stop()
    {
        const std::scoped_lock lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    int posts()
    {
        const std::scoped_lock lock(mutex_);
        return posts_;
    }

private:
    const int threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool stopped_ = false;
    std::vector<bool> started_;
    int posting_ = 0;
    int posts_ = 0;
};

std::atomic<PostingWindow*> posting_window = nullptr;

int get_property(const char* name, char* value)
{
    const int length = system_property_get(name, value);
    if (PostingWindow* window = posting_window; window && name == kInputProperty && value[0] != '\0')
        window->open();
    return length;
}

int set_property(const char* name, const char* value)
{
    if (PostingWindow* window = posting_window; window && name == kInputProperty && value[0] == '\0')
        window->close();
    return system_property_set(name, value);
}

/// A tool's reload of one group of parameter set 1, after the row has been edited to this.
struct Reload {
    const char* command;
    bool hdr;
    bool color_map;
};

// The HDR white balance's group is 47 to the tool, the colour map's 45. HDR stays on for the last two.
constexpr Reload kReloads[] = {
    {"3 47 1", false, true}, {"3 45 1", false, false}, {"3 47 1", true, false}, {"3 45 1", true, true},
    {"3 47 1", false, true}, {"3 45 1", false, false}, {"3 47 1", true, false}, {"3 45 1", true, true},
};

struct FrameGains {
    awb_gain_t preview;
    awb_gain_t short_exposure;
    awb_result_t hdr_method_answer;
    uint32_t hdr_method;
};

/// The room of a lamp, half of it a window that only the short exposure does not blow out.
sim::Scene room_with_window()
{
    return sim::Scene(kLamp * 0.1).paint({.x = sim::kGridWidth / 2}, kDaylight * 12);
}

sim::Tuning tuning_with(bool hdr, bool color_map)
{
    sim::Tuning tuning = sim::sample_tuning();
    sim::tune_hdr(tuning);
    sim::tune_map_assist(tuning);
    tuning.hdrwb.hdrconfig.method2_enable = hdr;
    tuning.aima.aimanvram.nvram_enable = color_map;
    return tuning;
}

/// What the host's statistics, colour-map and debug threads do.
class Host {
public:
    explicit Host(const sim::Camera& camera) : camera_(camera) {}

    void post_statistics()
    {
        const sim::RawStatistics& raw = camera_.statistics();
        awb_stat_info_t statistics{.magic_number = ++magic_number_,
                                   .aao = raw.bytes.data(),
                                   .line_size = raw.line_size,
                                   .hdr_ratio = kHdrRatio,
                                   .hdr_mode = 1};
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_SET_STAT_INFO, &statistics, sizeof statistics, nullptr, 0),
                  AWB_OK);
    }

    void post_map() const
    {
        awb_ma_info_t info = map_.info();
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_SET_MA_INFO, &info, sizeof info, nullptr, 0), AWB_OK);
    }

    void read_debug_information()
    {
        awb_dbg_info_req_t request{&debug_->info, &debug_->data};
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_GET_DBG_INFO, nullptr, 0, &request, sizeof request), AWB_OK);
    }

private:
    struct Debug {
        awb_dbg_info_t info;
        awb_dbg_data_t data;
    };

    const sim::Camera& camera_;
    const sim::ColorMap map_{kLamp};
    uint32_t magic_number_ = 1000;
    std::unique_ptr<Debug> debug_ = std::make_unique<Debug>();
};

class ReloadThreads : public OnEachGeneration {
protected:
    /// One frame for each reload, each with the statistics and the colour map posted before it. With a window, the
    /// host's other threads post while each reload runs.
    std::vector<FrameGains> film(PostingWindow* window)
    {
        const ScopedProperty enable("vendor.debug.awb.enable.7", "1");
        const ScopedProperty input(kInputProperty, "");
        sim::Camera camera(tuning_with(true, true),
                           {.generation = GetParam(),
                            .isp = sim::Isp::k7s,
                            .sensor_index = kSensor,
                            .hooks = {.property_get = get_property, .property_set = set_property}});
        camera.send(AWB_ALGO_CTRL_SET_MA_ENABLE, uint32_t{1});
        camera.show_hdr(room_with_window(), kHdrRatio);
        camera.input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;

        Host host(camera);
        std::vector<std::jthread> threads;
        if (window) {
            posting_window = window;
            threads.emplace_back([&] { window->serve(0, [&] { host.post_statistics(); }); });
            threads.emplace_back([&] { window->serve(1, [&] { host.post_map(); }); });
            threads.emplace_back([&] { window->serve(2, [&] { host.read_debug_information(); }); });
        }

        std::vector<FrameGains> frames;
        for (const Reload& reload : kReloads) {
            camera.database().put(1, tuning_with(reload.hdr, reload.color_map));
            system_property_set(kInputProperty.c_str(), reload.command);
            host.post_map();
            EXPECT_EQ(camera.post_statistics(), AWB_OK);
            EXPECT_EQ(camera.run_frame(), AWB_OK);

            FrameGains gains{camera.output.pv_awb_gain, camera.output.se_protected_gain};
            gains.hdr_method_answer = camera.exchange(AWB_ALGO_CTRL_GET_HDR_WB_METHOD, 0, gains.hdr_method);
            frames.push_back(gains);
        }

        if (window) {
            window->stop();
            threads.clear();
            posting_window = nullptr;
        }
        return frames;
    }
};

TEST_P(ReloadThreads, AreSafeBesideTheCallsAllowedDuringAFrame)
{
    const std::vector<FrameGains> alone = film(nullptr);
    PostingWindow window(kPostingThreads);
    const std::vector<FrameGains> beside = film(&window);
    EXPECT_GE(window.posts(), kPostingThreads * static_cast<int>(std::size(kReloads)))
        << "each reload had a post of each kind beside it";

    ASSERT_EQ(alone.size(), std::size(kReloads));
    ASSERT_EQ(beside.size(), alone.size());
    for (size_t frame = 0; frame < alone.size(); ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_THAT(beside[frame].preview, GainNear(alone[frame].preview));
        EXPECT_THAT(beside[frame].short_exposure, GainNear(alone[frame].short_exposure));
        // The reload takes effect within its frame.
        const bool hdr = kReloads[frame].hdr;
        EXPECT_EQ(alone[frame].hdr_method_answer == AWB_OK, hdr);
        EXPECT_EQ(beside[frame].hdr_method_answer == AWB_OK, hdr);
        if (hdr) {
            EXPECT_EQ(beside[frame].hdr_method, 2u) << "a white balance of each exposure";
        }
    }
    EXPECT_THAT(beside.back().preview, NeutralWithin(5, kLamp));
    EXPECT_THAT(beside.back().short_exposure, NeutralWithin(3, kDaylight));
}

/// Makes one statistics post from the host's thread meet each reload, after the reload has taken in the new tuning and
/// before it renews the HDR handle. The frame waits, at the last line that the reload prints before the renewal, until
/// the post has returned. The two threads signal each other through relaxed atomics alone, so that only the library's
/// own locks order the post's look at the handle before its renewal, and the thread sanitizer reports a renewal that
/// they do not guard.
class PostAtEachReload {
public:
    static constexpr auto kLongestPost = std::chrono::seconds(10);

    /// Starts again from no post, for frames on this thread.
    static void start(sim::Generation generation)
    {
        frame_thread = std::this_thread::get_id();
        // The pregain's line in the first generation, the gain processor's in the second.
        meeting = generation == sim::Generation::kFirst ? "debug_set_awbgain" : "[GainPx] set level";
        reloading = false;
        late = 0;
        asked = 0;
        answered = 0;
        stopped = false;
    }

    static inline std::thread::id frame_thread;
    static inline const char* meeting = "";
    // On the frame's thread alone.
    static inline bool reloading = false;
    static inline int late = 0; ///< posts that had not returned when the frame went on
    static inline std::atomic<int> asked = 0;
    static inline std::atomic<int> answered = 0;
    static inline std::atomic<bool> stopped = false;

    static int get_property(const char* name, char* value)
    {
        const int length = system_property_get(name, value);
        if (std::this_thread::get_id() == frame_thread && name == kInputProperty && value[0] != '\0')
            reloading = true;
        return length;
    }
    static int set_property(const char* name, const char* value)
    {
        if (std::this_thread::get_id() == frame_thread && name == kInputProperty && value[0] == '\0')
            reloading = false;
        return system_property_set(name, value);
    }
    static int print(int /*level*/, const char* format, ...)
    {
        if (std::this_thread::get_id() != frame_thread || !reloading ||
            std::string_view(format).find(meeting) == std::string_view::npos)
            return 0;
        reloading = false; // once for each reload
        const int post = asked.fetch_add(1, std::memory_order_relaxed) + 1;
        const auto deadline = std::chrono::steady_clock::now() + kLongestPost;
        while (answered.load(std::memory_order_relaxed) < post) {
            if (std::chrono::steady_clock::now() > deadline) {
                ++late;
                break;
            }
            std::this_thread::yield();
        }
        return 0;
    }
    static int print_err(const char* /*format*/, ...) { return 0; }

    /// Posts once for each post asked, until `stopped`.
    static void serve(Host& host)
    {
        for (int post = 1; !stopped.load(std::memory_order_relaxed);) {
            if (asked.load(std::memory_order_relaxed) < post) {
                std::this_thread::yield();
                continue;
            }
            host.post_statistics();
            answered.store(post++, std::memory_order_relaxed);
        }
    }
};

TEST_P(ReloadThreads, RenewTheHdrHandleUnderTheLockOfAPostThatMeetsThem)
{
    using P = PostAtEachReload;
    P::start(GetParam());
    const ScopedProperty enable("vendor.debug.awb.enable.7", "1");
    const ScopedProperty level("vendor.debug.awb.enable", "1");
    const ScopedProperty input(kInputProperty, "");
    sim::Camera camera(tuning_with(true, false), {.generation = GetParam(),
                                                  .isp = sim::Isp::k7s,
                                                  .sensor_index = kSensor,
                                                  .hooks = {.print = P::print,
                                                            .print_err = P::print_err,
                                                            .property_get = P::get_property,
                                                            .property_set = P::set_property}});
    camera.show_hdr(room_with_window(), kHdrRatio);
    camera.input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;

    Host host(camera);
    std::jthread posting([&] { P::serve(host); });
    // HDR goes off and on twice: each time it comes on, the reload builds a handle that the post may be looking for.
    constexpr bool kHdr[] = {false, true, false, true};
    std::vector<uint32_t> methods;
    for (const bool hdr : kHdr) {
        camera.database().put(1, tuning_with(hdr, false));
        system_property_set(kInputProperty.c_str(), "3 47 1");
        EXPECT_EQ(camera.post_statistics(), AWB_OK);
        EXPECT_EQ(camera.run_frame(), AWB_OK);
        uint32_t method = 0;
        camera.exchange(AWB_ALGO_CTRL_GET_HDR_WB_METHOD, 0, method);
        methods.push_back(method);
    }
    P::stopped = true;
    posting.join();

    EXPECT_EQ(P::asked.load(), static_cast<int>(std::size(kHdr))) << "each reload met a post";
    EXPECT_EQ(P::late, 0) << "a post was still under way when its reload went on";
    // Each reload takes effect within its frame: a white balance of each exposure while HDR is on.
    EXPECT_THAT(methods, testing::ElementsAre(0u, 2u, 0u, 2u));
}

INSTANTIATE_TEST_SUITE_P(Generations, ReloadThreads, OnEachGeneration::values(), OnEachGeneration::name);

} // namespace
} // namespace awb::test
