#include <climits>

#include <gmock/gmock.h>

#include "runtime/int_text.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(IntText, ReadsTheDecimalNumberAtTheHeadOfAText)
{
    constexpr int kBefore = 99;
    const std::pair<const char*, int> cases[] = {
        {"", kBefore},
        {" \t\n\v\f\r", kBefore},
        {"  42", 42},
        {"+7", 7},
        {"-13", -13},
        {"12abc", 12},
        {"1.5", 1},
        {"010", 10},
        {"0x1F", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(share_stringToInt(text, kBefore), value) << '"' << text << '"';
}

TEST(IntText, ReadsAndWritesLists)
{
    EXPECT_THAT(share_stringToInts(" 3\t1\n3  a 7x "), ElementsAre(3, 1, 3, 0, 7));
    EXPECT_THAT(share_stringToInts(" \t"), IsEmpty());
    EXPECT_EQ(share_intsToString(std::vector{-2, 0, INT_MIN}), "-2 0 -2147483648");
    EXPECT_EQ(share_intsToString({}), "");
}

} // namespace
} // namespace awb
