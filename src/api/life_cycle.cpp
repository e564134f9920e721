/*
 * Moves a sensor's slot from platform choice through create, init and frames to destroy, and
 * passes the real work to the entries of the bound generation. Selecting only stores a platform
 * number in the slot; creating turns that number, or one given by the caller, into the generation
 * pointer that the later steps call through. The slot's state guards the order: init needs a
 * created slot, and a frame needs an initialised one. Select and create are also recorded before
 * and after, whether they succeed or fail.
 */
#include "api/life_cycle.h"

#include <cstddef>
#include <utility>

#include "core/database.h"
#include "debug/recorder.h"
#include "gen1/generation.h"
#include "gen2/generation.h"

namespace awb {
namespace {

/// Null for a number that no generation has.
const Generation* generation_of(uint32_t platform)
{
    switch (platform) {
    // Three platform numbers share the first generation's entries, so the number in the slot says
    // more than the pointer does.
    case AWB_PLATFORM_GEN1_650:
    case AWB_PLATFORM_GEN1:
    case AWB_PLATFORM_GEN1_750:
        return &kGeneration1;
    case AWB_PLATFORM_GEN2:
        return &kGeneration2;
    default:
        return nullptr;
    }
}

// The defaults describe a failed selection as well: a caller that sets only `result` still answers
// with the first generation.
struct Selection {
    uint32_t platform = AWB_PLATFORM_GEN1;
    awb_result_t result = AWB_OK;
};

Selection load_selection(awb_db_DBHandle* database, int32_t sensor_key)
{
    if (sensor_key < 0)
        return {.result = E_LIBAWB_INVALID_PARAM};

    // Every key but the sensor's stays zero.
    awb_db_paramMap map{};
    map.keys[kKeySensor] = sensor_key;
    awb_db_allParamPtr groups{};
    const awb_result_t status = awb_db_loadData(database, &map, &groups);
    // Only version 1 of the selector picks the second generation. A missing selector group, as
    // after a load that yields none, falls back to the first.
    const bool wants_gen2 = groups.algoselector && groups.algoselector->algoversion.version == 1;
    return {wants_gen2 ? AWB_PLATFORM_GEN2 : AWB_PLATFORM_GEN1, status};
}

/// A path that the record cuts is none, which opens the default one.
constexpr size_t kSelectionPaths[] = {offsetof(awb_select_input_t, db_paths.key_map),
                                      offsetof(awb_select_input_t, db_paths.parameters)};

/// A load that went well answers with the release of the database.
Selection ask_database(const awb_select_input_t& in)
{
    Owned<awb_db_DBHandle> database = open_awb_database(in.db_paths, db_kFlagLoadOnDemand);
    Selection selection = load_selection(database.get(), in.sensor_key);
    // Closing comes last because `groups` is loaded through this handle. By now the selection
    // holds plain values and no pointer into the database.
    const int released = close_awb_database(std::move(database));
    // A failed load keeps its own code, which a release result would otherwise hide.
    if (selection.result == AWB_OK)
        selection.result = static_cast<awb_result_t>(released);
    return selection;
}

// A number in the input replaces the slot's, and a zero from either source becomes the first
// generation.
void bind_generation(awb_algo_handle_t& slot, ControlInput in)
{
    if (in.data)
        slot.platform = in.zero_extended<uint32_t>();
    if (slot.platform == 0)
        slot.platform = AWB_PLATFORM_GEN1;
    // A number without a generation leaves the pointer as it was. In a slot that never had one it
    // stays null, and `create_instance` reports that.
    if (const Generation* generation = generation_of(slot.platform))
        slot.generation = generation;
}

bool is_initialised(awb_algo_state_t state)
{
    return state != AWB_ALGO_STATE_NONE && state != AWB_ALGO_STATE_CREATED;
}

} // namespace

awb_result_t select_platform(awb_algo_handle_t& slot, ControlInput in, ControlOutput out)
{
    awb_api_dump_algo_select(slot.sensor_index, in, out, AWB_API_DUMP_PHASE_BEFORE);
    const Selection selection =
        in.data ? ask_database(in.whole_addresses(kSelectionPaths).zero_extended<awb_select_input_t>())
                : Selection{.result = E_LIBAWB_FUNC_UNAVAILABLE};
    // Stored even when the selection failed, so a create that follows still finds a usable number.
    slot.platform = selection.platform;
    out.write(selection.platform);
    awb_api_dump_algo_select(slot.sensor_index, in, out, AWB_API_DUMP_PHASE_AFTER);
    return selection.result;
}

awb_result_t create_instance(awb_algo_handle_t& slot, ControlInput in)
{
    const uint32_t sensor_index = slot.sensor_index;
    awb_api_dump_algo_create(sensor_index, AWB_API_DUMP_PHASE_BEFORE);
    bind_generation(slot, in);
    // Only a slot without an instance gets the default functions. A repeated create keeps those
    // that the host has installed since.
    if (slot.state == AWB_ALGO_STATE_NONE)
        slot.ext = with_defaults({});

    awb_result_t result = E_LIBAWB_FUNC_UNAVAILABLE;
    if (slot.generation)
        result = slot.generation->InterCreate(slot);
    else
        AWB_LOG_ALWAYS(logger_of(slot), "[%d] InterCreate-func is unavailable!! PLF:%d", sensor_index, slot.platform);
    awb_api_dump_algo_create(sensor_index, AWB_API_DUMP_PHASE_AFTER);
    return result;
}

awb_result_t init_instance(awb_algo_handle_t& slot, const awb_init_input_t* in, awb_init_output_t* out)
{
    // Any other state means that a generation is bound and has made an instance.
    if (slot.state == AWB_ALGO_STATE_NONE)
        return E_LIBAWB_STATEMACHINE_ERROR;
    if (!in)
        return E_LIBAWB_INVALID_PARAM;
    return slot.generation->InterInit(slot, *in, out);
}

awb_result_t run_frame(awb_algo_handle_t& slot, ControlInput in, ControlOutput out)
{
    if (!is_initialised(slot.state))
        return E_LIBAWB_STATEMACHINE_ERROR;
    // The order matters: `is_valid` reads the record, so its size has to be accepted first.
    if (!kAtLeast<awb_main_input_t>.accepts(in) || !kAtLeast<awb_output_t>.accepts(out) ||
        !is_valid(in.as<awb_main_input_t>()))
        return E_LIBAWB_INVALID_PARAM;
    // The pointer needs no check, because the state test above has already ruled out a slot that
    // was never created.
    return slot.generation->InterMain(slot, in.as<awb_main_input_t>(), out.as<awb_output_t>());
}

awb_result_t destroy_instance(awb_algo_handle_t& slot)
{
    if (slot.generation)
        return slot.generation->InterDestroy(slot);
    AWB_LOG_ALWAYS(logger_of(slot), "[%d] InterDestroy-func is unavailable!! PLF:%d", slot.sensor_index, slot.platform);
    return E_LIBAWB_FUNC_UNAVAILABLE;
}

// Fills the gaps entry by entry, so a host may install only some functions. `print` and `print2`
// share one default.
awb_algo_ext_func_t with_defaults(const awb_algo_ext_func_t& functions)
{
    return {.print = functions.print ? functions.print : awb_default_print,
            .print_err = functions.print_err ? functions.print_err : awb_default_print_err,
            .property_get = functions.property_get ? functions.property_get : awb_default_property_get,
            .property_set = functions.property_set ? functions.property_set : awb_default_property_set,
            .print2 = functions.print2 ? functions.print2 : awb_default_print};
}

// Applies the defaults on each call, because a slot that was never created may still hold null
// printers. Without an instance the level is 0.
Logger logger_of(const awb_algo_handle_t& slot)
{
    const awb_algo_ext_func_t functions = with_defaults(slot.ext);
    return {functions.print, functions.print_err, slot.instance ? slot.instance->log.level.get() : 0};
}

} // namespace awb
