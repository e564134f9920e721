/*
 * Compares the schema tables with literal lists, so a member, table or submodule that is renamed,
 * resized or moved fails a test. The lists cover the members of the groups, the numbering of the
 * submodules and the names of the key tables, and a complete record is checked by its column count
 * and a few column types. The checks build on each other: groups are looked up by index in the
 * same name lists that are compared in full, and the column counts follow from the number of
 * names.
 */
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "dbaccessor/schema.h"

namespace awb {
namespace {

/// The members of each group and their sizes, in the order of the tables that define the stored form.
using Members = std::vector<std::pair<std::string_view, std::size_t>>;

// Flattens a group's compile-time layout to name and size pairs in the order of kMembers, so that
// a whole group can be compared at once. The names are views and own no text.
template <class Group>
Members members_of()
{
    Members members;
    for (const config::Member& member : config::Layout<Group>::kMembers)
        members.emplace_back(member.name, member.size);
    return members;
}

// Names and order count as much as sizes: tuningunitgain and d65gain both take 12 bytes, so
// swapping them would move no other member and still fail here.
TEST(Schema, EachGroupHoldsItsMembersInTheirOrder)
{
    // clang-format off
    EXPECT_EQ(members_of<config::awb_groupnormal_Param>(), (Members{
        {"otpgain", 72}, {"tuningunitgain", 12}, {"d65gain", 12}, {"otpvalue", 96}, {"calibrate", 252},
        {"spatgain", 60}, {"awbarea", 128}, {"pwb", 240}, {"cct", 40}, {"nonbayer", 76}, {"linearaao", 8},
        {"prefergain", 2208}, {"spatpredictor", 72}, {"temporalpredictor", 80}, {"noisereduce", 684}, {"sunset", 32},
        {"subwinf", 36}, {"subwincwf", 36}, {"extracolor", 2496}, {"excludecolor", 352}, {"sky", 108},
        {"nonneutral", 84}, {"dayprob", 736}, {"p1", 736}, {"convergency", 20}, {"prefercolor", 2604},
        {"refinement", 104}, {"statlimit", 176}, {"facecmn", 124}, {"facepref", 1436}, {"faceast", 3744},
        {"statsmooth", 56}, {"paneldamping", 112}, {"chip", 12}, {"pbweight", 296}, {"oneshot", 12}, {"mwb", 32},
        {"misc", 48}, {"info", 32}, {"colorsensor", 24316}, {"weightcontrol", 952}, {"extracolorv30", 7272},
        {"prefercolorv20", 7848}, {"mwb2", 168}}));
    EXPECT_EQ(members_of<config::awb_grouphwstat_Param>(), (Members{
        {"hwconfig", 88}, {"hwparam", 8}, {"hwparamtbl", 328}}));
    EXPECT_EQ(members_of<config::awb_groupaisa_Param>(), (Members{
        {"aisanvram", 8008}}));
    EXPECT_EQ(members_of<config::awb_groupaima_Param>(), (Members{
        {"aimanvram", 4336}}));
    EXPECT_EQ(members_of<config::awb_grouphdrwb_Param>(), (Members{
        {"hdrconfig", 32}, {"hdrprefergain", 2208}, {"hdrspatpredictor", 36}, {"hdrdayprob", 736}, {"hdrp1", 736},
        {"hdrblockweight", 308}, {"hdrconfidence", 36}, {"hdrextendywin", 16}, {"hdrdeltadayprob", 800},
        {"hdrconfidence2", 108}}));
    EXPECT_EQ(members_of<config::awb_grouplite_Param>(), (Members{
        {"litecommon", 1796}, {"litespatpredict", 108}, {"litesmooth", 12}}));
    // Seventeen of these members also stand in groupnormal with the same sizes, so resizing a
    // shared one touches both lists. The 2 bytes of gainpx are the one size that is no multiple of
    // 4, so the sum of the sizes before a member need not be its offset.
    EXPECT_EQ(members_of<config::awb_groupnormal2_Param>(), (Members{
        {"statpx", 28}, {"lutdescription", 8228}, {"lutdata", 32768}, {"objectdetector", 5800}, {"integrator", 7632},
        {"gainpx", 2}, {"colorsensor2", 336}, {"faceawb", 340}, {"nonreliablepx", 36}, {"otpgain", 72},
        {"tuningunitgain", 12}, {"d65gain", 12}, {"otpvalue", 96}, {"calibrate", 252}, {"awbarea", 128},
        {"pwb", 240}, {"cct", 40}, {"nonbayer", 76}, {"linearaao", 8}, {"convergency", 20}, {"chip", 12},
        {"mwb", 32}, {"misc", 48}, {"info", 32}, {"weightcontrol", 952}, {"multiwbinfo", 860}, {"preferencepx", 536},
        {"mwb2", 168}}));
    EXPECT_EQ(members_of<config::awb_groupalgoselector_Param>(), (Members{
        {"algoversion", 4}}));
    EXPECT_EQ(members_of<config::awbsync_groupnormal_Param>(), (Members{
        {"syncmethod", 4}, {"aaosync", 28}, {"blending", 16}, {"whitepoint", 52}, {"cctsync", 368}, {"fov", 12},
        {"syncinfo", 12}, {"smooth", 16}, {"prefgain", 1824}, {"blendratio", 76}, {"standbysync", 16},
        {"awbcaldata", 88}, {"backgroundsync", 176}}));
    // clang-format on
}

/// A group stands at its index among the sub-modules, under its table's name.
template <class Module>
void expect_groups_at_their_indices(std::span<const char* const> names)
{
    // A template, because the slots differ in type: the Group type leads to the table name and the
    // index to the submodule's name. Index 0 of the main module's list, for instance, yields the
    // prefix followed by _groupnormal_Param. Indexing the span is unchecked, so names must be the
    // list of the same module.
    const auto expect_at_index = [&]<class Slot>(const Slot& slot) {
        const std::string name = names[slot.submodule_index];
        EXPECT_EQ(std::string(Module::kPrefix) + "_" + name + "_Param",
                  config::Layout<typename Slot::Group>::kTableName);
    };
    // Unpacks the tuple of slots and checks them one after the other.
    std::apply([&](const auto&... slot) { (expect_at_index(slot), ...); }, Module::kGroups);
}

// A submodule's number is its position here, so a name put in the middle would renumber all that
// follow. Groups and members share one numbering, and a group's members need not be adjacent:
// hwconfig is 42, hwparam 79 and hwparamtbl 81. A member that stands in two groups, such as mwb2
// at 80, has a single number.
TEST(Schema, SubmodulesAreNumberedInTheirOrder)
{
    // clang-format off
    const std::vector<std::string> awb{
        "groupnormal", "otpgain", "tuningunitgain", "d65gain", "otpvalue", "calibrate", "spatgain", "awbarea", "pwb",
        "cct", "nonbayer", "linearaao", "prefergain", "spatpredictor", "temporalpredictor", "noisereduce", "sunset",
        "subwinf", "subwincwf", "extracolor", "excludecolor", "sky", "nonneutral", "dayprob", "p1", "convergency",
        "prefercolor", "refinement", "statlimit", "facecmn", "facepref", "faceast", "statsmooth", "paneldamping",
        "chip", "pbweight", "oneshot", "mwb", "misc", "info", "colorsensor", "grouphwstat", "hwconfig", "groupaisa",
        "aisanvram", "groupaima", "aimanvram", "grouphdrwb", "hdrconfig", "hdrprefergain", "hdrspatpredictor",
        "hdrdayprob", "hdrp1", "hdrblockweight", "hdrconfidence", "hdrextendywin", "hdrdeltadayprob",
        "weightcontrol", "extracolorv30", "prefercolorv20", "grouplite", "litecommon", "litespatpredict",
        "litesmooth", "hdrconfidence2", "groupnormal2", "statpx", "lutdescription", "lutdata", "objectdetector",
        "integrator", "gainpx", "colorsensor2", "faceawb", "nonreliablepx", "multiwbinfo", "groupalgoselector",
        "algoversion", "preferencepx", "hwparam", "mwb2", "hwparamtbl"};
    const std::vector<std::string> sync{
        "groupnormal", "syncmethod", "aaosync", "blending", "whitepoint", "cctsync", "fov", "syncinfo", "smooth",
        "prefgain", "blendratio", "standbysync", "awbcaldata", "backgroundsync"};
    // clang-format on
    EXPECT_EQ(std::vector<std::string>(awb_submodule_index_names.begin(), awb_submodule_index_names.end()), awb);
    EXPECT_EQ(std::vector<std::string>(awbsync_submodule_index_names.begin(), awbsync_submodule_index_names.end()),
              sync);
    expect_groups_at_their_indices<AwbModule>(awb_submodule_index_names);
    expect_groups_at_their_indices<AwbSyncModule>(awbsync_submodule_index_names);
}

TEST(Schema, EachKeyTableIsNamedForItsKind)
{
    for (const KeyTable& table : kKeyTables)
        EXPECT_EQ(table.name, "db_" + std::string(db_keyKindNames[table.kind]));
    const std::vector<std::string> awb{"db_Custom",        "db_Project", "db_Sensor",         "db_Action",
                                       "db_SensorMode",    "db_App",     "db_CameraModule",   "db_SensorFeature",
                                       "db_CustomFeature", "db_Feature", "db_CustomFeature2", "db_Flash",
                                       "db_Standard"};
    EXPECT_EQ(awb_db_keyTableNames, awb);
    // The sync uses the first seven kinds, db_Custom to db_CameraModule. The round brackets
    // matter: with braces the vector would hold two iterators.
    EXPECT_EQ(awbsync_db_keyTableNames, std::vector(awb.begin(), awb.begin() + 7));
}

TEST(Schema, ACompleteRecordHasABlobAndASizeForEachSubmodule)
{
    // Two columns for each of the 82 submodules make 164, and the record has two more; for the
    // sync it is 2 x 14 + 2 = 30. A new submodule therefore raises the count by 2.
    EXPECT_EQ(awb_db_allParamSchema.size(), 166u);
    EXPECT_EQ(awbsync_db_allParamSchema.size(), 30u);
    EXPECT_EQ(awb_db_allParamSchema.at("mwb2"), "BLOB");
    EXPECT_EQ(awb_db_allParamSchema.at("mwb2Size"), "INTEGER");
    EXPECT_EQ(awbsync_db_allParamSchema.at("awbsync_all_ParamID"), "INTEGER");
}

} // namespace
} // namespace awb
