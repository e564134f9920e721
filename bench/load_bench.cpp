// What a load of the tuning costs: the keys resolved in the key/map file and every group read from the parameter file,
// with nothing cached, as after a tool changed the files.
#include <cstring>

#include "bench/measure.h"
#include "dbaccessor/awb_db_DBHandle.h"
#include "simulator/database.h"

namespace bench {
namespace {

/// Whether a load handed out the groups of `tuning`. A load that read nothing would cost next to nothing.
bool holds(const awb::awb_db_allParamPtr& groups, const sim::Tuning& tuning)
{
    const auto same = [](const auto* loaded, const auto& written) {
        return loaded && std::memcmp(loaded, &written, sizeof written) == 0;
    };
    return same(groups.normal, tuning.normal) && same(groups.hwstat, tuning.hwstat) && same(groups.aisa, tuning.aisa) &&
           same(groups.aima, tuning.aima) && same(groups.hdrwb, tuning.hdrwb) && same(groups.lite, tuning.lite) &&
           same(groups.normal2, tuning.normal2) && same(groups.algoselector, tuning.algoselector);
}

void tuning_load(benchmark::State& state)
{
    const sim::Tuning tuning = sim::sample_tuning();
    const sim::Database files(tuning);
    // On demand, the key/map file stays open and is read by every load, as the parameter file is.
    const awb::dbHandleConfig config{files.map_path().c_str(), files.awb_path().c_str(), awb::db_kFlagLoadOnDemand};
    awb::awb_db_DBHandle* handle = nullptr;
    if (awb::awb_db_allocateDBHandleFromConfig(&handle, &config) != 0) {
        awb::awb_db_deallocateDBHandle(&handle);
        return state.SkipWithError("the files did not open");
    }

    const awb::awb_db_paramMap keys{}; // the rule that takes any keys gives parameter set 1
    awb::awb_db_allParamPtr groups{};
    int failed = 0;
    const auto load = [&] {
        awb::awb_db_clearCache(handle);
        failed += awb::awb_db_loadData(handle, &keys, &groups) != 0;
        awb::awb_db_reset(handle); // or else the same keys would load nothing
    };
    load();
    if (failed == 0 && !holds(groups, tuning))
        state.SkipWithError("the load did not give the tuning that was written");
    else
        measure(state, load);
    if (failed != 0)
        state.SkipWithError("a load failed");
    awb::awb_db_deallocateDBHandle(&handle);
}

BENCHMARK(tuning_load);

} // namespace
} // namespace bench
