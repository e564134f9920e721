// Each allocation that a host tool makes while it reads a whole file fails once.
#include <fstream>
#include <string>
#include <unistd.h>

#include <gmock/gmock.h>

#include "hosttools/files.h"
#include "memory/failing_heap.h"
#include "support/environment.h"
#include "support/fed_pipe.h"

namespace awb::test {
namespace {

struct NamedFile {
    std::string name;
    std::string path() const { return name; }
};

/// Refuses the first, the second, ... allocation of a read from a fresh `make_source()` until one read is given all
/// that it asks for. Each refused read answers 1 and leaves `earlier` as it was; the last one answers 0 with `whole`.
/// Answers how many reads were refused.
template <typename Output, typename MakeSource, typename Read>
int64_t refuse_each(MakeSource make_source, Read read, const Output& earlier, const Output& whole)
{
    for (int64_t granted = 0;; ++granted) {
        const int64_t blocks = live_blocks();
        bool struck = false;
        {
            const auto source = make_source();
            const std::string path = source.path();
            Output output = earlier;
            AllocationFailure failure(granted);
            const int answer = failure.run([&] { return read(path, output); });
            struck = failure.has_struck();
            EXPECT_EQ(answer, struck ? 1 : 0) << "after " << granted << " allocations";
            EXPECT_EQ(output, struck ? earlier : whole) << "after " << granted << " allocations";
        }
        EXPECT_EQ(live_blocks(), blocks) << "left after " << granted << " allocations";
        if (!struck || testing::Test::HasFailure())
            return granted;
    }
}

/// Bytes of every value, zeros among them, in a length that no piece of a read divides.
std::string some_bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

class HostFilesOutOfMemory : public testing::Test {
protected:
    std::string path(const char* name) const { return folder_.path() / name; }

    void write(const char* name, const std::string& content) const { std::ofstream(path(name)) << content; }

    TempDir folder_;
};

TEST_F(HostFilesOutOfMemory, BinaryReadIsRefusedWithTheDataKept)
{
    const std::string earlier = "earlier content";
    const std::string sized = some_bytes(100'001);
    write("bytes", sized);
    EXPECT_GE(refuse_each([&] { return NamedFile{path("bytes")}; }, share::readBinary, earlier, sized), 1);

    // Read by pieces, its buffer grows more than once.
    const std::string streamed = some_bytes(500'001);
    EXPECT_GE(refuse_each([&] { return FedPipe(streamed); }, share::readBinary, earlier, streamed), 3);
}

/// An endless device fills memory before it reaches the size limit; the read then fails and the data stay.
TEST(HostFilesOutOfMemoryOnADevice, EndlessReadIsRefused)
{
    for (int64_t granted = 0; granted < 6; ++granted) {
        std::string data = "earlier";
        AllocationFailure failure(granted);
        EXPECT_EQ(failure.run([&] { return share::readBinary("/dev/zero", data); }), 1) << granted;
        EXPECT_TRUE(failure.has_struck()) << granted;
        EXPECT_EQ(data, "earlier") << granted;
    }
}

TEST_F(HostFilesOutOfMemory, TableReadIsRefusedWithTheTableKept)
{
    // Cells too long to be kept inside their strings, in rows that each end with a comma.
    std::string text;
    share::Table whole;
    for (int row = 0; row < 24; ++row) {
        const std::string first = "row " + std::to_string(row) + " has a first cell too long to fit inside";
        const std::string second = "and a second cell that takes memory too";
        text += first + "," + second + ",\n";
        whole.push_back({first, second, ""});
    }
    write("table", text);
    const share::Table earlier{{"earlier", "cells"}, {}};
    EXPECT_GE(refuse_each([&] { return NamedFile{path("table")}; }, share::readCsv, earlier, whole), 24 * 2);
}

} // namespace
} // namespace awb::test
