// Which generation a sensor gets.
#include <filesystem>

#include <gmock/gmock.h>

#include "chroma_eq/chroma_eq.h"
#include "simulator/database.h"
#include "support/console.h"

namespace awb::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

// Writes a tuning database to disk, asks the selection entry which generation each of two sensor
// keys gets, then deletes the file and asks again.
TEST(Selection, FollowsTheDatabaseAndFallsBackOnTheFirstGeneration)
{
    sim::Database files(sim::sample_tuning());
    files.put_key(kKeySensor, 2, 2);
    // Only sensor key 2 meets this rule, so it alone is led to the selector parameter stored next.
    files.put_rule(1, {{kKeySensor, {2}}}, {1, 1, 1, 2});
    files.put(2, config::awb_groupalgoselector_Param{{.version = 1}});
    const auto select = [&](int sensor_key) {
        const awb_select_input_t in{.db_paths = files.awb_paths(), .sensor_key = sensor_key};
        std::uint32_t platform = 0;
        const awb_result_t result = awb_algo_select(0, &in, sizeof in, &platform, sizeof platform);
        return std::pair(result, platform);
    };

    EXPECT_THAT(select(1), FieldsAre(AWB_OK, AWB_PLATFORM_GEN1));
    EXPECT_THAT(select(2), FieldsAre(AWB_OK, AWB_PLATFORM_GEN2));

    std::filesystem::remove(files.awb_path());
    EXPECT_THAT(console_output([&] { EXPECT_THAT(select(2), FieldsAre(2, AWB_PLATFORM_GEN1)); }),
                HasSubstr("[ERROR][DB] dbPathParam " + files.awb_path() + " not found"));
    // Opening a missing database with SQLite's defaults would create an empty one; a failed
    // selection must not leave such a file behind.
    EXPECT_FALSE(std::filesystem::exists(files.awb_path()));
}

} // namespace
} // namespace awb::test
