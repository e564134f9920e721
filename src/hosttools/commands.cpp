#include "hosttools/commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <string_view>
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

/// A device that adb can reach: its serial number, white space, and its state. The expression reads \n itself.
constexpr const char* kDeviceLine = R"((\S+)\s+(device|offline)\n)";
constexpr std::string_view kReachableStates[] = {"device\n", "offline\n"};
/// The expression library matches each character of a repetition in a call of its own, so a long run of white space
/// or of other characters in a tool's output would exhaust the stack.
constexpr size_t kLongestRunForExpression = 128;
/// What the expression takes for white space.
constexpr std::string_view kSpace = " \t\n\v\f\r";

size_t longest_run(std::string_view text)
{
    size_t longest = 0;
    while (!text.empty()) {
        const size_t run = std::min(kSpace.find(text.front()) == text.npos ? text.find_first_of(kSpace)
                                                                           : text.find_first_not_of(kSpace),
                                    text.size());
        longest = std::max(longest, run);
        text.remove_prefix(run);
    }
    return longest;
}

Strings serials_by_expression(const std::string& output)
{
    const std::regex device_line(kDeviceLine);
    Strings serials;
    for (std::sregex_iterator match(output.begin(), output.end(), device_line), end; match != end; ++match)
        serials.push_back(match->str(1));
    return serials;
}

/// Finds what `kDeviceLine` finds, without recursion. Neither repetition can give a character back to what follows
/// it, so a match is a whole run of other characters, the whole run of white space behind it, and a state.
Strings serials_by_scan(std::string_view output)
{
    Strings serials;
    for (size_t serial = output.find_first_not_of(kSpace); serial < output.size();) {
        const size_t space = std::min(output.find_first_of(kSpace, serial), output.size());
        const size_t state = std::min(output.find_first_not_of(kSpace, space), output.size());
        const std::string_view rest = output.substr(state);
        const auto reachable =
            std::ranges::find_if(kReachableStates, [&](auto word) { return rest.starts_with(word); });
        if (space < output.size() && reachable != std::end(kReachableStates)) {
            serials.emplace_back(output.substr(serial, space - serial));
            serial = std::min(output.find_first_not_of(kSpace, state + reachable->size()), output.size());
        } else {
            serial = state;
        }
    }
    return serials;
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
    // A program's arguments end at a zero byte, so ping would be asked about another host.
    if (host.find('\0') != host.npos)
        return false;
    return run_without_shell({"ping", "-c", "1", "-W", "1", "--", host}).find("ttl=") != std::string::npos;
}

Strings listAdbDevices()
{
    const std::string output = runCommand("adb devices");
    return longest_run(output) <= kLongestRunForExpression ? serials_by_expression(output) : serials_by_scan(output);
}

} // namespace share
