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

} // namespace awb::test
