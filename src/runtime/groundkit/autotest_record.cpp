#include "runtime/groundkit/autotest_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace awb {
namespace {

// The channel is shared with the camera's other algorithms, so most of these are not ours.
constexpr std::array<share_autotest_cmd_t, kAutotestCommandCount> kCommands{{
    {0, "NotSet", {1, 1}, {1, 1}},
    {1, "AFSearchParamsReset", {1, 1}, {2, 2}},
    {2, "AFSearchParams", {2, 3}, {3, 3}},
    {3, "DBParamReload", {3, 3}, {3, 3}},
    {4, "DBIDAssign", {1, 9}, {2, 9}},
    {5, "AWBParams", {3, 4}, {3, 3}},
    {6, "AFDacAccess", {1, 2}, {2, 2}},
    {7, "InfoGet", {1, 1}, {2, 9}},
    {8, "PropReset", {1, 1}, {2, 2}},
    {9, "AFAccesses", {2, 9}, {2, 9}},
}};

constexpr auto kCommandNames = [] {
    std::array<const char*, kAutotestCommandCount> names{};
    std::transform(kCommands.begin(), kCommands.end(), names.begin(), [](const auto& command) { return command.name; });
    return names;
}();

void append_value(PropertyText& text, int32_t value, NameTable names)
{
    const size_t used = std::strlen(text.data());
    if (value >= 0 && value < std::ssize(names))
        std::snprintf(&text[used], text.size() - used, "%s ", names[value]);
    else
        std::snprintf(&text[used], text.size() - used, "%d ", value);
}

} // namespace

share_autotest_cmd_t share_autotest_get_cmd(int32_t id)
{
    return kCommands[is_autotest_command(id) ? id : 0];
}

NameTable autotest_command_names()
{
    return kCommandNames;
}

share_status_t share_autotest_parse(const char* text, share_autotest_record_t& record, bool no_check)
{
    if (!text)
        return SHARE_INVALID_PARAM;
    record = {};
    for (int32_t& value : record.value) {
        char* end = nullptr;
        value = static_cast<int32_t>(std::strtoll(text, &end, 10));
        if (end == text)
            break;
        text = end;
        ++record.count;
    }
    return no_check || share_autotest_get_cmd(record.value[0]).input.allows(record.count) ? SHARE_SUCCESS : SHARE_FAIL;
}

share_status_t share_autotest_format(const share_autotest_record_t& record, PropertyText& text, bool no_check,
                                     NameTable first_names, NameTable second_names)
{
    if (record.count < 0 || record.count > std::ssize(record.value))
        return SHARE_INVALID_PARAM;
    if (first_names.empty())
        second_names = {};
    text = {};
    for (int32_t i = 0; i < record.count; ++i)
        append_value(text, record.value[i], i == 0 ? first_names : i == 1 ? second_names : NameTable());
    return no_check || share_autotest_get_cmd(record.value[0]).output.allows(record.count) ? SHARE_SUCCESS : SHARE_FAIL;
}

} // namespace awb
