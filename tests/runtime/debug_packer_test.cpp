#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/debug_packer.h"

namespace awb {
namespace {

using Stream = std::vector<std::byte>;

/// Fields that hold texts.
struct Fields {
    explicit Fields(std::vector<std::string> contents) : texts(std::move(contents))
    {
        for (std::string& text : texts)
            entries.push_back({text.data(), static_cast<uint32_t>(text.size()), static_cast<int32_t>(text.size())});
    }

    std::string operator[](size_t i) const { return texts[i].substr(0, entries[i].length); }

    std::vector<std::string> texts;
    std::vector<dbg_info_entry_t> entries;
};

TEST(DebugPacker, ShortAndLongRecordsComeBack)
{
    for (const uint32_t flags : {0u, uint32_t{kDbgNegativeTags | kDbgTerminator}}) {
        Fields written({"0123456789", "", std::string(40'000, 'x'), "cut off"});
        written.entries[0].ring_offset = 3;
        Stream stream(41'000);
        const uint32_t size = dbg_info_pack(written.entries, stream, flags);
        EXPECT_EQ(size, (4u + 10) + (8 + 40'000) + (4 + 7) + (flags & kDbgTerminator ? 8 : 0));

        Fields read({std::string(20, ' '), "stale", std::string(40'000, ' '), "   "});
        EXPECT_EQ(dbg_info_unpack(read.entries, stream, flags), size);
        EXPECT_EQ(read[0], "3456789012");
        EXPECT_EQ(read[1], "");
        EXPECT_EQ(read[2], written[2]);
        EXPECT_EQ(read[3], "cut");
    }
}

TEST(DebugPacker, StopsAtTheFirstFieldThatDoesNotFit)
{
    Fields fields({"abcd", std::string(30, 'x'), "e"});
    Stream stream(32);
    EXPECT_EQ(dbg_info_pack(fields.entries, stream, kDbgLayoutOnly), 8u);
    EXPECT_EQ(fields.entries[0].data, nullptr);
    EXPECT_EQ(fields.entries[0].capacity, 4u);
    EXPECT_EQ(stream[4], std::byte{0});
}

TEST(DebugPacker, NestedRecordsAreFoundByIdAndSurviveEveryTruncation)
{
    Fields first({"first"});
    Fields second({"", "second"});
    Stream chain(64);
    EXPECT_EQ(dbg_info_pack_nested(first.entries, chain, 0, 7).total, 13u);
    const NestedRecord record = dbg_info_pack_nested(second.entries, chain, 0, 2);
    EXPECT_EQ(record.size, 14u);
    EXPECT_EQ(record.total, 27u);

    for (size_t size = 0; size <= chain.size(); ++size) {
        const Stream cut(chain.begin(), chain.begin() + size);
        Fields read({"......", "......"});
        const bool is_whole = size >= record.total;
        EXPECT_EQ(dbg_info_unpack_nested(read.entries, cut, kDbgTerminator, 2).size, is_whole ? 14u : 0u) << size;
        EXPECT_EQ(read[1], is_whole ? "second" : "......");
        EXPECT_EQ(dbg_info_unpack_nested(read.entries, cut, 0, 3).size, 0u);
        EXPECT_LE(dbg_info_unpack(read.entries, cut, kDbgTerminator), size);
    }
}

} // namespace
} // namespace awb
