// Takes a slot through its life: chooses a generation, binds it, and calls its entries when the state allows.
#pragma once

#include "chroma_eq/results.h"
#include "instance/slot.h"
#include "runtime/control.h"

namespace awb {

/// Asks the database for the sensor's platform number and keeps it for the next create.
awb_result_t select_platform(awb_algo_handle_t& slot, ControlInput in, ControlOutput out);

/// For the platform number in `in`, or without one the slot's.
awb_result_t create_instance(awb_algo_handle_t& slot, ControlInput in);

/// E_LIBAWB_STATEMACHINE_ERROR before a create. Without `out` the slot stays uninitialised.
awb_result_t init_instance(awb_algo_handle_t& slot, const awb_init_input_t* in, awb_init_output_t* out);

/// E_LIBAWB_STATEMACHINE_ERROR before initialisation, E_LIBAWB_INVALID_PARAM for a record that `is_valid` refuses or
/// that is too short.
awb_result_t run_frame(awb_algo_handle_t& slot, ControlInput in, ControlOutput out);

/// E_LIBAWB_FUNC_UNAVAILABLE while no generation is bound.
awb_result_t destroy_instance(awb_algo_handle_t& slot);

/// Whether a frame may be run on this input. Its statistics kind is an index.
constexpr bool is_valid(const awb_main_input_t& in)
{
    return in.stat_kind < AWB_STAT_KIND_NUM;
}

/// Gives every null entry its default.
awb_algo_ext_func_t with_defaults(const awb_algo_ext_func_t& functions);

/// The slot's own printers, which it has before it has an instance, at the instance's log level.
Logger logger_of(const awb_algo_handle_t& slot);

} // namespace awb
