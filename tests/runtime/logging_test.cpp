#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

#include "runtime/locks.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"
#include "support/environment.h"
#include "support/log_capture.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Log, EvaluatesNoArgumentWhileOff)
{
    const test::LogCapture capture;
    int evaluated = 0;
    AWB_LOG(capture.logger(0), "%d", ++evaluated);
    AWB_LOG(capture.logger(1), "%d", ++evaluated);
    EXPECT_THAT(capture.lines(), ElementsAre("1"));
}

TEST(Log, DefaultPrintersWriteTaggedLines)
{
    testing::internal::CaptureStderr();
    awb_default_print(0, "hidden");
    awb_default_print(1, "shown %d\n", 1);
    awb_default_print_err("always");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/awb_algo_log: shown 1\nD/awb_algo_log: always\n");
}

TEST(Locks, AnUnknownSensorRunsUnlocked)
{
    EXPECT_TRUE(lock_instance(19, AWB_MUTEX_AIMA).owns_lock());
    EXPECT_FALSE(lock_instance(20, AWB_MUTEX_MAIN).owns_lock());
}

class LogBuffer : public testing::Test {
protected:
    static constexpr uint32_t kSensor = 3;

    void SetUp() override
    {
        ASSERT_EQ(awb_log_buffer_create(kSensor), 0);
        awb_log_buffer_set_funcs(kSensor, test::LogCapture::print);
    }
    void TearDown() override
    {
        EXPECT_EQ(awb_log_buffer_destroy(kSensor), 0);
        EXPECT_EQ(awb_log_buffer_destroy(kSensor), -1);
    }

    test::LogCapture capture_;
};

TEST_F(LogBuffer, ReportsAnOverflowAndPrintsWhatItHeld)
{
    awb_log_buffer_printf(kSensor, "%s", std::string(2100, 'x').c_str());
    awb_log_buffer_flush(kSensor);
    awb_log_buffer_flush(kSensor);
    EXPECT_THAT(capture_.lines(), ElementsAre("too many log, may lost information 2100 > 2047", std::string(900, 'x'),
                                              std::string(900, 'x'), std::string(247, 'x')));
}

TEST_F(LogBuffer, KeepsTheTextOfTwoThreadsWhole)
{
    const auto append = [](const char* text) {
        for (int i = 0; i < 500; ++i)
            awb_log_buffer_printf(kSensor, "%s", text);
    };
    std::thread other(append, "<aaaaa>");
    append("<bbbbb>");
    other.join();
    awb_log_buffer_flush(kSensor);

    std::string text = capture_.text();
    std::erase(text, '\n');
    ASSERT_EQ(text.size(), 7000u);
    for (size_t i = 0; i < text.size(); i += 7)
        ASSERT_THAT(text.substr(i, 7), testing::AnyOf("<aaaaa>", "<bbbbb>"));
}

TEST(Trace, WritesSectionsWhileTheMarkerIsOpen)
{
    const test::DebugRoot root;
    const auto marker = root.path() / "sys/kernel/debug/tracing/trace_marker";
    std::filesystem::create_directories(marker.parent_path());
    std::ofstream{marker}.close();

    utilTraceInit(nullptr);
    utilTraceBegin(1, "frame");
    utilTraceInit(nullptr); // A second descriptor would write from the start again.
    utilTraceBegin(0, "off");
    utilTraceEnd(1);
    EXPECT_EQ(utilTraceAsyncBegin(std::string(300, 'n').c_str(), 5), 255);
    utilTraceTerminate(nullptr);
    utilTraceEnd(1); // The first opening has not ended.
    utilTraceTerminate(nullptr);
    utilTraceBegin(1, "closed");

    const std::string pid = std::to_string(getpid());
    EXPECT_THAT(test::read_file(marker), testing::MatchesRegex("B\\|" + pid + "\\|frameES\\|" + pid + "\\|n+E"));
}

/// A marker in `root`, empty.
std::filesystem::path make_marker(const test::DebugRoot& root)
{
    auto marker = root.path() / "sys/kernel/tracing/trace_marker";
    std::filesystem::create_directories(marker.parent_path());
    std::ofstream{marker}.close();
    return marker;
}

// Cameras trace their frames on threads of their own while another camera comes and goes, and the process opens files
// meanwhile. Those files take the numbers that a closed marker leaves free, and must never receive a record. Each
// record pauses once it has taken the marker, so that closes and openings fall between the two.
TEST(TraceThreads, WriteRecordsOnlyToTheMarkerWhileAnotherCameraComesAndGoes)
{
    const test::DebugRoot root;
    const auto marker = make_marker(root);
    std::vector<std::filesystem::path> others;
    for (int file = 0; file < 16; ++file) {
        others.push_back(root.path() / ("recording_" + std::to_string(file)));
        std::ofstream{others.back()}.close();
    }

    hold_records_with([] { std::this_thread::sleep_for(std::chrono::microseconds(100)); });
    std::atomic<bool> done = false;
    {
        std::vector<std::jthread> tracers;
        for (int thread = 0; thread < 4; ++thread)
            tracers.emplace_back([&] {
                while (!done) {
                    utilTraceBegin(1, "frame");
                    utilTraceEnd(1);
                }
            });
        for (int round = 0; round < 2000; ++round) {
            utilTraceInit(nullptr);
            std::this_thread::yield();
            utilTraceTerminate(nullptr);
            const int other = open(others[round % others.size()].c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            EXPECT_NE(other, -1);
            std::this_thread::yield();
            close(other);
        }
        done = true;
    }
    hold_records_with(nullptr);

    for (const auto& other : others)
        EXPECT_EQ(std::filesystem::file_size(other), 0u) << other;
    EXPECT_GT(std::filesystem::file_size(marker), 0u);
}

/// Holds the first record that has taken the marker, until the test lets it go.
class HeldRecord {
public:
    HeldRecord() { hold_records_with(hold); }
    ~HeldRecord()
    {
        release();
        hold_records_with(nullptr);
    }
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    void wait_until_held()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [] { return held_; });
    }
    void release()
    {
        const std::scoped_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    static void hold()
    {
        std::unique_lock lock(mutex_);
        if (held_)
            return;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [] { return released_; });
    }

    static inline std::mutex mutex_;
    static inline std::condition_variable changed_;
    static inline bool held_ = false;
    static inline bool released_ = false;
};

// A camera's frame has taken the marker for a record when another camera's destroy ends the last opening, and the
// process then opens a file, which takes the lowest number free. Unless the close waits for the record, the record
// goes to that file.
TEST(TraceThreads, ACloseWaitsForARecordThatHasTakenTheMarker)
{
    const test::DebugRoot root;
    const auto marker = make_marker(root);
    const auto recording = root.path() / "recording";
    std::ofstream{recording}.close();
    utilTraceInit(nullptr);

    HeldRecord held;
    std::jthread frame([] { utilTraceBegin(1, "frame"); });
    held.wait_until_held();
    std::future<void> closing = std::async(std::launch::async, [] { utilTraceTerminate(nullptr); });
    // Far longer than a close that does not wait takes.
    const bool closed_beside_the_record = closing.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    const int other = open(recording.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    EXPECT_NE(other, -1);
    held.release();
    frame.join();
    closing.get();
    close(other);

    EXPECT_FALSE(closed_beside_the_record) << "the close returned while a record was being written";
    EXPECT_EQ(std::filesystem::file_size(recording), 0u);
    EXPECT_EQ(test::read_file(marker), "B|" + std::to_string(getpid()) + "|frame");
}

TEST(Trace, ReportsAMissingMarkerOnlyOnRequest)
{
    const test::DebugRoot root;
    const test::LogCapture capture;
    utilTraceInit(test::LogCapture::print_err);
    EXPECT_EQ(capture.text(), "");
    const test::ScopedProperty messages("vendor.algodbg.atrace.enable", "1");
    utilTraceInit(test::LogCapture::print_err);
    EXPECT_THAT(capture.lines(), ElementsAre(HasSubstr("Error opening trace file"), "utilTraceInit fail"));
    utilTraceTerminate(nullptr);
    utilTraceTerminate(nullptr);
}

} // namespace
} // namespace awb
