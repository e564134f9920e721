/*
 * Checks how parameter records and groups are written as text, read back and described by type
 * maps. A small record with its own hooks makes the exact text and the body handed to the reader
 * visible. The group tests watch the text, the variables and the hash seed that the calls share.
 */
#include <cstring>
#include <memory>

#include <gmock/gmock.h>

#include "paramtext/group_text.h"

namespace {

using awb::TextVariables;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

/// A record with hooks of its own.
struct Speed {
    int percent = 0;
    std::string body_read;
};

void toCStructTextBody(const Speed& speed, uint32_t, std::string& body, int32_t depth, const TextVariables&, uint64_t&)
{
    body += share::indent(depth) + std::to_string(speed.percent) + "\n";
}

// stoi skips the indent and stops at the line's end, so the body may arrive with its white space.
// It is kept whole for the test to compare.
void fromCStructTextBody(Speed& speed, uint32_t, const std::string& body, int32_t, TextVariables&, uint64_t&)
{
    speed = {std::stoi(body), body};
}

uint64_t hash_of(const char* name)
{
    uint64_t seed = 0;
    share::hashCombine(name, seed);
    return seed;
}

TEST(RecordText, ARecordWithHooksIsWrittenAndReadBack)
{
    std::string text = "before\n";
    uint64_t seed = 0;
    awb::toCStructText(0, text, Speed{25}, "Speed", "speed", 1, {{"speed.v0", "outer"}, {"speed.v1", "note"}}, seed);
    // Only speed.v1 is written, whose number equals the depth argument 1, and the text already
    // there stays.
    EXPECT_EQ(text, "before\n/*[speed.v1]note*/\n    /*<speed*/ {\n        25\n    } /*speed>*/\n");

    Speed speed;
    TextVariables variables;
    uint64_t read_seed = 0;
    awb::fromCStructText(0, text, speed, "Speed", "speed", 1, variables, read_seed);
    EXPECT_EQ(speed.percent, 25);
    EXPECT_EQ(speed.body_read, "        25\n    ");
    EXPECT_THAT(variables, ElementsAre(Pair("speed.v1", "note")));
    // Reading starts from a seed of 0 as writing did, and must end at the same value.
    EXPECT_EQ(read_seed, seed);
}

TEST(GroupText, WritingOnlyAdvancesTheSeed)
{
    const config::awb_grouphwstat_Param group{};
    std::string text = "kept";
    uint64_t seed = 0;
    awb::toCStructTextGroup(group, 1, text, 0, {}, seed);
    // With 1 as the second argument the seed stays as it was; with 0 it moves on.
    EXPECT_EQ(seed, 0u);
    awb::toCStructTextGroup(group, 0, text, 0, {}, seed);
    EXPECT_EQ(seed, 0x5f35e0aac0df7707u);
    EXPECT_EQ(text, "kept");
}

TEST(GroupText, EachMemberReadsOnlyItsOwnForm)
{
    const std::string text = "/*[mwb2.v0]warmer*/\n/*<mwb2*/ {\n1, 2\n} /*mwb2>*/\n";
    const auto group = std::make_unique<config::awb_groupnormal_Param>();
    const auto untouched = std::make_unique<config::awb_groupnormal_Param>();
    TextVariables variables{{"mwb.v0", "stale"}};
    uint64_t seed = 0;
    awb::fromCStructTextGroup(*group, 1, text, 0, variables, seed);
    EXPECT_THAT(variables, ElementsAre(Pair("mwb.v0", "stale")));

    awb::fromCStructTextGroup(*group, 0, text, 0, variables, seed);
    EXPECT_THAT(variables, Contains(Pair("mwb2.v0", "warmer")));
    EXPECT_THAT(variables, Contains(Pair("mwb.v0", "")));
    // Only the member found in the text adds its name to the seed.
    EXPECT_EQ(seed, hash_of("mwb2"));
    EXPECT_EQ(std::memcmp(group.get(), untouched.get(), sizeof *group), 0);
}

TEST(GroupText, TypeMaps)
{
    using awb::TypeMapKind;
    share::TextMap map;
    awb::getTypeMap<config::awbsync_groupnormal_Param>(TypeMapKind::kTypeNames, map);
    EXPECT_THAT(map, Contains(Pair("smooth", "awbsync_smooth_Param")));
    for (const TypeMapKind kind : {TypeMapKind::kPositions, TypeMapKind::kUnchanged}) {
        awb::getTypeMap<config::awb_grouphwstat_Param>(kind, map);
        EXPECT_THAT(map, ElementsAre(Pair("hwconfig", "0"), Pair("hwparam", "1"), Pair("hwparamtbl", "2")));
    }
    // The map still holds the loop's three entries, so an empty result shows that this kind clears
    // it.
    awb::getTypeMap<config::awb_grouphwstat_Param>(TypeMapKind{3}, map);
    EXPECT_TRUE(map.empty());
}

} // namespace
