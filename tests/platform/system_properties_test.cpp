/*
 * Checks a property store end to end: how reads fall back while nothing is set, how long a value
 * may be, and how an environment variable seeds the store at first use.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/system_properties.h"
#include "runtime/properties.h"
#include "support/environment.h"

namespace awb {
namespace {

TEST(SystemProperties, TellAnAbsentPropertyFromZero)
{
    EXPECT_EQ(find_property_int(system_property_get, "test.switch"), std::nullopt);
    EXPECT_EQ(property_int(system_property_get, "test.switch", 7), 7);
    const test::ScopedProperty property("test.switch", "0");
    EXPECT_EQ(property_int(system_property_get, "test.switch", 7), 0);
}

TEST(SystemProperties, HoldAtMost91Characters)
{
    const test::ScopedProperty property("test.text", std::string(91, 'a'));
    // One character past the limit is refused with -1, and the read below shows that the earlier
    // text stays whole.
    EXPECT_EQ(system_property_set("test.text", std::string(92, 'b').c_str()), -1);
    EXPECT_EQ(property_text(system_property_get, "test.text").data(), std::string(91, 'a'));
}

TEST(SystemPropertiesDeathTest, StartFromTheEnvironment)
{
    // The variable is read at first use, which takes a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The entry without an equals sign and the empty one must not disturb their neighbours, so the
    // exit code is 10 x 4 + 2 = 42.
    const test::ScopedEnv variable("CHROMA_EQ_PROPERTIES", "test.a=4,junk,,test.b=2");
    EXPECT_EXIT(
        std::_Exit(10 * property_int(system_property_get, "test.a") + property_int(system_property_get, "test.b")),
        testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace awb
