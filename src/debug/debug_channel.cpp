#include "debug/debug_channel.h"

#include <cstdarg>

#include "chroma_eq/control_ids.h"
#include "chroma_eq/functions.h"
#include "dbaccessor/schema.h"
#include "platform/system_log.h"
#include "platform/system_properties.h"

namespace awb {
namespace {

// clang-format off
constexpr auto awb_debug_value_names = std::to_array<const char*>({
    "unknow", "awb_gain_r", "awb_gain_g", "awb_gain_b",
    "awb_lit_prob_strobe", "awb_lit_prob_t", "awb_lit_prob_wf", "awb_lit_prob_f",
    "awb_lit_prob_cwf", "awb_lit_prob_daylight", "awb_lit_prob_shade", "awb_lit_prob_df",
    "awb_lit_prob0_strobe", "awb_lit_prob0_t", "awb_lit_prob0_wf", "awb_lit_prob0_f",
    "awb_lit_prob0_cwf", "awb_lit_prob0_daylight", "awb_lit_prob0_shade", "awb_lit_prob0_df",
    "awb_lit_prob1_strobe", "awb_lit_prob1_t", "awb_lit_prob1_wf", "awb_lit_prob1_f",
    "awb_lit_prob1_cwf", "awb_lit_prob1_daylight", "awb_lit_prob1_shade", "awb_lit_prob1_df",
    "awb_lit_prob2_strobe", "awb_lit_prob2_t", "awb_lit_prob2_wf", "awb_lit_prob2_f",
    "awb_lit_prob2_cwf", "awb_lit_prob2_daylight", "awb_lit_prob2_shade", "awb_lit_prob2_df",
    "dbg_gain_option", "dbg_gain_r", "dbg_gain_g", "dbg_gain_b",
});
// clang-format on
static_assert(awb_debug_value_names.size() == AWB_DEBUG_INDEX_NUM);

[[gnu::format(printf, 1, 2)]] void debug_control_log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    system_log_vprint(LogPriority::kDebug, "QVR_3A", format, args);
    va_end(args);
}

int debug_control_prop_get(const char* name, char* value)
{
    return system_property_get(name, value);
}

int debug_control_prop_set(const char* name, const char* value)
{
    debug_control_log("%s %s\n", name, value);
    return system_property_set(name, value);
}

/// An index that `names` lacks is replied as its number. An empty reply only acknowledges the command.
int answer(const awb_debug_control_t& block, const share_autotest_record_t& reply, NameTable names = {})
{
    share_autotest_clear_input(block.channel);
    share_autotest_write_result(block.channel, reply, names);
    return SHARE_SUCCESS;
}

int debug_control_cmd_db_param_reload(void* context, const share_autotest_record_t& command)
{
    const auto& block = *static_cast<const awb_debug_control_t*>(context);
    const int32_t submodule = command.value[1];
    const int32_t param_id = command.value[2];
    awb_db_DBHandle* database = block.config.db_handle;
    if (!database || awb_db_clearCacheParam(database, submodule, param_id) != SHARE_SUCCESS)
        return answer(block, {});

    awb_param_map_key_t key{.reload = 1};
    awb_algo_ctrl(block.sensor_index, AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, &key, sizeof key, nullptr, 0);
    return answer(block, {3, {kAutotestDbParamReload, submodule, param_id}}, awb_submodule_index_names);
}

/// Tools wait for the acknowledgement. There is nothing to assign.
int debug_control_cmd_db_id_assign(void* context, const share_autotest_record_t& command)
{
    return answer(*static_cast<const awb_debug_control_t*>(context), {2, {kAutotestDbIdAssign, command.value[1]}});
}

int32_t access_value(awb_debug_control_t& block, const share_autotest_record_t& command)
{
    enum Mode { kGet = 1, kSet = 2 };
    const int32_t index = command.value[1];
    const int32_t mode = command.value[2];
    if (!is_debug_index(index))
        return 0;
    if (mode == kGet)
        return static_cast<int32_t>(block.current[index]);
    if (mode != kSet || command.count < 4)
        return 0;
    block.overrides[index] = command.value[3];
    return command.value[3];
}

int debug_control_cmd_awb_params(void* context, const share_autotest_record_t& command)
{
    auto& block = *static_cast<awb_debug_control_t*>(context);
    if (command.count < 3)
        return SHARE_INSUFFICIENT_PARAM;
    const int32_t value = access_value(block, command);
    return answer(block, {3, {kAutotestAwbParams, command.value[1], value}}, awb_debug_value_names);
}

} // namespace

void debug_control_set_config(awb_debug_control_t& block, const awb_debug_control_cfg_t& config)
{
    block.config = config;
    block.current = block.overrides = {};
}

void debug_control_init(uint32_t sensor_index, awb_debug_control_t& block)
{
    const awb_debug_control_cfg_t& config = block.config;
    block.sensor_index = sensor_index;
    // The line keeps the number that stood in it where a source line goes, so that logs compare across versions.
    constexpr int kLineTag = 96;
    AWB_LOG(config.log, "[awb][%s][%d]cam_id = %d\n", __func__, kLineTag, sensor_index);

    share_autotest_t& channel = block.channel;
    share_autotest_init(channel, {.property_get = config.property_get ? config.property_get : debug_control_prop_get,
                                  .property_set = config.property_set ? config.property_set : debug_control_prop_set,
                                  .module = kAutotestModuleAwb,
                                  .instance = sensor_index});
    share_autotest_register(channel, kAutotestDbParamReload, debug_control_cmd_db_param_reload, &block);
    share_autotest_register(channel, kAutotestDbIdAssign, debug_control_cmd_db_id_assign, &block);
    share_autotest_register(channel, kAutotestAwbParams, debug_control_cmd_awb_params, &block);
}

} // namespace awb
