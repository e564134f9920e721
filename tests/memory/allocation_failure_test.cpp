// Each allocation that a camera makes on its way to the first frame fails once.
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "instance/slot.h"
#include "memory/failing_heap.h"
#include "memory/loaded_group.h"
#include "simulator/full_view.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

using sim::Generation;
using sim::TuningSource;

constexpr sim::Light kLight = sim::Light::kTungsten;

// The name only labels failure messages. The functions capture the fixture, so a step can run only
// while its fixture lives.
struct Step {
    const char* name;
    std::function<awb_result_t()> run;
};

class OutOfMemory : public testing::TestWithParam<std::tuple<Generation, TuningSource>> {
protected:
    static Generation generation() { return std::get<Generation>(GetParam()); }
    static bool has_database() { return std::get<TuningSource>(GetParam()) == TuningSource::kDatabase; }

    // Lists the steps in the order in which a camera needs them: six with a database, four
    // without. The frame has to stay last, because prepare() knows it by its position alone. The
    // destroy at the end makes the first start begin as later ones do, after a destroy.
    OutOfMemory()
    {
        camera_.show_hdr(view_.scene(), sim::FullView::kHdrRatio);
        nvram_->awb_mode = AWB_MODE_AUTO;
        nvram_->isp_platform = kIspPlatform;

        // Sensor 0 takes requests before any selection, but not after a destroy.
        add("create", [this] {
            awb_algo_select(0, nullptr, 0, nullptr, 0);
            return camera_.set(AWB_ALGO_CTRL_CREATE_INST, generation());
        });
        if (has_database()) {
            add("open", [this] { return open(); });
            add("load", [this] { return load(); });
            add("init done",
                [this] { return camera_.control(AWB_ALGO_CTRL_INIT_DONE, nullptr, 0, &start_, sizeof start_); });
        } else {
            add("init", [this] { return awb_algo_init(0, nvram_.get(), &start_); });
        }
        add("buffers", [this] { return camera_.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF); });
        add("frame", [this] { return camera_.run_frame(); });
        awb_algo_destroy(0);
    }

    /// Starts a camera whose step `failing` gets only `granted` allocations. False when those were enough.
    bool start_with_failure(size_t failing, int64_t granted)
    {
        // The steps before the failing one get all their memory, so a refusal can only come from
        // the step under test.
        for (size_t step = 0; step < failing; ++step)
            EXPECT_EQ(run(step), AWB_OK);

        // The step's function is called directly below, not through run(), which would call
        // prepare() inside the count and let the simulator's allocations use up the granted ones.
        prepare(failing);
        AllocationFailure failure(granted);
        // A step may also lose an allocation and still answer AWB_OK by doing without it. That is
        // no refusal, so it is not tried again, but its balance is checked.
        const bool refused = failure.run(steps_[failing].run) != AWB_OK;
        if (refused) {
            EXPECT_TRUE(failure.has_struck());
            EXPECT_EQ(run(failing), AWB_OK) << "on the second try";
        }

        // The database's many refusals are all alike, so only some of them are followed as far as a frame.
        if (!refused || granted < 8 || granted % 128 == 0)
            expect_balance(failing + 1);
        // The caller compares block counts once this returns, so the instance has to be gone by
        // then, after a refusal as after a success.
        awb_algo_destroy(0);
        return failure.has_struck();
    }

    std::vector<Step> steps_;

private:
    static constexpr auto kIspPlatform = static_cast<uint32_t>(sim::FullView::kIsp);

    void add(const char* name, std::function<awb_result_t()> run) { steps_.push_back({name, std::move(run)}); }

    awb_result_t open()
    {
        const awb_result_t result =
            camera_.set(AWB_ALGO_CTRL_INIT,
                        awb_init_param_t{.awb_mode = AWB_MODE_AUTO, .isp_platform = kIspPlatform, .db_paths = paths_});
        // Sent whatever the request before it answered, but only that first answer decides whether
        // the step was refused.
        camera_.set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &tuning_.stat_config});
        return result;
    }

    awb_result_t load()
    {
        awb_param_load_result_t loaded{};
        const awb_result_t result =
            camera_.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1}, loaded);
        // The two reports have to agree: a load that fails must not claim a change, and one that
        // succeeds must report it.
        EXPECT_EQ(loaded.changed != 0, result == AWB_OK);
        if (loaded.changed) {
            const awb_db_allParamPtr& groups = awb_get_inst(0)->tuning_source.groups;
            EXPECT_TRUE(holds(groups.normal, tuning_.normal) && holds(groups.normal2, tuning_.normal2) &&
                        holds(groups.hwstat, tuning_.hwstat) && holds(groups.aisa, tuning_.aisa) &&
                        holds(groups.aima, tuning_.aima) && holds(groups.hdrwb, tuning_.hdrwb));
        }
        return result;
    }

    /// The simulator allocates too, so it does its share before the count starts.
    void prepare(size_t step)
    {
        // Only the frame needs assists and statistics: step 5 of the six with a database, step 3
        // of the four without.
        if (step + 1 != steps_.size())
            return;
        sim::enable_assists(camera_);
        view_.post_assists(camera_);
        camera_.post_statistics();
    }

    awb_result_t run(size_t step)
    {
        prepare(step);
        return steps_[step].run();
    }

    /// Whichever module is missing, the statistics still tell the light.
    void expect_balance(size_t next_step)
    {
        // After a failure in the last step nothing is left to run here, and only the extra frame
        // below is checked.
        for (size_t step = next_step; step < steps_.size(); ++step)
            EXPECT_EQ(run(step), AWB_OK) << steps_[step].name;

        // Without the HDR module only ordinary statistics can be read.
        awb_main_input_t input = camera_.input;
        // The input is a copy, so these changes do not reach the camera's own.
        input.stat = ordinary_.bytes.data();
        input.line_size = ordinary_.line_size;
        input.hdr_ratio = 100;
        input.hdr_mode = 0;
        awb_output_t output{};
        EXPECT_EQ(awb_algo_main(0, &input, &output), AWB_OK);
        // The second generation's estimate needs tables that only a database has.
        if (has_database() || generation() == Generation::kFirst) {
            EXPECT_THAT(output.pv_awb_gain, NeutralWithin(5, sim::kSampleSensor.grey(kLight)));
        }
    }

    // The members below are initialised in this order, and several read those above them: the
    // camera takes the tuning, the statistics take the view's scene, and the paths come from the
    // camera's database.
    const sim::Tuning tuning_ = sim::full_tuning();
    sim::Camera camera_{tuning_, {.generation = generation(), .isp = sim::FullView::kIsp}};
    sim::FullView view_{kLight};
    sim::RawStatistics ordinary_ = sim::encode(sim::FullView::kIsp, tuning_.stat_config, view_.scene().exposed(1));
    const awb_db_paths_t paths_ = camera_.database().awb_paths();
    // The pointer is const but what it points to is not, so the constructor can still set the mode
    // and platform.
    const std::unique_ptr<awb_init_input_t> nvram_ = std::make_unique<awb_init_input_t>(sim::nvram_init_input(tuning_));
    awb_init_output_t start_{.output = &camera_.output};
};

TEST_P(OutOfMemory, IsRefusedOrDoneWithoutAndLeaksNothing)
{
    // A whole run first, for what the process allocates once and keeps.
    start_with_failure(0, INT64_MAX);

    for (size_t step = 0; step < steps_.size(); ++step) {
        // Grants one allocation more each time until the step no longer meets a refusal. A step
        // that makes 3 allocations is started four times: 0, 1 and 2 granted each strike, while 3
        // leave the countdown at 0, which is not below zero, and the loop ends.
        for (int64_t granted = 0, struck = true; struck; ++granted) {
            // Blocks that the fixture itself holds are in both counts and cancel out.
            const int64_t blocks = live_blocks();
            struck = start_with_failure(step, granted);
            const int64_t leaked = live_blocks() - blocks;
            // Stops at the first failure, since a leak or a broken start would blur the counts of
            // the starts after it.
            ASSERT_FALSE(HasFailure() || leaked != 0)
                << steps_[step].name << " after " << granted << " allocations; " << leaked << " blocks left";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, OutOfMemory,
                         testing::Combine(testing::Values(Generation::kFirst, Generation::kSecond),
                                          testing::Values(TuningSource::kDatabase, TuningSource::kNvram)),
                         [](const auto& test) {
                             // Gives names such as FirstDatabase and SecondNvram, one for each of
                             // the four pairs.
                             return std::string(std::get<0>(test.param) == Generation::kFirst ? "First" : "Second") +
                                    (std::get<1>(test.param) == TuningSource::kDatabase ? "Database" : "Nvram");
                         });

} // namespace
} // namespace awb::test
