#include <cstring>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"

namespace awb::test {
namespace {

/// A tuning whose every byte is `fill`.
sim::Tuning filled_tuning(unsigned char fill)
{
    sim::Tuning tuning;
    std::memset(static_cast<void*>(&tuning), fill, sizeof tuning);
    return tuning;
}

/// Whether every byte of `group` is `byte`.
template <class Group>
bool all_bytes_are(const Group* group, unsigned char byte)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(group);
    return group && std::all_of(bytes, bytes + sizeof(Group), [byte](unsigned char b) { return b == byte; });
}

struct StepHook {
    explicit StepHook(std::function<void(tunevault::ReadStep, const std::string&)> hook)
    {
        tunevault::setReadStepHook(std::move(hook));
    }
    ~StepHook() { tunevault::setReadStepHook({}); }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;
};

// A load that fails part way applies nothing: every group still holds the set in force before it, not the rows that
// the load read before it failed.
TEST(FailedLoad, LeavesEveryGroupAsItWasWhenAReadFailsPartWay)
{
    sim::Database files;
    for (const int id : {1, 2}) {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = id;
        files.add_mapping(row);
        files.put_key(kKeySensor, id, id);
        files.put(id, filled_tuning(static_cast<unsigned char>(id)));
    }
    OpenAwb db(files.awb_paths(), 0);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);
    ASSERT_TRUE(all_bytes_are(db.groups.normal, 1));
    ASSERT_TRUE(all_bytes_are(db.groups.hwstat, 1));

    // Once the load has read the first group of set 2, the file is cut short, as a copy over it under way leaves it:
    // the rest of the load cannot be read.
    bool cut = false;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (step != tunevault::ReadStep::kBetweenReads || path != files.awb_path() || cut)
            return;
        if (all_bytes_are(db.groups.normal, 2) || all_bytes_are(db.groups.hwstat, 2)) {
            cut = true;
            std::filesystem::resize_file(path, 2048);
        }
    });
    AwbModule::Map map{};
    map.keys[kKeySensor] = 2;
    const int error = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
    ASSERT_TRUE(cut);
    EXPECT_NE(error, 0);
    EXPECT_TRUE(all_bytes_are(db.groups.normal, 1)) << "holds set 2's row: " << all_bytes_are(db.groups.normal, 2);
    EXPECT_TRUE(all_bytes_are(db.groups.hwstat, 1)) << "holds set 2's row: " << all_bytes_are(db.groups.hwstat, 2);
}

} // namespace
} // namespace awb::test
