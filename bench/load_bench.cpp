// What a load of the tuning costs: the keys resolved in the key/map file and every group read from the parameter file,
// with nothing cached, as after a tool changed the files.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <tuple>

#include "bench/measure.h"
#include "dbaccessor/awb_db_DBHandle.h"
#include "simulator/database.h"

namespace bench {
namespace {

using awb::kKeySensor;

/// The loads alternate between two parameter sets, which sensors 1 and 2 lead to through rules of their own.
constexpr std::array kSets{1, 2};

/// A byte of a set's record, at `place` in group `group`. It is never 0, as a record that no load has read is, and
/// never what the other set holds there, as a record that a load skipped still does; neighbours differ, so that no
/// record is all one byte.
std::byte byte_of(int set, std::size_t group, std::size_t place)
{
    return std::byte(1 + (place * 7 + group * 31 + static_cast<std::size_t>(set) * 128) % 255);
}

template <config::Group Group>
void fill_records(Group& group, int set, std::size_t index)
{
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span(&group, 1));
    for (const config::Member& member : config::Layout<Group>::kMembers) {
        for (std::size_t place = member.offset; place < member.offset + member.size; ++place)
            bytes[place] = byte_of(set, index, place);
    }
}

sim::Tuning tuning_of(int set)
{
    sim::Tuning tuning{};
    std::size_t index = 0;
    std::apply([&](auto&... group) { (fill_records(group, set, index++), ...); },
               std::tie(tuning.normal, tuning.hwstat, tuning.aisa, tuning.aima, tuning.hdrwb, tuning.lite,
                        tuning.normal2, tuning.algoselector, tuning.sync));
    return tuning;
}

/// The first record of `loaded` that does not hold what `written` does, or empty when every one does.
template <config::Group Group>
std::string difference(const Group* loaded, const Group& written)
{
    using Layout = config::Layout<Group>;
    if (!loaded)
        return std::string(Layout::kTableName) + " was not handed out";
    const std::span<const std::byte> loaded_bytes = std::as_bytes(std::span(loaded, 1));
    const std::span<const std::byte> written_bytes = std::as_bytes(std::span(&written, 1));
    for (const config::Member& member : Layout::kMembers) {
        if (!std::ranges::equal(loaded_bytes.subspan(member.offset, member.size),
                                written_bytes.subspan(member.offset, member.size)))
            return std::string(Layout::kTableName) + "." + std::string(member.name) + " is not what the file holds";
    }
    return {};
}

/// What a load handed out that is not the groups of `tuning`, or empty. A load that read nothing would cost next to
/// nothing.
std::string difference(const awb::awb_db_allParamPtr& groups, const sim::Tuning& tuning)
{
    for (const std::string& fault :
         {difference(groups.normal, tuning.normal), difference(groups.hwstat, tuning.hwstat),
          difference(groups.aisa, tuning.aisa), difference(groups.aima, tuning.aima),
          difference(groups.hdrwb, tuning.hdrwb), difference(groups.lite, tuning.lite),
          difference(groups.normal2, tuning.normal2), difference(groups.algoselector, tuning.algoselector)}) {
        if (!fault.empty())
            return fault;
    }
    return {};
}

/// Both sets, each the whole tuning that its sensor leads to.
void write_sets(sim::Database& files, const std::array<sim::Tuning, kSets.size()>& tunings)
{
    for (std::size_t i = 0; i < kSets.size(); ++i) {
        const int set = kSets[i];
        files.put(set, tunings[i]);
        files.put_key(kKeySensor, set, set);
        files.put_rule(set, {{kKeySensor, {set}}}, {set, set, set, set});
    }
}

void tuning_load(benchmark::State& state)
{
    const std::array tunings{tuning_of(kSets[0]), tuning_of(kSets[1])};
    sim::Database files;
    write_sets(files, tunings);
    // On demand, the key/map file stays open and is read by every load, as the parameter file is.
    const awb::dbHandleConfig config{files.map_path().c_str(), files.awb_path().c_str(), awb::db_kFlagLoadOnDemand};
    awb::awb_db_DBHandle* handle = nullptr;
    if (awb::awb_db_allocateDBHandleFromConfig(&handle, &config) != 0) {
        awb::awb_db_deallocateDBHandle(&handle);
        return state.SkipWithError("the files did not open");
    }

    // Each load reads the other set, so that a record that it skipped still holds what the previous load gave.
    std::size_t last = 1;
    int status = 0;
    awb::awb_db_allParamPtr groups{};
    const auto load = [&] {
        last = 1 - last;
        awb::awb_db_paramMap keys{};
        keys.keys[kKeySensor] = kSets[last];
        awb::awb_db_clearCache(handle);
        status = awb::awb_db_loadData(handle, &keys, &groups);
        awb::awb_db_reset(handle); // or else the same keys would load nothing
    };
    const auto check = [&]() -> std::string {
        if (status != 0)
            return "the load of set " + std::to_string(kSets[last]) + " answered " + std::to_string(status);
        const std::string fault = difference(groups, tunings[last]);
        return fault.empty() ? fault : "the load of set " + std::to_string(kSets[last]) + ": " + fault;
    };
    measure(state, load, check);
    awb::awb_db_deallocateDBHandle(&handle);
}

BENCHMARK(tuning_load);

} // namespace
} // namespace bench
