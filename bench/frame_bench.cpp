// What a frame costs a host. Every frame here runs a complete estimate.
#include "bench/heap.h"
#include "bench/measure.h"
#include "simulator/full_view.h"

namespace bench {
namespace {

using sim::Generation;

constexpr sim::Isp kIsp = sim::Isp::k7s;
constexpr sim::Light kLight = sim::Light::kTriBand;
constexpr double kMegabyte = 1 << 20;

sim::Setup setup_of(Generation generation)
{
    return {.generation = generation, .isp = kIsp};
}

/// The blocks are taken as the ISP averaged and classified them.
sim::Tuning trusting_the_isp(sim::Tuning tuning)
{
    // Both groups are cleared, so one tuning serves whichever generation a benchmark asks for.
    tuning.normal.linearaao = tuning.normal2.linearaao = {};
    return tuning;
}

void report_heap(benchmark::State& state, std::size_t before)
{
    // The subtraction is unsigned, so `before` must not exceed what is in use now, or the figure
    // wraps round to a huge one.
    state.counters["heap_MB"] = static_cast<double>(heap_in_use() - before) / kMegabyte;
}

void parse_and_convert(benchmark::State& state, bool rebuild_blocks)
{
    const sim::Tuning sample = sim::sample_tuning();
    // Rebuilding needs the sample's `linearaao` records as they are; the other variant clears
    // them, and nothing else differs between the two.
    sim::Camera camera(rebuild_blocks ? sample : trusting_the_isp(sample), setup_of(Generation::kFirst));
    camera.film(sim::busy_scene(kLight).exposed(1));
    std::vector<std::byte> blocks(AWB_WORKING_BUF_SIZE);
    awb_stat_info_t info{};
    measure(state, [&] {
        // Posting belongs to the timed work, so the figure covers handing the statistics over as
        // well as converting them.
        camera.post_statistics();
        camera.control(AWB_ALGO_CTRL_TEST_HLS_CONVERT, &info, sizeof info, blocks.data(), blocks.size());
    });
}

/// The argument is the number of blocks in a row.
void plain_frame(benchmark::State& state, Generation generation)
{
    sim::Tuning tuning = trusting_the_isp(sim::sample_tuning());
    // The window counts and the scene must agree, so both come from the one argument: 128 gives
    // 128 x 96 blocks and 64 gives 64 x 48, a quarter as many.
    const int width = tuning.stat_config.win_num_x = static_cast<int>(state.range(0));
    const int height = tuning.stat_config.win_num_y = width * 3 / 4;
    const sim::Scene scene = sim::busy_scene(kLight, sim::kSampleSensor, width, height).exposed(1);

    // Read once the tuning and the scene exist, so that neither counts as the camera's.
    const std::size_t heap = heap_in_use();
    sim::Camera camera(tuning, setup_of(generation));
    camera.show(scene);
    measure(state, [&] { camera.film(); });
    // The raw statistics are the simulator's own buffer, so their size is added to the baseline
    // and drops out of the difference.
    report_heap(state, heap + camera.statistics().bytes.size());
}

void full_frame(benchmark::State& state, Generation generation)
{
    const sim::Tuning tuning = trusting_the_isp(sim::full_tuning());
    sim::FullView view(kLight);

    // The view and the tuning are already allocated here, which leaves the camera, its assists and
    // what the frames keep.
    const std::size_t heap = heap_in_use();
    sim::Camera camera(tuning, setup_of(generation));
    sim::enable_assists(camera);
    measure(state, [&] {
        view.post(camera);
        camera.run_frame();
    });
    report_heap(state, heap);
}

BENCHMARK_CAPTURE(parse_and_convert, isp_averages, false);
BENCHMARK_CAPTURE(parse_and_convert, rebuilt_blocks, true);
BENCHMARK_CAPTURE(plain_frame, gen1, Generation::kFirst)->Arg(128)->Arg(64);
BENCHMARK_CAPTURE(plain_frame, gen2, Generation::kSecond)->Arg(128)->Arg(64);
BENCHMARK_CAPTURE(full_frame, gen1, Generation::kFirst);
BENCHMARK_CAPTURE(full_frame, gen2, Generation::kSecond);

} // namespace
} // namespace bench
