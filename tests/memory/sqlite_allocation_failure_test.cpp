// Each allocation that SQLite makes while a camera opens its database and loads its tuning fails once.
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "instance/slot.h"
#include "memory/failing_heap.h"
#include "memory/failing_sqlite_heap.h"
#include "memory/loaded_group.h"
#include "simulator/camera.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {
namespace {

const sim::Color kGrey = sim::kSampleSensor.grey(sim::Light::kTungsten);

enum class Step { kOpen, kLoad };

class SqliteOutOfMemory : public OnEachGeneration {
protected:
    static void SetUpTestSuite() { heap_.emplace(); }
    static void TearDownTestSuite() { heap_.reset(); }

    SqliteOutOfMemory() { awb_algo_destroy(0); }

    /// Starts a camera whose step `failing` gets only `granted` of SQLite's allocations. False when those were enough.
    bool start_with_failure(Step failing, int64_t granted)
    {
        awb_algo_select(0, nullptr, 0, nullptr, 0);
        EXPECT_EQ(camera_.set(AWB_ALGO_CTRL_CREATE_INST, GetParam()), AWB_OK);
        if (failing == Step::kLoad)
            open();
        const bool struck = SqliteHeap::run_refusing_one(granted, [&] {
            if (failing == Step::kOpen)
                open();
            else
                load();
        });

        if (failing == Step::kOpen) {
            reopen_if_closed();
            load();
        }
        expect_the_stored_tuning();
        // Most refusals are alike, so only some of them are followed as far as a frame.
        if (!struck || granted < 8 || granted % 64 == 0)
            expect_balance();
        awb_algo_destroy(0);
        return struck;
    }

private:
    const awb_db_allParamPtr& groups() const { return awb_get_inst(0)->tuning_source.groups; }

    void open()
    {
        EXPECT_EQ(camera_.set(AWB_ALGO_CTRL_INIT, awb_init_param_t{.awb_mode = AWB_MODE_AUTO, .db_paths = paths_}),
                  AWB_OK);
        camera_.set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &tuning_.stat_config});
    }

    /// A database that could not be opened is no database, and the host may name it again.
    void reopen_if_closed()
    {
        if (!awb_get_inst(0)->tuning_source.database) {
            EXPECT_EQ(camera_.set(AWB_ALGO_CTRL_SET_DB_PATH, paths_), AWB_OK);
        }
        EXPECT_NE(awb_get_inst(0)->tuning_source.database, nullptr);
    }

    void load()
    {
        loaded_ = {};
        camera_.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1}, loaded_);
    }

    /// A load that reports a set applied the stored one. One that failed keeps the next from finding "no change".
    void expect_the_stored_tuning()
    {
        if (!loaded_.changed)
            load();
        EXPECT_TRUE(loaded_.changed);
        EXPECT_TRUE(holds(groups().normal, tuning_.normal) && holds(groups().normal2, tuning_.normal2) &&
                    holds(groups().hwstat, tuning_.hwstat) && holds(groups().lite, tuning_.lite) &&
                    holds(groups().hdrwb, tuning_.hdrwb));
    }

    void expect_balance()
    {
        awb_init_output_t start{.output = &camera_.output};
        EXPECT_EQ(camera_.control(AWB_ALGO_CTRL_INIT_DONE, nullptr, 0, &start, sizeof start), AWB_OK);
        EXPECT_EQ(camera_.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF), AWB_OK);
        EXPECT_THAT(camera_.shoot(sim::Scene(kGrey)).pv_awb_gain, NeutralWithin(2, kGrey));
    }

    static inline std::optional<SqliteHeap> heap_;

    const sim::Tuning tuning_ = sim::sample_tuning();
    sim::Camera camera_{tuning_, {.generation = GetParam()}};
    const awb_db_paths_t paths_ = camera_.database().awb_paths();
    awb_param_load_result_t loaded_{};
};

TEST_P(SqliteOutOfMemory, IsRefusedOrDoneWithoutAndLeaksNothing)
{
    // A whole run first, for what SQLite and the process allocate once and keep.
    start_with_failure(Step::kLoad, INT64_MAX);

    for (const Step step : {Step::kOpen, Step::kLoad}) {
        const char* name = step == Step::kOpen ? "opening" : "loading";
        for (int64_t granted = 0, struck = true; struck; ++granted) {
            const int64_t sqlite_blocks = SqliteHeap::live_blocks();
            const int64_t blocks = live_blocks();
            struck = start_with_failure(step, granted);
            ASSERT_FALSE(HasFailure()) << name << " after " << granted << " of SQLite's allocations";
            ASSERT_EQ(SqliteHeap::live_blocks(), sqlite_blocks) << name << " after " << granted;
            ASSERT_EQ(live_blocks(), blocks) << name << " after " << granted;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SqliteOutOfMemory, SqliteOutOfMemory::values(), SqliteOutOfMemory::name);

} // namespace
} // namespace awb::test
