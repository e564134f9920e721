// Meant for the thread sanitizer: scripts/test tsan.
#include <atomic>
#include <list>
#include <thread>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "simulator/full_view.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

constexpr int kFrames = 30;

/// A camera as a phone drives it: the statistics, the frames and the debug information each have their thread.
class ThreadedCamera {
public:
    ThreadedCamera(uint32_t sensor_index, sim::Generation generation, sim::Light light)
        : grey_(sim::kSampleSensor.grey(light)), map_(grey_),
          camera_(sim::full_tuning(),
                  {.generation = generation, .isp = sim::FullView::kIsp, .sensor_index = sensor_index})
    {
        // Assists and scene are set here, before any thread exists, so this setup needs no
        // synchronisation with the three loops.
        sim::enable_assists(camera_);
        camera_.film(sim::Scene(grey_));
    }

    void start()
    {
        threads_.emplace_back([this] { run_frames(); });
        threads_.emplace_back([this] { repeat(&ThreadedCamera::post_inputs); });
        threads_.emplace_back([this] { repeat(&ThreadedCamera::read_debug_information); });
    }

    void expect_balance()
    {
        // Destroying a jthread joins it, so this waits for all three loops to end. Only then is
        // the output read, with no thread left to write it.
        threads_.clear();
        EXPECT_THAT(camera_.output.pv_awb_gain, NeutralWithin(3, grey_)) << "camera " << camera_.sensor_index();
    }

private:
    void run_frames()
    {
        for (int frame = 0; frame < kFrames; ++frame)
            EXPECT_EQ(camera_.run_frame(), AWB_OK);
        // A failed EXPECT_EQ doesn't leave the loop, so this is reached even after bad frames.
        // Without it the two repeat() threads would never end and the join would hang.
        done_ = true;
    }

    void repeat(void (ThreadedCamera::*step)())
    {
        // The check comes after the step, so each step runs at least once even if all 30 frames
        // finish first.
        do {
            (this->*step)();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!done_);
    }

    void post_inputs()
    {
        const sim::RawStatistics& raw = camera_.statistics();
        const awb_stat_info_t statistics{.aao = raw.bytes.data(), .line_size = raw.line_size, .hdr_ratio = 100};
        EXPECT_EQ(camera_.set(AWB_ALGO_CTRL_SET_STAT_INFO, statistics), AWB_OK);
        EXPECT_EQ(camera_.set(AWB_ALGO_CTRL_SET_MA_INFO, map_.info()), AWB_OK);
    }

    void read_debug_information()
    {
        camera_.get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&debug_info_, &debug_data_});
    }

    // Declared before map_, whose initialiser reads it.
    sim::Color grey_;
    sim::ColorMap map_;
    sim::Camera camera_;
    awb_dbg_info_t debug_info_{};
    awb_dbg_data_t debug_data_{};
    std::atomic<bool> done_ = false;
    // Declared last so that it is destroyed first: the threads are joined while the camera,
    // buffers and flag they use still exist.
    std::vector<std::jthread> threads_;
};

TEST(Threads, SeveralCamerasRunAtOnceWithThreeThreadsEach)
{
    // The threads capture this, so a camera must keep its address; a list builds each in place and
    // never moves it.
    std::list<ThreadedCamera> cameras;
    cameras.emplace_back(0, sim::Generation::kFirst, sim::Light::kTungsten);
    cameras.emplace_back(1, sim::Generation::kSecond, sim::Light::kTriBand);
    cameras.emplace_back(2, sim::Generation::kFirst, sim::Light::kD50);
    cameras.emplace_back(3, sim::Generation::kSecond, sim::Light::kD65);
    // Starting and checking are separate loops because expect_balance() blocks; in one loop the
    // cameras would run one after another.
    for (ThreadedCamera& camera : cameras)
        camera.start();
    for (ThreadedCamera& camera : cameras)
        camera.expect_balance();
}

} // namespace
} // namespace awb::test
