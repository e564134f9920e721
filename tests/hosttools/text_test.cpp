/*
 * Checks the host tools' text and table helpers on small literal inputs, chosen for their edges:
 * empty strings, short rows, repeated keys and delimiters out of order. Most calls stand alone;
 * the hash, trim and completeFrom change their argument in place, so their checks build on the
 * state before.
 */
#include <gmock/gmock.h>

#include "hosttools/commands.h"
#include "hosttools/table.h"
#include "hosttools/text.h"

namespace share {
namespace {

TEST(Text, TheHashIsFnv1AndDependsOnEveryFold)
{
    uint64_t seed = 0;
    hashCombine("abc", seed);
    EXPECT_EQ(seed, 0xd8dcca186bafadcbu);
    // The same text folded in again starts from the first result and so gives another value.
    hashCombine("abc", seed);
    EXPECT_EQ(seed, 0x69655e28bcf0f65cu);
}

TEST(Text, SplitsAtTheFirstPairOfDelimiters)
{
    const Split split = splitBetween("{", "}", "a{b}c{d}").value();
    // The head keeps the opening delimiter and the tail the closing one, so the three parts joined
    // give the whole text.
    EXPECT_EQ(std::tie(split.head, split.inner, split.tail), std::tuple("a{", "b", "}c{d}"));
    EXPECT_FALSE(splitBetween("[[", "[", "x[[y[z"));
    EXPECT_FALSE(splitBetween("{", "}", "}a{b"));
    EXPECT_FALSE(splitBetween("", "}", "a}"));
}

TEST(Text, TheTwoTrimsDifferOnRareWhiteSpace)
{
    std::string text = " \t\v x\f\r\n";
    EXPECT_EQ(trimmed(text), "x");
    trim(text);
    // This trim takes spaces, tabs and line ends, but stops at a vertical tab or a form feed.
    EXPECT_EQ(text, "\v x\f");
    trim(text = "  ");
    EXPECT_EQ(text, "");
}

TEST(Text, LinesAndCompletion)
{
    EXPECT_EQ(splitLines("a\r\n\nb"), (Strings{"a\r", "", "b"}));
    EXPECT_EQ(splitLines(joinLines({"a", ""})), (Strings{"a", ""}));
    std::string text = "xy";
    // The text keeps its own two characters and takes the rest from the third on, though "xy" is
    // no prefix of "abcdef".
    completeFrom("abcdef", text);
    EXPECT_EQ(text, "xycdef");
    EXPECT_TRUE(isAscii(text));
    EXPECT_FALSE(isAscii("caf\xC3\xA9"));
}

TEST(Text, TheSourceHeaderHasThisYear)
{
    const Strings lines = splitLines(sourceHeader());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size() + 1, 48u);
    EXPECT_THAT(lines[1], testing::HasSubstr("(c) " + trimmed(runCommand("date +%Y")) + " "));
}

TEST(Table, MapsKeepTheLastRowButTheFirstPair)
{
    // A later row overwrites an earlier one, and a row without a value is dropped. In the pairs
    // below the first value stays, and "m" has no partner.
    EXPECT_EQ(rowsToMap({{"k", "1"}, {"k", "2"}, {"x"}}), (TextMap{{"k", "2"}}));
    EXPECT_EQ(listsToMap({"k", "k", "m"}, {"1", "2"}), (TextMap{{"k", "1"}}));
    const TextMap map{{"b", "2"}, {"a", "1"}};
    const auto [keys, values] = mapToLists(map);
    EXPECT_EQ(transpose(mapToRows(map)), (Table{keys, values}));
    EXPECT_EQ(keys, (Strings{"a", "b"}));
}

TEST(Table, Reshapes)
{
    const Strings items{"a", "b", "c", "d"};
    EXPECT_EQ(chunk(items, 2), (Table{Strings{"a", "b"}, Strings{"c", "d"}}));
    // Four items do not divide by 3, so they stay together in one row.
    EXPECT_EQ(chunk(items, 3), Table{items});
    EXPECT_EQ(flatten(chunk(items, 0)), items);
    // The first row sets the width of 2: the short row is filled with an empty cell and "f" is cut
    // off.
    EXPECT_EQ(transpose({Strings{"a", "b"}, {"c"}, {"d", "e", "f"}}), (Table{{"a", "c", "d"}, {"b", "", "e"}}));
}

TEST(Table, PreferredNamesComeFirst)
{
    // The result holds positions in the second list. "z" is not in it and the second "c" is a
    // repeat, so c and a come first, then the b that was left.
    EXPECT_EQ(orderIndices({"c", "z", "c", "a"}, {"a", "b", "c"}), (std::vector{2, 0, 1}));
    EXPECT_EQ(orderIndices({"x"}, {"a", "a"}), (std::vector{1, 1}));
    EXPECT_EQ(orderIndices({"a"}, {"a", "a"}), (std::vector{1, 0}));
    EXPECT_TRUE(orderIndices({}, {"a"}).empty());
}

} // namespace
} // namespace share
