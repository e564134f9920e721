// The library's end of the auto-test channel. A test tool writes a command into the property
// vendor.debug.<module>.input.<instance> and reads the reply from vendor.debug.<module>.output.<instance>.
//
// A channel that is disabled or lacks a hook touches no property and answers SHARE_INVALID_PARAM.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "chroma_eq/types.h"
#include "runtime/groundkit/autotest_record.h"

namespace awb {

inline constexpr std::array share_autotest_module_names{"af", "cmd", "awb", "ae", "tone", "isp", "pd"};
inline constexpr uint32_t kAutotestModuleAwb = 2;

struct share_autotest_config_t {
    awb_property_get_fn property_get = nullptr;
    awb_property_set_fn property_set = nullptr;
    uint32_t module = 0; ///< index into share_autotest_module_names
    uint32_t instance = 0;
};

/// A handler that answers 0 has cleared the input and replied. For any other status the channel does both.
using AutotestHandler = int (*)(void* context, const share_autotest_record_t& command);

struct share_autotest_t {
    struct Slot {
        AutotestHandler handler = nullptr;
        void* context = nullptr;
    };

    bool enabled = false;
    share_autotest_config_t config;
    std::array<Slot, kAutotestCommandCount> slots{};
};

using AutotestPropertyName = std::array<char, 32>;

share_status_t share_autotest_create(std::unique_ptr<share_autotest_t>& channel);
share_status_t share_autotest_destroy(std::unique_ptr<share_autotest_t>& channel);

/// Takes the configuration and enables the channel when its "enable" property is the one integer 1.
share_status_t share_autotest_init(share_autotest_t& channel, const share_autotest_config_t& config);

/// Fails, and changes nothing, for an unknown module.
share_status_t share_autotest_set_module(share_autotest_t& channel, uint32_t module);

share_status_t share_autotest_register(share_autotest_t& channel, int32_t id, AutotestHandler handler, void* context);

/// Serves the waiting command, if there is one and it has a handler. Returns 0 or the status that was replied.
int share_autotest_poll(const share_autotest_t& channel);

AutotestPropertyName share_autotest_prop_name(const share_autotest_t& channel, const char* prefix, const char* key);
share_status_t share_autotest_get_prop(const share_autotest_t& channel, const char* name, PropertyText& value);
share_status_t share_autotest_set_prop(const share_autotest_t& channel, const char* name, const char* value);

/// Fails when no command waits or its count of values is wrong.
share_status_t share_autotest_read_input(const share_autotest_t& channel, share_autotest_record_t& command);

/// Acknowledges the command.
share_status_t share_autotest_clear_input(const share_autotest_t& channel);

/// Replies with the command's name, the name of the second value if `names` has it, and the other values.
share_status_t share_autotest_write_result(const share_autotest_t& channel, const share_autotest_record_t& reply,
                                           NameTable names = {});

/// Replies with an error.
share_status_t share_autotest_write_status(const share_autotest_t& channel, int status);

/// The name of the status that any channel wrote last.
const char* share_autotest_last_status();

} // namespace awb
