// What it costs to make one camera follow another.
#include "bench/measure.h"
#include "simulator/camera_pair.h"
#include "simulator/full_view.h"
#include "simulator/tuning/sync.h"

namespace bench {
namespace {

// Only the merge is timed. The pair shoots once beforehand, the same light seen through two
// sensors, and every run then merges those same two shots again.
void sync_merge(benchmark::State& state, awbsync_method method)
{
    constexpr sim::Light kLight = sim::Light::kTriBand;
    constexpr std::uint32_t kSlave = 1;
    sim::CameraPair pair(sim::sample_sync_tuning(method), sim::sample_sync_tuning(method, sim::kSecondSensor));
    pair.shoot(sim::busy_scene(kLight).exposed(1), sim::busy_scene(kLight, sim::kSecondSensor).exposed(1));
    measure(state, [&] { pair.sync(kSlave); });
}

// The two captures differ in nothing but the method, so their figures compare directly.
BENCHMARK_CAPTURE(sync_merge, by_statistics, AWBSYNC_METHOD_STATISTICS);
BENCHMARK_CAPTURE(sync_merge, by_cct, AWBSYNC_METHOD_CCT_MAPPING);

} // namespace
} // namespace bench
