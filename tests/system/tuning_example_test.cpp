// The example of docs/tuning.md, run as a tuner runs it: its statements through the sqlite3 shell, on the files that
// the docs' example program writes, and then each of its sensor keys on a camera.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "simulator/sensor.h"

namespace awb::test {
namespace {

/// The statements of the example, as the docs give them.
std::string example_statements()
{
    std::ifstream file(CHROMA_EQ_TUNING_DOC);
    std::stringstream text;
    text << file.rdbuf();
    const std::string doc = text.str();
    const std::size_t begin = doc.find("ATTACH 'awb/ParameterDB_awb.db' AS awb;");
    const std::size_t end = doc.find("COMMIT;\n", begin);
    EXPECT_NE(end, std::string::npos);
    return end == std::string::npos ? std::string() : doc.substr(begin, end + 8 - begin);
}

/// The files of the docs' example program: sensor key 1 runs the first generation, sensor key 2 the second.
std::shared_ptr<sim::Database> example_files()
{
    auto files = std::make_shared<sim::Database>(sim::sample_tuning());
    files->put_key(kKeySensor, 1, 1);
    files->put_key(kKeySensor, 2, 2);
    files->put_rule(1, {{kKeySensor, {2}}}, {1, 1, 1, 2});
    files->put(2, config::awb_groupalgoselector_Param{{.version = 1}});
    return files;
}

uint32_t platform_of(const sim::Database& files, int sensor_key)
{
    const awb_select_input_t in{.db_paths = files.awb_paths(), .sensor_key = sensor_key};
    uint32_t platform = 0;
    EXPECT_EQ(awb_algo_select(0, &in, sizeof in, &platform, sizeof platform), AWB_OK);
    return platform;
}

TEST(TuningExample, SlowsTheConvergenceOfBothGenerations)
{
    const std::shared_ptr<sim::Database> files = example_files();
    const std::filesystem::path folder = std::filesystem::path(files->map_path()).parent_path();
    std::ofstream(folder / "slower.sql") << example_statements();
    ASSERT_EQ(std::system(("cd '" + folder.string() + "' && sqlite3 -bail ParameterDB.db < slower.sql").c_str()), 0);

    // Set 2 takes 10 % of the way to the target in each frame, where set 1 takes 25 %.
    const struct {
        int sensor_key;
        sim::Generation generation;
        int set;
        int speed;
    } kKeys[] = {
        {1, sim::Generation::kFirst, 1, 25},
        {12, sim::Generation::kFirst, 2, 10},
        {2, sim::Generation::kSecond, 1, 25},
        {13, sim::Generation::kSecond, 2, 10},
    };
    for (const auto& key : kKeys)
        EXPECT_EQ(platform_of(*files, key.sensor_key), static_cast<uint32_t>(key.generation)) << key.sensor_key;

    // A camera of each generation, which then loads each key of its generation and films a change of light.
    const sim::Color tungsten = sim::kSampleSensor.grey(sim::Light::kTungsten);
    double cast_of_set[2][2] = {};
    for (const auto& key : kKeys) {
        sim::Camera camera({.generation = key.generation, .database = files});
        awb_param_load_result_t loaded{};
        ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG,
                                  awb_param_map_key_t{.refresh = 1, .sensor = key.sensor_key}, loaded),
                  AWB_OK);
        EXPECT_EQ(loaded.current_id, static_cast<uint32_t>(key.set)) << key.sensor_key;
        EXPECT_EQ(camera.get_param<awb_convergency_Param>(AWB_PARAM_CONVERGENCY).speed, key.speed) << key.sensor_key;
        const int generation = key.generation == sim::Generation::kSecond;
        cast_of_set[generation][key.set - 1] =
            sim::cast_percent(tungsten, camera.film(sim::Scene(tungsten), 6).pv_awb_gain);
    }
    for (const auto& casts : cast_of_set)
        EXPECT_GT(casts[1], 2 * casts[0]);
}

} // namespace
} // namespace awb::test
