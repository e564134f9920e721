/*
 * Keeps a single callable in a function-local static, which one function replaces and the other
 * calls.
 */
#include "platform/store/read_steps.h"

namespace tunevault {
namespace {

std::function<void(ReadStep, const std::string&)>& hook()
{
    static std::function<void(ReadStep, const std::string&)> installed;
    return installed;
}

} // namespace

void setReadStepHook(std::function<void(ReadStep, const std::string&)> installed)
{
    hook() = std::move(installed);
}

void reach(ReadStep step, std::string_view path)
{
    // Tested first, since an empty std::function throws when called.
    if (hook())
        hook()(step, std::string(path));
}

} // namespace tunevault
