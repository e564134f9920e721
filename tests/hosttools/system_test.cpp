/*
 * Tests the host tools against the real system: files on disk, pipes and devices, shell commands,
 * and a semaphore used from several threads. The fixture gives a test a temporary folder, and
 * tests of external programs put shell scripts there and point PATH at it, so that the stubs run
 * in place of ping and adb. The semaphore tests run calls that may block on threads of their own
 * and watch them with a time limit. What such a thread uses is held by shared pointers, because it
 * may outlive the test.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

#include "hosttools/commands.h"
#include "hosttools/files.h"
#include "hosttools/semaphore.h"
#include "support/environment.h"
#include "support/fed_pipe.h"

namespace share {
namespace {

namespace fs = std::filesystem;
using awb::test::FedPipe;

class InFolder : public testing::Test {
protected:
    std::string path(const char* name) const { return folder_.path() / name; }

    void write_script(const char* name, const std::string& commands) const
    {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(path(name)) << "#!/bin/sh\n" << commands << '\n';
        fs::permissions(path(name), fs::perms::owner_all);
    }

    awb::test::TempDir folder_;
};

TEST_F(InFolder, FilesReadBackAsWritten)
{
    // The empty cells, the empty row and the empty last cell are the cases that a round trip could
    // lose. The file has no newline at its end, and reading replaces the stale row.
    const Table written{{"a", "", "b"}, {}, {"c", ""}};
    Table table{{"stale"}};
    ASSERT_EQ(writeCsv(path("table"), written), 0);
    EXPECT_EQ(awb::test::read_file(path("table")), "a,,b\n\nc,");
    ASSERT_EQ(readCsv(path("table"), table), 0);
    EXPECT_EQ(table, written);

    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end.
    const std::string bytes("\0x\0\n", 4);
    std::string data = "longer than that";
    ASSERT_EQ(writeBinary(path("bytes"), bytes), 0);
    // Writing nothing is refused, and the read below shows that the former content is still there.
    EXPECT_EQ(writeBinary(path("bytes"), ""), 1);
    ASSERT_EQ(readBinary(path("bytes"), data), 0);
    EXPECT_EQ(data, bytes);

    EXPECT_THAT(listDirectory(path("")), testing::UnorderedElementsAre("table", "bytes"));
    EXPECT_TRUE(listDirectory(path("missing")).empty());
}

TEST_F(InFolder, EveryFailureIsReported)
{
    // The device /dev/full takes no data. Since a small write may sit in a buffer first, the
    // failure can appear as late as the flush or the close.
    EXPECT_EQ(writeBinary("/dev/full", "x"), 1);
    EXPECT_EQ(writeCsv("/dev/full", {{"x"}}), 1);

    std::ofstream{path("huge")}.close();
    // 2^31 bytes is one more than a signed 32-bit size can hold. Resizing sets the length without
    // writing the content.
    fs::resize_file(path("huge"), uint64_t{1} << 31);
    std::string data = "kept";
    Table table{{"kept"}};
    // The empty name and "." both lead to the folder itself, which can be opened but not read as a
    // file. After a failure the caller's data must be unchanged.
    for (const char* name : {"", "missing", "huge", "."}) {
        EXPECT_EQ(readBinary(path(name), data), 1) << name;
        EXPECT_EQ(readCsv(path(name), table), 1) << name;
    }
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(table, Table{{"kept"}});
}

/// Files whose content is not what their size says: a pipe, a device, a file of the system that reports no size
/// and one that reports a page.
TEST(Files, AreReadToTheirEndWhateverSizeTheyReport)
{
    const std::string csv = "a,b\nc\n";
    // A pipe gives its content once, so the two readers need one each.
    const FedPipe bytes_pipe(csv), table_pipe(csv);
    std::string data;
    EXPECT_EQ(readBinary(bytes_pipe.path(), data), 0);
    EXPECT_EQ(data, csv);
    Table table;
    EXPECT_EQ(readCsv(table_pipe.path(), table), 0);
    EXPECT_EQ(table, (Table{{"a", "b"}, {"c"}}));

    std::vector<std::string> files{"/dev/null", "/proc/version"};
    if (fs::exists("/sys/devices/system/cpu/online"))
        files.emplace_back("/sys/devices/system/cpu/online");
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string content = awb::test::read_file(name);
        data = "stale";
        table = {{"stale"}};
        EXPECT_EQ(readBinary(name, data), 0);
        EXPECT_EQ(data, content);
        EXPECT_EQ(readCsv(name, table), 0);
        // Each newline ends a row here, so /dev/null must give an empty table in place of the
        // stale one.
        EXPECT_EQ(table.size(), static_cast<size_t>(std::ranges::count(content, '\n')));
    }
    // The comparisons above would also hold if both readers returned nothing; this makes sure that
    // there was content.
    EXPECT_THAT(awb::test::read_file("/proc/version"), testing::StartsWith("Linux version"));
}

TEST(FileNames, ExtensionsAndRawNumbers)
{
    EXPECT_EQ(replaceExtension("a.tar.gz", ".csv"), "a.tar.csv");
    EXPECT_EQ(replaceExtension("README", ".txt"), "README.txt");

    // The 7s show what the parser wrote. It leaves four numbers of the six, reads a width that is
    // no number as 0, keeps the numbers found before a missing one, and takes the extension in
    // lower case alone.
    const struct {
        const char* name;
        int result;
        std::vector<int32_t> numbers;
    } cases[] = {
        {"scene__4000x3000_10_2.raw", 0, {4000, 3000, 10, 2}},
        {"scene__bx3000_10_2__left.raw", 0, {0, 3000, 10, 2}},
        {"scene__4000x3000_10.raw", 1, {4000, 3000, 7, 7}},
        {"scene__4000x3000_10_2.RAW", 1, {7, 7, 7, 7}},
    };
    for (const auto& [name, result, expected] : cases) {
        std::vector<int32_t> numbers(6, 7);
        EXPECT_EQ(parseRawFileName(name, numbers), result) << name;
        EXPECT_EQ(numbers, expected) << name;
    }
}

TEST(Commands, GiveTheirWholeOutputAndStatus)
{
    int status = 0;
    EXPECT_EQ(runCommand("printf %0200d 0; exit 3", &status), std::string(200, '0'));
    // The status is the one that wait reports, so the exit code has to be taken out of it.
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(InFolder, AHostReachesPingAsOneArgument)
{
    const awb::test::ScopedEnv only_stubs("PATH", path(""));
    // The folder has no ping yet, and a program that cannot be started counts as an unreachable
    // host.
    EXPECT_FALSE(isHostReachable("camera"));
    // The stub writes its arguments in brackets, so the file shows where one ends and the next
    // begins. The shell's own printf and echo do the work, as PATH leads to no other programs.
    write_script("ping", R"(printf '[%s]' "$@" > )" + path("arguments") + "; echo ttl=64");
    EXPECT_TRUE(isHostReachable("-f; x"));
    // The host stays whole despite the semicolon and the space, and "--" keeps its leading dash
    // from being read as an option.
    EXPECT_EQ(awb::test::read_file(path("arguments")), "[-c][1][-W][1][--][-f; x]");

    fs::remove(path("arguments"));
    // The file was removed above, so its absence proves that the name was refused before ping ran.
    EXPECT_FALSE(isHostReachable(std::string("camera\0x", 8)));
    EXPECT_FALSE(fs::exists(path("arguments"))) << "ping saw only the text before the zero byte";
}

TEST_F(InFolder, AdbListsOnlyUsableDevices)
{
    const awb::test::ScopedEnv only_stubs("PATH", path(""));
    // The expression "(\S+)\s+(device|offline)\n" over the whole output, lines or no lines.
    const std::pair<std::string, Strings> outputs[] = {
        {"List of devices attached\nA1\tdevice\nB2\tunauthorized\nC3\toffline\n\n", {"A1", "C3"}},
        {"A1\tdevice\nB2\tdevice", {"A1"}},
        {"A1 devices\nB2 device \nC3 device\r\nD4\n\n  device\n", {"D4"}},
        {"device device\n", {"device"}},
    };
    // Long runs once overflowed the stack; each case then stands behind a long line that matches nothing.
    const std::string long_line = std::string(30'000, 'x') + '\n' + std::string(30'000, ' ') + '\n';
    for (const std::string& prefix : {std::string(), long_line}) {
        for (const auto& [output, serials] : outputs) {
            std::ofstream(path("output")) << prefix << output;
            // The path of cat is written out because PATH leads to the stubs alone.
            write_script("adb", "exec /bin/cat " + path("output"));
            EXPECT_EQ(listAdbDevices(), serials) << output;
        }
    }
    const std::string serial(30'000, 'S');
    std::ofstream(path("output")) << serial << std::string(30'000, '\t') << "device\n";
    // Comparing inside EXPECT_TRUE keeps a failure from printing 30,000 characters.
    EXPECT_TRUE(listAdbDevices() == Strings{serial});
}

/// Work on a thread of its own. A thread that never returns is left behind with what it shares, so that a semaphore
/// that blocks for good fails its test in a second instead of holding it up.
class Background {
public:
    explicit Background(std::function<void()> work)
    {
        // The thread shares the promise, so it can still report its end after this object is gone.
        auto finished = std::make_shared<std::promise<void>>();
        done_ = finished->get_future();
        thread_ = std::thread([work = std::move(work), finished] {
            work();
            finished->set_value();
        });
    }
    ~Background()
    {
        // Joining returns at once when the work is done. Otherwise it could block for good, and
        // destroying a thread that is neither joined nor detached would end the program.
        if (done_within(std::chrono::milliseconds(0)))
            thread_.join();
        else
            thread_.detach();
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool done_within(std::chrono::milliseconds time) const { return done_.wait_for(time) == std::future_status::ready; }

private:
    std::future<void> done_;
    std::thread thread_;
};

constexpr std::chrono::milliseconds kWhile{100};
constexpr std::chrono::milliseconds kSecond{1000};

std::shared_ptr<BinarySemaphore> shared_semaphore()
{
    // The unique pointer turns into a shared one on return, so a thread left behind keeps the
    // semaphore alive.
    std::unique_ptr<BinarySemaphore> handle;
    semCreate(handle);
    return handle;
}

TEST(Semaphore, AWaitBlocksUntilAPost)
{
    const std::shared_ptr<BinarySemaphore> semaphore = shared_semaphore();
    const Background wait([semaphore] { semWait(*semaphore); });
    EXPECT_FALSE(wait.done_within(kWhile));
    // The post also gets a thread, since a post can block too.
    const Background post([semaphore] { semPost(*semaphore); });
    EXPECT_TRUE(post.done_within(kSecond));
    EXPECT_TRUE(wait.done_within(kSecond));

    std::unique_ptr<BinarySemaphore> handle;
    semCreate(handle);
    semDestroy(handle);
    EXPECT_EQ(handle, nullptr);
}

TEST(Semaphore, PostsNeverRunAheadOfWaits)
{
    constexpr int kRounds = 1000;
    std::unique_ptr<BinarySemaphore> handle;
    semCreate(handle);
    // A new semaphore takes this first post without blocking, so it can be made on the test's own
    // thread.
    semPost(*handle);
    semCreate(handle); // keeps the one that holds the first post
    const std::shared_ptr<BinarySemaphore> semaphore = std::move(handle);

    // The count starts at 1 for the post made above. The poster adds 999, which makes 1000 posts
    // for 1000 waits; if the second semCreate had dropped the first post, the last wait would
    // never return.
    const auto posts = std::make_shared<std::atomic<int>>(1);
    const auto ahead = std::make_shared<std::atomic<int>>(0);
    const Background poster([=] {
        for (; *posts < kRounds; ++*posts)
            semPost(*semaphore);
    });
    const Background waiter([=] {
        for (int waits = 0; waits < kRounds; ++waits) {
            // With this many waits done, at most one more post can have returned, as the semaphore
            // holds one. The count rises after semPost returns, so it may lag but never run ahead.
            if (*posts > waits + 1)
                ++*ahead;
            semWait(*semaphore);
        }
    });
    EXPECT_TRUE(waiter.done_within(kSecond));
    EXPECT_TRUE(poster.done_within(kSecond));
    EXPECT_EQ(*ahead, 0);
}

} // namespace
} // namespace share
