// The requests that prepare an instance for work: buffers, printers, database and recorder.
#include <cstdio>

#include "api/common/control_table.h"
#include "core/database.h"
#include "core/debug_switches.h"
#include "core/statistics/working_buffers.h"
#include "instance/slot.h"

namespace awb {
namespace {

/// The host sends this whenever a stream starts, which makes it the time to look at the debug properties again.
awb_result_t prepare_stream(awb_inst_t& inst)
{
    // The result is kept until the end: the properties are read and the recorder is restarted even
    // if the allocation failed, and the host still receives the allocation's answer.
    const awb_result_t result = allocate_working_buffers(inst);
    read_debug_properties(inst);
    restart_recorder(inst);
    return result;
}

// Tells two failures apart: a missing path is an invalid parameter and leaves the open database
// alone, while paths that cannot be opened give E_LIBAWB_FUNC_UNAVAILABLE.
awb_result_t reopen_database(awb_inst_t& inst, const awb_db_paths_t& paths)
{
    if (!paths.key_map || !paths.parameters)
        return E_LIBAWB_INVALID_PARAM;
    return open_database(inst, paths, 0) ? AWB_OK : E_LIBAWB_FUNC_UNAVAILABLE;
}

// Adds only the log line to reopen_database. Both kinds of failure are logged with their code, and
// the code is passed on unchanged.
awb_result_t set_db_path(awb_inst_t& inst, const awb_db_paths_t& paths)
{
    const awb_result_t result = reopen_database(inst, paths);
    if (result != AWB_OK)
        AWB_LOG_ALWAYS(inst.log, "[%d][AWB_ALGO_CTRL_SET_DB_PATH] Reload DB fail (0x%X)\n", inst.sensor_index, result);
    return result;
}

// Stores the value without a range check. In the requests here, set_dump_start_point is what
// depends on it.
void set_test_mode(awb_inst_t& inst, uint32_t test_mode)
{
    inst.debug.test_mode = test_mode;
}

// Restarts the recorder only in test mode 0. In any other mode the request does nothing, and since
// the function returns void, the host cannot tell the difference from its own result.
void set_dump_start_point(const awb_inst_t& inst)
{
    if (inst.debug.test_mode == 0)
        restart_recorder(inst);
}

// The state is kept in the slot's handle and not in the instance, so it is looked up by sensor
// index. The table asks for an output the size of uint32_t, which the state type has to match.
awb_algo_state_t get_awb_state(const awb_inst_t& inst)
{
    return awb_get_handle(inst.sensor_index)->state;
}

awb_result_t get_version_info(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    constexpr char kInterfaceVersion[] = "6.1.0";
    char* text = static_cast<char*>(out.data);
    // Writes at most AWB_VERSION_TEXT_SIZE bytes, terminator included, and the table demands one
    // byte more than that. The text is therefore terminated inside the host's buffer, which the
    // log line below relies on when it reads it back.
    std::snprintf(text, AWB_VERSION_TEXT_SIZE, "%s", kInterfaceVersion);
    AWB_LOG(inst.log, "[%s] --> %s\n", __func__, text);
    return AWB_OK;
}

// Requests that carry no record have no size rules. SET_DB_PATH accepts records longer than
// awb_db_paths_t, and SET_EXTERNAL_FUNCTION accepts anything from one byte up, while SET_TEST_MODE
// insists on the exact size.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, action<prepare_stream>},
    {AWB_ALGO_CTRL_FREE_WORKING_BUF, action<free_working_buffers>},
    {AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, setter<set_external_functions>, SizeRule{.min = 1}, kAnySize,
     AWB_REFUSAL("[AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION] input size incorrect\n"), kOnlyAddresses<awb_algo_ext_func_t>},
    {AWB_ALGO_CTRL_SET_DB_PATH, setter<set_db_path>, kAtLeast<awb_db_paths_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_DB_PATH] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_TEST_MODE, setter<set_test_mode>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_TEST_MODE] input or output size incorrect. IN:%d, OUT:%d\n", sensor_index,
                 in.size, out.size)},
    {AWB_ALGO_CTRL_SET_DUMP_START_POINT, action<set_dump_start_point>},
    {AWB_ALGO_CTRL_GET_AWB_STATE, getter<get_awb_state>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_AWB_STATE] output size incorrect. %d, %d\n", sensor_index, out.size,
                 kSizeOf<uint32_t>)},
    {AWB_ALGO_CTRL_GET_VERSION, get_version_info, kAnySize, SizeRule{.min = AWB_VERSION_TEXT_SIZE + 1},
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_VERSION] input size incorrect\n", sensor_index)},
};

} // namespace

ControlTable setup_controls()
{
    return kControls;
}

} // namespace awb
