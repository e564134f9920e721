#include "hosttools/commands.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/debug_files.h"

namespace share {
namespace {

std::string read_text(std::FILE* stream)
{
    std::string text;
    for (std::array<char, 64> piece; std::fgets(piece.data(), piece.size(), stream);)
        text += piece.data();
    return text;
}

/// Starts a program from the PATH with its standard output going to `output`. Returns its process id, or 0.
pid_t spawn(Strings arguments, int output)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : 0;
}

std::string run_without_shell(Strings arguments)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const auto [read_end, write_end] = ends;
    const pid_t child = spawn(std::move(arguments), write_end);
    close(write_end);

    std::string output;
    if (const awb::File stream{fdopen(read_end, "r")})
        output = read_text(stream.get());
    else
        close(read_end);
    while (child != 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        continue;
    return output;
}

} // namespace

std::string runCommand(const std::string& command, int* status)
{
    std::FILE* stream = popen(command.c_str(), "r");
    if (!stream)
        return {};
    std::string output = read_text(stream);
    const int wait_status = pclose(stream);
    if (status)
        *status = wait_status;
    return output;
}

bool isHostReachable(const std::string& host)
{
    return run_without_shell({"ping", "-c", "1", "-W", "1", "--", host}).find("ttl=") != std::string::npos;
}

Strings listAdbDevices()
{
    const std::string output = runCommand("adb devices");
    const std::regex device_line("(\\S+)\\s+(device|offline)\n");
    Strings serials;
    for (std::sregex_iterator match(output.begin(), output.end(), device_line), end; match != end; ++match)
        serials.push_back(match->str(1));
    return serials;
}

} // namespace share
