// The commands of the auto-test channel and their text form: up to ten integers, of which the first is the command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/groundkit/status.h"
#include "runtime/properties.h"

namespace awb {

inline constexpr size_t kAutotestMaxValues = 10;

enum AutotestCommand : int32_t {
    kAutotestDbParamReload = 3,
    kAutotestDbIdAssign = 4,
    kAutotestAwbParams = 5,
    kAutotestCommandCount = 10,
};

/// A command or a reply.
struct share_autotest_record_t {
    int32_t count = 0;
    std::array<int32_t, kAutotestMaxValues> value{}; ///< the command id, then its arguments
};

/// How many values a record may have, the command id included.
struct ValueCount {
    int32_t min;
    int32_t max;

    bool allows(int32_t count) const { return count >= min && count <= max; }
};

struct share_autotest_cmd_t {
    uint32_t id;
    const char* name;
    ValueCount input;
    ValueCount output;
};

using NameTable = std::span<const char* const>;

constexpr bool is_autotest_command(int32_t id)
{
    return id >= 0 && id < kAutotestCommandCount;
}

/// The row of a command; that of "NotSet" for an unknown id.
share_autotest_cmd_t share_autotest_get_cmd(int32_t id);

/// The names of the commands by id.
NameTable autotest_command_names();

/// Reads the leading integers of `text`. Unless `no_check`, fails when their count does not suit the command.
share_status_t share_autotest_parse(const char* text, share_autotest_record_t& record, bool no_check);

/// Writes each value and a space, cut to a property's length. The first value is written by its name in `first_names`
/// and then the second by its name in `second_names`, where the table has one. Unless `no_check`, fails when the count
/// does not suit the command's reply.
share_status_t share_autotest_format(const share_autotest_record_t& record, PropertyText& text, bool no_check,
                                     NameTable first_names = {}, NameTable second_names = {});

} // namespace awb
