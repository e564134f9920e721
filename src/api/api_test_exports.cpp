// The door of the replay harness.
#include <array>
#include <memory>
#include <new>

#include "api/guard.h"
#include "chroma_eq/api_test.h"
#include "debug/replay/context.h"

using namespace awb;

namespace {

/// By sensor index.
std::array<std::unique_ptr<awb_api_test_ctx_t>, AWB_MAX_SENSORS> contexts;

// Null stands both for an index out of range and for a sensor without a context, so callers need
// only one check.
awb_api_test_ctx_t* context_of(uint32_t sensor_index)
{
    return sensor_index < contexts.size() ? contexts[sensor_index].get() : nullptr;
}

/// What an operation finds is in the logs.
void run_operation(awb_api_test_ctx_t& context, uint32_t op, ControlInput in)
{
    // An unknown op, or a record that its check does not accept, matches no branch and has no
    // effect; the host gets AWB_OK all the same. RUN and CLOSE ignore the input. CLOSE leaves the
    // context in its slot, and awb_algo_api_test_destroy is what frees it.
    if (op == AWB_API_TEST_OP_INIT && kExactly<awb_api_test_init_t>.accepts(in))
        awb_api_test_init(context, in.as<awb_api_test_init_t>());
    else if (op == AWB_API_TEST_OP_SET_DB_PATH && kExactly<awb_api_test_db_paths_t>.accepts(in))
        awb_api_test_set_db_path(context, in.as<awb_api_test_db_paths_t>());
    else if (op == AWB_API_TEST_OP_RUN)
        awb_api_test_run(context);
    else if (op == AWB_API_TEST_OP_CLOSE)
        awb_api_test_deinit(context);
}

} // namespace

awb_result_t awb_algo_api_test_create(uint32_t sensor_index)
{
    // A second create keeps the context that exists and succeeds. If the allocation fails, the
    // slot stays empty and the lookup below turns that into the error.
    if (sensor_index < contexts.size() && !contexts[sensor_index])
        contexts[sensor_index].reset(new (std::nothrow) awb_api_test_ctx_t);
    return context_of(sensor_index) ? AWB_OK : E_LIBAWB_INVALID_INSTANCE;
}

awb_result_t awb_algo_api_test_destroy(uint32_t sensor_index)
{
    awb_api_test_ctx_t* context = context_of(sensor_index);
    if (!context)
        return E_LIBAWB_INVALID_INSTANCE;
    // The context must still exist for its deinit, so the slot is emptied afterwards. A later
    // create then starts with a new context.
    awb_api_test_deinit(*context);
    contexts[sensor_index].reset();
    return AWB_OK;
}

awb_result_t awb_algo_api_test_ctrl(uint32_t sensor_index, uint32_t op, const void* in, uint32_t in_size)
{
    awb_api_test_ctx_t* context = context_of(sensor_index);
    if (!context)
        return E_LIBAWB_INVALID_INSTANCE;
    return guarded([&] {
        run_operation(*context, op, {in, in_size});
        return AWB_OK;
    });
}

const char* awb_algo_api_test_GetModuleVersionString()
{
    return "$Rev: 12257 $";
}

uint32_t awb_algo_api_test_GetModuleVersion()
{
    return 12257;
}
