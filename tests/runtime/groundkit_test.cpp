#include <numeric>
#include <vector>

#include <gmock/gmock.h>

#include "runtime/groundkit/autotest.h"
#include "runtime/groundkit/console_log.h"
#include "runtime/groundkit/paths.h"
#include "runtime/groundkit/process.h"
#include "runtime/groundkit/scramble.h"
#include "runtime/groundkit/timing.h"
#include "support/environment.h"
#include "support/log_capture.h"

namespace awb {
namespace {

std::string property(const char* name)
{
    return property_text(awb_default_property_get, name).data();
}

share_autotest_t open_channel(const char* enable)
{
    const test::ScopedProperty enabled("vendor.debug.awb.enable.4", enable);
    share_autotest_t channel;
    share_autotest_init(channel, {awb_default_property_get, awb_default_property_set, kAutotestModuleAwb, 4});
    return channel;
}

/// Echoes a command, or fails with its last value when that is above 8.
int echo(void* context, const share_autotest_record_t& command)
{
    if (command.value[2] > 8)
        return command.value[2];
    const auto& channel = *static_cast<share_autotest_t*>(context);
    const char* const names[] = {"zero", "one"};
    share_autotest_clear_input(channel);
    return share_autotest_write_result(channel, command, names);
}

TEST(Autotest, IsEnabledByTheSingleInteger1)
{
    EXPECT_TRUE(open_channel("1").enabled);
    for (const char* text : {"", "0", "1 1", "on"})
        EXPECT_EQ(share_autotest_poll(open_channel(text)), SHARE_INVALID_PARAM) << text;
}

TEST(Autotest, AnswersEachCommand)
{
    const struct {
        const char* command;
        int status;
        const char* reply;
        const char* left = "";
    } cases[] = {
        {"3 1 2", 0, "DBParamReload one 2 "},
        {"3 -70 2", 0, "DBParamReload -70 2 "},
        {"3 1 9", 9, "[ERROR] Fail 9 "},
        {"3 1", 1, "[ERROR] Fail 1 "},
        {"12", 2, "[ERROR] InvalidParam 2 "},
        {"-1", 2, "[ERROR] InvalidParam 2 "},
        {"7", 0, "", "7"}, // for another module's handler
        {"", 0, ""},
    };
    share_autotest_t channel = open_channel("1");
    share_autotest_register(channel, kAutotestDbParamReload, echo, &channel);
    for (const auto& [command, status, reply, left] : cases) {
        const test::ScopedProperty input("vendor.debug.awb.input.4", command);
        const test::ScopedProperty output("vendor.debug.awb.output.4", "");
        EXPECT_EQ(share_autotest_poll(channel), status) << command;
        EXPECT_EQ(property("vendor.debug.awb.output.4"), reply) << command;
        EXPECT_EQ(property("vendor.debug.awb.input.4"), left) << command;
    }
}

TEST(Autotest, CutsAReplyToAPropertysLength)
{
    share_autotest_record_t reply{.count = 10};
    reply.value.fill(INT32_MIN);
    PropertyText text;
    EXPECT_EQ(share_autotest_format(reply, text, true), SHARE_SUCCESS);
    EXPECT_EQ(std::string(text.data()).size(), 91u);
}

TEST(Scrambler, UnscramblingUndoesScrambling)
{
    for (const uint32_t count : {1u, 2u, 51u, 52u}) {
        std::vector<uint32_t> plain(count);
        std::iota(plain.begin(), plain.end(), 0x40506001u);
        std::vector<uint32_t> words(count);
        uint32_t key = NVRAM_KEY_PLAIN;
        ASSERT_EQ(share_scramble_words(&key, plain.data(), count, words.data()), 0u);
        EXPECT_NE(words, plain);
        ASSERT_EQ(share_unscramble_words(&key, words.data(), count, words.data()), 0u);
        EXPECT_EQ(words, plain);
        EXPECT_EQ(key, NVRAM_KEY_PLAIN);
        EXPECT_EQ(share_unscramble_words(&key, words.data(), count, words.data()), kScrambleRefused);
    }
}

TEST(Scrambler, ReadsStoredBlocks)
{
    // Key 23 starts at the first byte order, which swaps the two low bytes. The second swaps the middle ones.
    uint32_t key = 23;
    const uint32_t stored[] = {0x11223344, 0x55667788, 0xAABBCCDD};
    uint32_t plain[3];
    share_unscramble_words(&key, stored, 3, plain);
    EXPECT_THAT(plain, testing::ElementsAre(0x55776688u, 0x11332244u, 0xAABBDDCCu));
}

TEST(Process, OutputIsAppendedAsFarAsItFits)
{
    char text[12] = "a";
    EXPECT_EQ(share_popen_read("echo bc; echo much too long; echo d", text, sizeof text), 4u);
    EXPECT_STREQ(text, "abc\n");
    EXPECT_EQ(share_popen_read("exit 1", text, sizeof text), 0u);
}

TEST(Paths, TheInstallRootComesFromTheEnvironment)
{
    const test::ScopedEnv root("QVR_INSTALL_SLASH", "/opt/camera");
    EXPECT_STREQ(share_get_install_dir(), "/opt/camera");
    EXPECT_STREQ(share_get_lib_dir(), "/opt/camera/bin/arm64");
}

TEST(Timing, MeasuresASleep)
{
    const test::TempDir folder;
    share_log_set_file((folder.path() / "log").c_str());
    share_stopwatch_t watch;
    share_profile_mark("nap", true);
    share_stopwatch_start(watch);
    share_sleep_ms(2);
    share_stopwatch_stop(watch, "nap");
    EXPECT_GE(share_profile_mark("", true), 2.0);
    share_log_set_file(nullptr);

    EXPECT_GE(share_ns_to_ms(watch.average), 2.0f);
    EXPECT_THAT(test::read_file(folder.path() / "log"),
                testing::MatchesRegex("\\[GroundKit\\] [0-9]+\tnap\t:\t.*ms\n"));
}

} // namespace
} // namespace awb
