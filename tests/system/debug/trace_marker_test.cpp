// The kernel's trace marker, which all cameras of the process share.
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/environment.h"

namespace awb::test {
namespace {

namespace fs = std::filesystem;

/// How many descriptors of the process are open on `file`.
int descriptors_on(const fs::path& file)
{
    const fs::path wanted = fs::canonical(file);
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (fs::read_symlink(entry.path(), gone) == wanted)
            ++count;
    }
    return count;
}

TEST(TraceMarker, StaysOpenUntilTheLastCameraThatOpenedItIsGone)
{
    const DebugRoot root;
    const fs::path marker = root.path() / "sys/kernel/tracing/trace_marker";
    fs::create_directories(marker.parent_path());
    std::ofstream{marker}.close();
    const ScopedProperty trace("vendor.debug.awb.systracetag", "1");
    const sim::Scene scene(sim::kSampleSensor.grey(sim::Light::kD65));

    std::optional<sim::Camera> first(std::in_place, sim::Setup{.sensor_index = 0});
    std::optional<sim::Camera> second(std::in_place, sim::Setup{.sensor_index = 1});
    EXPECT_EQ(descriptors_on(marker), 1);
    second.reset();
    EXPECT_EQ(descriptors_on(marker), 1);

    const auto before = fs::file_size(marker);
    first->film(scene);
    const std::string written = read_file(marker).substr(before);
    EXPECT_THAT(written, testing::StartsWith("B|" + std::to_string(getpid()) + "|"));
    EXPECT_THAT(written, testing::EndsWith("E"));

    first.reset();
    EXPECT_EQ(descriptors_on(marker), 0);
}

} // namespace
} // namespace awb::test
