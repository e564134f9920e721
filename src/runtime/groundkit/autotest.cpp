#include "runtime/groundkit/autotest.h"

#include <cstdio>
#include <new>

#include "runtime/relaxed.h"

namespace awb {
namespace {

constexpr char kPrefix[] = "vendor.debug";

Relaxed<const char*> last_status = "NotSet";

bool is_usable(const share_autotest_t& channel)
{
    return channel.enabled && channel.config.property_get && channel.config.property_set;
}

AutotestPropertyName enable_name(const share_autotest_t& channel)
{
    return share_autotest_prop_name(channel, kPrefix, "enable");
}

AutotestPropertyName input_name(const share_autotest_t& channel)
{
    return share_autotest_prop_name(channel, kPrefix, "input");
}

AutotestPropertyName output_name(const share_autotest_t& channel)
{
    return share_autotest_prop_name(channel, kPrefix, "output");
}

int refuse(const share_autotest_t& channel, int status)
{
    share_autotest_clear_input(channel);
    share_autotest_write_status(channel, status);
    return status;
}

} // namespace

share_status_t share_autotest_create(std::unique_ptr<share_autotest_t>& channel)
{
    channel.reset(new (std::nothrow) share_autotest_t);
    return channel ? SHARE_SUCCESS : SHARE_INSUFFICIENT_MEMORY;
}

share_status_t share_autotest_destroy(std::unique_ptr<share_autotest_t>& channel)
{
    channel.reset();
    return SHARE_SUCCESS;
}

share_status_t share_autotest_init(share_autotest_t& channel, const share_autotest_config_t& config)
{
    channel.enabled = false;
    if (config.module >= share_autotest_module_names.size() || !config.property_get || !config.property_set)
        return SHARE_INVALID_PARAM;
    channel.config = config;

    share_autotest_record_t enable;
    share_autotest_parse(property_text(config.property_get, enable_name(channel).data()).data(), enable, true);
    channel.enabled = enable.count == 1 && enable.value[0] == 1;
    return SHARE_SUCCESS;
}

share_status_t share_autotest_set_module(share_autotest_t& channel, uint32_t module)
{
    if (module >= share_autotest_module_names.size())
        return SHARE_FAIL;
    channel.config.module = module;
    return SHARE_SUCCESS;
}

share_status_t share_autotest_register(share_autotest_t& channel, int32_t id, AutotestHandler handler, void* context)
{
    if (!is_autotest_command(id))
        return SHARE_INVALID_PARAM;
    channel.slots[id] = {handler, context};
    return SHARE_SUCCESS;
}

int share_autotest_poll(const share_autotest_t& channel)
{
    if (!is_usable(channel))
        return SHARE_INVALID_PARAM;
    share_autotest_record_t command;
    const share_status_t read = share_autotest_read_input(channel, command);
    if (command.count == 0)
        return SHARE_SUCCESS;
    if (read != SHARE_SUCCESS)
        return refuse(channel, SHARE_FAIL);
    if (!is_autotest_command(command.value[0]))
        return refuse(channel, SHARE_INVALID_PARAM);

    const auto [handler, context] = channel.slots[command.value[0]];
    const int status = handler ? handler(context, command) : SHARE_SUCCESS;
    return status == SHARE_SUCCESS ? status : refuse(channel, status);
}

AutotestPropertyName share_autotest_prop_name(const share_autotest_t& channel, const char* prefix, const char* key)
{
    AutotestPropertyName name{};
    const int length = std::snprintf(name.data(), name.size(), "%s.%s.%s.%d", prefix,
                                     share_autotest_module_names[channel.config.module], key, channel.config.instance);
    return length < 0 ? AutotestPropertyName{} : name;
}

share_status_t share_autotest_get_prop(const share_autotest_t& channel, const char* name, PropertyText& value)
{
    if (!is_usable(channel) || !name)
        return SHARE_INVALID_PARAM;
    value = property_text(channel.config.property_get, name);
    return SHARE_SUCCESS;
}

share_status_t share_autotest_set_prop(const share_autotest_t& channel, const char* name, const char* value)
{
    if (!is_usable(channel) || !name || !value)
        return SHARE_INVALID_PARAM;
    channel.config.property_set(name, value);
    return SHARE_SUCCESS;
}

share_status_t share_autotest_read_input(const share_autotest_t& channel, share_autotest_record_t& command)
{
    PropertyText text;
    const share_status_t status = share_autotest_get_prop(channel, input_name(channel).data(), text);
    return status != SHARE_SUCCESS ? status : share_autotest_parse(text.data(), command, false);
}

share_status_t share_autotest_clear_input(const share_autotest_t& channel)
{
    return share_autotest_set_prop(channel, input_name(channel).data(), "");
}

share_status_t share_autotest_write_result(const share_autotest_t& channel, const share_autotest_record_t& reply,
                                           NameTable names)
{
    if (!is_usable(channel))
        return SHARE_INVALID_PARAM;
    PropertyText text;
    const share_status_t status = share_autotest_format(reply, text, false, autotest_command_names(), names);
    return status != SHARE_SUCCESS ? status
                                   : share_autotest_set_prop(channel, output_name(channel).data(), text.data());
}

share_status_t share_autotest_write_status(const share_autotest_t& channel, int status)
{
    const char* name = share_status_name(status);
    last_status = name;
    PropertyText text;
    std::snprintf(text.data(), text.size(), "%s %s %d ", "[ERROR]", name, status);
    return share_autotest_set_prop(channel, output_name(channel).data(), text.data());
}

const char* share_autotest_last_status()
{
    return last_status;
}

} // namespace awb
