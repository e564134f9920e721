// What the parameter databases log. They write to standard output, not to an instance's printers.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace awb::test {

/// Runs `action` and gives what it wrote to standard output.
template <class Action>
std::string console_output(Action action)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr(); // the system log repeats each line there
    action();
    testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
}

/// What an action wrote to standard output and to the system log, which is standard error here.
struct ConsoleText {
    std::string output;
    std::string system_log;
};

template <class Action>
ConsoleText console_text(Action action)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    action();
    ConsoleText text;
    text.system_log = testing::internal::GetCapturedStderr();
    text.output = testing::internal::GetCapturedStdout();
    return text;
}

} // namespace awb::test
