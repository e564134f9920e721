// A row of a table of requests: the sizes that an id takes, and the typed function that serves it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "chroma_eq/results.h"
#include "instance/instance.h"
#include "runtime/control.h"

/// The line that a refused request logs. Its arguments may name `sensor_index`, `in` and `out`.
#define AWB_REFUSAL(...)                                                                                               \
    [](const Logger& log, [[maybe_unused]] uint32_t sensor_index, [[maybe_unused]] ControlInput in,                    \
       [[maybe_unused]] ControlOutput out) { AWB_LOG(log, __VA_ARGS__); }

namespace awb {

struct Control {
    uint32_t id;
    /// Runs only when both records keep their rules.
    awb_result_t (*serve)(awb_inst_t& inst, ControlInput in, ControlOutput out);
    SizeRule in = kAnySize;
    SizeRule out = kAnySize;
    void (*log_refusal)(const Logger& log, uint32_t sensor_index, ControlInput in, ControlOutput out) = nullptr;
    /// Of the input record, which may be shorter than its type. The handler sees none that the caller cut.
    AddressOffsets in_addresses = {};
};

/// Refuses records that break the row's rules with E_LIBAWB_INVALID_PARAM.
inline awb_result_t serve_checked(const Control& control, awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    if (control.in.accepts(in) && control.out.accepts(out))
        return control.serve(inst, in.whole_addresses(control.in_addresses), out);
    if (control.log_refusal)
        control.log_refusal(inst.log, inst.sensor_index, in, out);
    return E_LIBAWB_INVALID_PARAM;
}

namespace detail {

template <typename Result, typename Instance, typename Record>
std::remove_cvref_t<Record> record_of(Result (*)(Instance&, Record));

template <auto kFunction>
using RecordOf = decltype(record_of(kFunction));

/// A function without a result cannot fail.
template <auto kFunction, typename... Args>
awb_result_t call(Args&&... args)
{
    if constexpr (std::is_void_v<decltype(kFunction(args...))>) {
        kFunction(args...);
        return AWB_OK;
    } else {
        return kFunction(args...);
    }
}

} // namespace detail

// These make `serve` of a typed function.

/// For `function(inst)`.
template <auto kFunction>
awb_result_t action(awb_inst_t& inst, ControlInput, ControlOutput)
{
    return detail::call<kFunction>(inst);
}

/// For `function(inst, input)`. What the host left out of the input is zero.
template <auto kFunction>
awb_result_t setter(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    return detail::call<kFunction>(inst, in.zero_extended<detail::RecordOf<kFunction>>());
}

/// For `output = function(inst)`.
template <auto kFunction>
awb_result_t getter(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    out.write(kFunction(inst));
    return AWB_OK;
}

/// For `function(inst, output)`, which reads the host's record or leaves parts of it as they are.
template <auto kFunction>
awb_result_t filler(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    return detail::call<kFunction>(inst, out.as<detail::RecordOf<kFunction>>());
}

} // namespace awb
