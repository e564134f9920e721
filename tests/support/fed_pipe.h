// A pipe to read a file's content from: it reports no size, so a reader grows its buffer as it goes.
#pragma once

#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include <gtest/gtest.h>

namespace awb::test {

/// A pipe that holds `content` and whose writer has gone, so that reading it ends.
class FedPipe {
public:
    explicit FedPipe(std::string_view content)
    {
        // The pipe must hold all of it at once, as nobody reads while it is written.
        constexpr std::size_t kUsualPipeSize = 65536;
        const bool fed = pipe(ends_) == 0 &&
                         (content.size() <= kUsualPipeSize ||
                          fcntl(ends_[1], F_SETPIPE_SZ, static_cast<int>(content.size())) >= 0) &&
                         write(ends_[1], content.data(), content.size()) == std::ssize(content);
        if (!fed)
            ADD_FAILURE() << "no pipe for " << content.size() << " bytes";
        close(ends_[1]);
    }
    ~FedPipe() { close(ends_[0]); }
    FedPipe(const FedPipe&) = delete;
    FedPipe& operator=(const FedPipe&) = delete;

    std::string path() const { return "/dev/fd/" + std::to_string(ends_[0]); }

private:
    int ends_[2] = {-1, -1};
};

} // namespace awb::test
