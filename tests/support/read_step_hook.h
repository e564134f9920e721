// A hook at the store's read steps that a test holds for as long as it needs it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/store/read_steps.h"

namespace awb::test {

/// Calls `hook` at each step of the store's reads while it lives.
struct StepHook {
    explicit StepHook(std::function<void(tunevault::ReadStep, const std::string&)> hook)
    {
        tunevault::setReadStepHook(std::move(hook));
    }
    ~StepHook() { tunevault::setReadStepHook({}); }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;
};

} // namespace awb::test
