// A minimal host. It films a room whose light changes twice, once with each generation of the algorithm.
// The simulator stands in for the sensor, the ISP and the tuning files; the rest is what a real host does.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "chroma_eq/chroma_eq.h"
#include "simulator/database.h"
#include "simulator/isp.h"
#include "simulator/tuning/assists.h"

namespace {

constexpr std::uint32_t kSensorIndex = 0;
constexpr sim::Isp kIsp = sim::Isp::k7_0;
constexpr int kFramesPerLight = 24;
constexpr double kAllowedCastPercent = 2;

// The database gives each of these sensor keys another generation.
constexpr int kFirstGenerationSensor = 1;
constexpr int kSecondGenerationSensor = 2;

void check(awb_result_t result, const std::string& what)
{
    if (result == AWB_OK)
        return;
    std::ostringstream message;
    message << what << " failed with 0x" << std::hex << result;
    throw std::runtime_error(message.str());
}

void control(awb_algo_ctrl_id_t id, void* in, std::uint32_t in_size, void* out = nullptr, std::uint32_t out_size = 0)
{
    check(awb_algo_ctrl(kSensorIndex, id, in, in_size, out, out_size), "control " + std::to_string(id));
}

/// Brings the camera up, and gives its platform number. `output` takes the gains to start with.
std::uint32_t open_camera(const awb_db_paths_t& paths, int sensor_key, const awb_stat_config_t& windows,
                          awb_output_t& output)
{
    const awb_select_input_t selection{.db_paths = paths, .sensor_key = sensor_key};
    std::uint32_t platform = 0;
    check(awb_algo_select(kSensorIndex, &selection, sizeof selection, &platform, sizeof platform), "select");
    check(awb_algo_create(kSensorIndex), "create");

    awb_init_param_t init{.awb_mode = AWB_MODE_AUTO, .isp_platform = std::uint32_t(kIsp), .db_paths = paths};
    control(AWB_ALGO_CTRL_INIT, &init, sizeof init);

    awb_stat_conf_input_t statistics{.config = &windows};
    control(AWB_ALGO_CTRL_SET_STAT_CONF, &statistics, sizeof statistics);

    // This control answers 0 even when it loads nothing, so look at what it reports.
    awb_param_map_key_t keys{.refresh = 1, .sensor = sensor_key};
    awb_param_load_result_t loaded{};
    control(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, &keys, sizeof keys, &loaded, sizeof loaded);
    if (loaded.current_id < 1)
        throw std::runtime_error("the database has no tuning for this sensor");

    awb_init_output_t start{.output = &output};
    control(AWB_ALGO_CTRL_INIT_DONE, nullptr, 0, &start, sizeof start);
    control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, nullptr, 0);
    return platform;
}

void process_frame(std::uint32_t frame, const sim::RawStatistics& raw, awb_output_t& output)
{
    awb_stat_info_t statistics{
        .magic_number = frame, .aao = raw.bytes.data(), .line_size = raw.line_size, .hdr_ratio = 100};
    control(AWB_ALGO_CTRL_SET_STAT_INFO, &statistics, sizeof statistics);

    awb_main_input_t input{.speed_mode = AWB_SPEED_MODE_SMOOTH,
                           .frame_rate = 30000,
                           .light_value = 80,
                           .hdr_ratio = 100,
                           .magic_number = frame};
    check(awb_algo_main(kSensorIndex, &input, &output), "frame");
}

/// A large plant before a grey wall. Taking the average of this for grey would turn the wall magenta.
sim::Scene room(sim::Light light)
{
    const sim::Sensor& sensor = sim::kSampleSensor;
    return sim::Scene(sensor.grey(light)).paint({.x = 64, .y = 24}, sensor.see(sim::kFoliage, light)).add_noise(1);
}

/// Prints a few frames under each light, and tells whether the wall was neutral at the end of every one.
bool film(const awb_stat_config_t& windows, awb_output_t& output)
{
    std::printf("frame  light                     R     G     B      CCT  stable    cast\n");
    bool settled = true;
    std::uint32_t frame = 0;
    for (const sim::Light light : {sim::Light::kTungsten, sim::Light::kTriBand, sim::Light::kD65}) {
        const sim::RawStatistics raw = sim::encode(kIsp, windows, room(light));
        double cast = 0;
        for (int shown = 1; shown <= kFramesPerLight; ++shown) {
            process_frame(++frame, raw, output);
            const awb_gain_t& gain = output.pv_awb_gain; // what a host programs into the ISP
            cast = sim::cast_percent(sim::kSampleSensor.grey(light), gain);
            if (shown == 1 || shown == kFramesPerLight / 4 || shown == kFramesPerLight)
                std::printf("%5u  %-21s %5u %5u %5u %6d K  %-6s %6.1f%%\n", frame, sim::info(light).name, gain.r,
                            gain.g, gain.b, output.awb_info.cct, output.awb_info.stable ? "yes" : "no", cast);
        }
        settled = settled && output.awb_info.stable && cast <= kAllowedCastPercent;
    }
    return settled;
}

/// The library logs an error for each assist that has no tuning. This host feeds none of them, so they stay idle.
sim::Tuning complete_tuning()
{
    sim::Tuning tuning = sim::sample_tuning();
    sim::tune_map_assist(tuning);
    sim::tune_sun_assist(tuning);
    sim::tune_color_sensor(tuning);
    return tuning;
}

void give_each_generation_a_sensor(sim::Database& database)
{
    database.put_key(awb::kKeySensor, kFirstGenerationSensor, 1);
    database.put_key(awb::kKeySensor, kSecondGenerationSensor, 2);
    database.put_rule(1, {{awb::kKeySensor, {2}}}, {1, 1, 1, 2});
    database.put(2, config::awb_groupalgoselector_Param{{.version = 1}});
}

} // namespace

int main()
try {
    const sim::Tuning tuning = complete_tuning();
    sim::Database database(tuning);
    give_each_generation_a_sensor(database);

    bool settled = true;
    for (const int sensor_key : {kFirstGenerationSensor, kSecondGenerationSensor}) {
        awb_output_t output{};
        const std::uint32_t platform = open_camera(database.awb_paths(), sensor_key, tuning.stat_config, output);
        std::printf("%s generation (platform %u)\n", platform == AWB_PLATFORM_GEN2 ? "Second" : "First", platform);
        settled = film(tuning.stat_config, output) && settled;
        check(awb_algo_destroy(kSensorIndex), "destroy");
        std::printf("\n");
    }

    std::printf("The wall %s neutral within %g%% under every light.\n", settled ? "became" : "did NOT become",
                kAllowedCastPercent);
    return settled ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
