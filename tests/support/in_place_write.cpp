#include "support/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace awb::test {
namespace {

/// Long before any test ran, and a second later for each write.
timespec time_never_seen()
{
    static time_t seconds = 1'000'000'000;
    return {++seconds, 0};
}

} // namespace

void write_in_place(const std::string& path, std::string_view bytes, off_t offset, bool empty_first)
{
    const timespec times[2] = {time_never_seen(), time_never_seen()};
    // Another process, since closing a descriptor of the file here would drop this process's locks on it.
    const pid_t writer = fork();
    if (writer == 0) {
        const int file = open(path.c_str(), O_WRONLY | (empty_first ? O_TRUNC : 0));
        const bool written = file >= 0 && pwrite(file, bytes.data(), bytes.size(), offset) == std::ssize(bytes) &&
                             futimens(file, times) == 0;
        _exit(written && close(file) == 0 ? 0 : 1);
    }
    int status = -1;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no write onto " << path;
}

} // namespace awb::test
