#include <set>
#include <span>

#include <gmock/gmock.h>

#include "dbaccessor/schema.h"

namespace awb {
namespace {

/// The groups and the index names are written apart, so each is checked by the other.
template <class Module>
void expect_names_match_groups(std::span<const char* const> names)
{
    std::set<std::string> expected;
    const auto add_group = [&]<class Slot>(const Slot& slot) {
        using Layout = config::Layout<typename Slot::Group>;
        const std::string name = names[slot.submodule_index];
        EXPECT_EQ(std::string(Module::kPrefix) + "_" + name + "_Param", Layout::kTableName);
        expected.insert(name);
        for (const config::Member& member : Layout::kMembers)
            expected.emplace(member.name);
    };
    std::apply([&](const auto&... slot) { (add_group(slot), ...); }, Module::kGroups);
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.end()), testing::UnorderedElementsAreArray(expected));
}

TEST(Schema, EachGroupAndRecordHasOneSubmoduleIndex)
{
    expect_names_match_groups<AwbModule>(awb_submodule_index_names);
    expect_names_match_groups<AwbSyncModule>(awbsync_submodule_index_names);
}

TEST(Schema, EachKeyTableIsNamedForItsKind)
{
    for (const KeyTable& table : kKeyTables)
        EXPECT_EQ(table.name, "db_" + std::string(db_keyKindNames[table.kind]));
    EXPECT_EQ(awb_db_keyTableNames.back(), "db_Standard");
    EXPECT_EQ(awbsync_db_keyTableNames.back(), "db_CameraModule");
}

TEST(Schema, ACompleteRecordHasABlobAndASizeForEachSubmodule)
{
    EXPECT_EQ(awb_db_allParamSchema.size(), 166u);
    EXPECT_EQ(awbsync_db_allParamSchema.size(), 30u);
    EXPECT_EQ(awb_db_allParamSchema.at("mwb2"), "BLOB");
    EXPECT_EQ(awb_db_allParamSchema.at("mwb2Size"), "INTEGER");
    EXPECT_EQ(awbsync_db_allParamSchema.at("awbsync_all_ParamID"), "INTEGER");
}

} // namespace
} // namespace awb
