// A load that memory fails for good part way takes back all that it changed, whichever allocation is the first refused.
#include <algorithm>
#include <cstring>
#include <new>

#include <gmock/gmock.h>

#include "dbaccessor/open_database.h"
#include "memory/failing_heap.h"

namespace awb::test {
namespace {

using testing::Each;

/// A tuning whose every byte is `fill`.
sim::Tuning filled_tuning(unsigned char fill)
{
    sim::Tuning tuning;
    std::memset(static_cast<void*>(&tuning), fill, sizeof tuning);
    return tuning;
}

template <class Group>
bool same_bytes(const Group* loaded, const Group* expected)
{
    return loaded && expected && std::memcmp(loaded, expected, sizeof(Group)) == 0;
}

/// Whether every group holds what `expected` holds.
bool same_groups(const awb_db_allParamPtr& loaded, const awb_db_allParamPtr& expected)
{
    return same_bytes(loaded.normal, expected.normal) && same_bytes(loaded.hwstat, expected.hwstat) &&
           same_bytes(loaded.aisa, expected.aisa) && same_bytes(loaded.aima, expected.aima) &&
           same_bytes(loaded.hdrwb, expected.hdrwb) && same_bytes(loaded.lite, expected.lite) &&
           same_bytes(loaded.normal2, expected.normal2) && same_bytes(loaded.algoselector, expected.algoselector);
}

/// The groups of a sensor's set as the file holds it now, as a handle that no load failed reads them.
const awb_db_allParamPtr& as_stored(OpenAwb& twin, int sensor)
{
    Accessor<AwbModule>::clearCache(twin.handle);
    Accessor<AwbModule>::reset(twin.handle);
    EXPECT_THAT(twin.load_sensor(sensor), Each(sensor));
    return twin.groups;
}

// Sensors 1 and 2 lead through the exact map to sets 1 and 2. Each allocation of a load from set 1 to set 2 is in
// turn the first that memory refuses, and every later one is refused too, the take-back's among them. A load that
// did not finish leaves the selection and every group as set 1 left them, and caches nothing that it read: once set 2
// is rewritten, a load of it reads the new rows whole.
TEST(FailedLoadOutOfMemory, TakesBackAllThatItChangedWhereverMemoryRunsOutForGood)
{
    for (const std::uint32_t flags : {0u, db_kFlagLoadOnDemand}) {
        SCOPED_TRACE(flags == 0 ? "preloaded" : "on demand");
        sim::Database files;
        for (const int id : {1, 2}) {
            awb_db_paramMap row{.ids = {id, id, id, id}};
            row.keys[kKeySensor] = id;
            files.add_mapping(row);
            files.put_key(kKeySensor, id, id);
            files.put(id, filled_tuning(static_cast<unsigned char>(id)));
        }
        OpenAwb db(files.awb_paths(), flags);
        OpenAwb set_1(files.awb_paths(), flags);
        OpenAwb set_2_now(files.awb_paths(), flags);
        ASSERT_EQ(db.status, 0);
        const awb_db_allParamPtr& set_1_groups = as_stored(set_1, 1);
        const awb_db_allParamPtr* set_2_groups = &as_stored(set_2_now, 2);

        unsigned char set_2 = 2; // the bytes of set 2 as the file holds it now
        int64_t granted = 0;
        for (bool struck = true; struck; ++granted) {
            Accessor<AwbModule>::clearCache(db.handle);
            ASSERT_THAT(db.load_sensor(1), Each(1));
            ASSERT_TRUE(same_groups(db.groups, set_1_groups));
            ASSERT_EQ(db.groups.normal->chip.gain_unit, 0x01010101);

            AwbModule::Map map{};
            map.keys[kKeySensor] = 2;
            AllocationFailure failure(granted, Refusal::kEveryLaterOne);
            const int status = failure.run([&] {
                try {
                    return Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
                } catch (const std::bad_alloc&) {
                    return -1;
                }
            });
            struck = failure.has_struck();
            if (status == 0) {
                EXPECT_TRUE(same_groups(db.groups, *set_2_groups)) << "after " << granted << " allocations";
                continue;
            }
            const AwbModule::Map& selection = *Accessor<AwbModule>::getParamMapOrgPtr(db.handle);
            EXPECT_EQ(selection.keys[kKeySensor], 1) << "after " << granted << " allocations";
            EXPECT_THAT(selection.ids, Each(1)) << "after " << granted << " allocations";
            EXPECT_TRUE(same_groups(db.groups, set_1_groups)) << "after " << granted << " allocations";

            set_2 = set_2 == 2 ? 3 : 2;
            files.put(2, filled_tuning(set_2));
            set_2_groups = &as_stored(set_2_now, 2);
            EXPECT_THAT(db.load_sensor(2), Each(2));
            EXPECT_TRUE(same_groups(db.groups, *set_2_groups)) << "after " << granted << " allocations";
            EXPECT_EQ(db.groups.normal->chip.gain_unit, set_2 * 0x01010101) << "after " << granted << " allocations";
            ASSERT_FALSE(HasFailure()) << "after " << granted << " allocations";
        }
        EXPECT_GT(granted, 1) << "loads that memory failed";
    }
}

} // namespace
} // namespace awb::test
