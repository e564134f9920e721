// The library's door: each function finds the sensor's slot and lets no exception out.
#include "api/debug_ctrl.h"
#include "api/dispatch.h"
#include "api/guard.h"
#include "api/life_cycle.h"
#include "chroma_eq/functions.h"
#include "debug/recorder.h"
#include "runtime/properties.h"

using namespace awb;

namespace {

/// Makes the slot the sensor's. Null for an index out of range.
awb_algo_handle_t* claim_slot(uint32_t sensor_index)
{
    awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    // Writes the index that `on_claimed_slot` compares later, so this has to happen before any
    // entry that goes through that check.
    if (slot)
        slot->sensor_index = static_cast<int32_t>(sensor_index);
    return slot;
}

// Runs `function` on the slot only if the slot already carries this sensor's index. It claims
// nothing itself: init, ctrl, main and destroy come through here and rely on an earlier select or
// create to have stored the index.
template <typename Function>
awb_result_t on_claimed_slot(uint32_t sensor_index, Function function)
{
    awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    if (!slot || slot->sensor_index != static_cast<int32_t>(sensor_index))
        return E_LIBAWB_INVALID_INSTANCE;
    return guarded([&] { return function(*slot); });
}

} // namespace

awb_result_t awb_algo_select(uint32_t sensor_index, const void* in, uint32_t in_size, void* out, uint32_t out_size)
{
    awb_algo_handle_t* slot = claim_slot(sensor_index);
    if (!slot)
        return E_LIBAWB_INVALID_INSTANCE;
    // The claim stays outside the guard, and the work that may throw runs inside it, where an
    // exception becomes an error code.
    return guarded([&] { return select_platform(*slot, {in, in_size}, {out, out_size}); });
}

awb_result_t awb_algo_create(uint32_t sensor_index)
{
    awb_algo_handle_t* slot = claim_slot(sensor_index);
    if (!slot)
        return E_LIBAWB_FUNC_UNAVAILABLE;
    // The empty input carries no platform number, so `create_instance` uses the one that a select
    // left in the slot, or the first generation if that is zero.
    return guarded([&] { return create_instance(*slot, {}); });
}

awb_result_t awb_algo_init(uint32_t sensor_index, const awb_init_input_t* in, awb_init_output_t* out)
{
    return on_claimed_slot(sensor_index, [&](awb_algo_handle_t& slot) { return init_instance(slot, in, out); });
}

awb_result_t awb_algo_ctrl(uint32_t sensor_index, uint32_t id, void* in, uint32_t in_size, void* out, uint32_t out_size)
{
    return on_claimed_slot(sensor_index, [&](awb_algo_handle_t& slot) {
        return awb_algo_ctrl_dispatch(slot, id, {in, in_size}, {out, out_size});
    });
}

awb_result_t awb_algo_main(uint32_t sensor_index, const awb_main_input_t* in, awb_output_t* out)
{
    return on_claimed_slot(sensor_index, [&](awb_algo_handle_t& slot) {
        // The host passes no sizes here, so the record sizes this library was built with stand in
        // for them, and the size checks in `run_frame` then compare a type with itself.
        return run_frame(slot, {in, sizeof *in}, {out, sizeof *out});
    });
}

awb_result_t awb_algo_destroy(uint32_t sensor_index)
{
    return on_claimed_slot(sensor_index, destroy_instance);
}

awb_result_t awb_algo_dbg_ctrl(uint32_t sensor_index, uint32_t id, void* in, uint32_t in_size, void* out,
                               uint32_t out_size)
{
    // Hands on the index and not a slot, so no claim is checked at this point.
    return guarded([&] { return serve_debug_request(sensor_index, id, {in, in_size}, {out, out_size}); });
}

// Copies the plain block out of each extended one, in order. Both arrays must hold width times
// height elements, since no size is passed to check against.
awb_result_t awb_algo_get_stat_ext(const awb_stat_ext_source_t* source, uint32_t /*unused*/, int32_t width,
                                   int32_t height, awb_stat_ext_block_t* out)
{
    if (!source || !source->blocks || !out)
        return E_LIBAWB_INVALID_PARAM;
    // Multiplies in 64 bits: 70000 by 70000 is 4900000000, which 32 bits cannot hold. A zero or
    // negative side gives a count of 0, so nothing is written and the result is still AWB_OK.
    const int64_t count = width > 0 && height > 0 ? int64_t{width} * height : 0;
    for (int64_t i = 0; i < count; ++i)
        out[i] = source->blocks[i].block;
    return AWB_OK;
}

// Needs no claimed slot. A property value of zero creates no recorder, and that counts as success
// too; any other value is passed on as the enable setting.
awb_result_t awb_dump_create(uint32_t sensor_index)
{
    return guarded([&] {
        // There is no instance yet, and so no getter of the host's.
        if (const int32_t enable = property_int(awb_default_property_get, kRecorderProperty); enable != 0) {
            awb_api_dump_create(sensor_index);
            awb_api_dump_set_enable(sensor_index, enable);
        }
        return AWB_OK;
    });
}

const char* chroma_eq_GetModuleVersionString()
{
    return "$Module: chroma_eq $$Rev: 12257 $$DateUTC: 2025-06-27 08:06:33Z $$RevPatch: 0 $";
}

uint64_t save_awb_core_info(uint64_t value)
{
    return value;
}

awb_result_t awb_cali_create()
{
    return E_LIBAWB_UNSUPPORT;
}

awb_result_t awb_cali_destroy()
{
    return E_LIBAWB_UNSUPPORT;
}

awb_result_t awb_cali_ctrl()
{
    return E_LIBAWB_UNSUPPORT;
}
