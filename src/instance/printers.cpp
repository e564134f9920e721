/*
 * Takes the host's printers and hooks into an instance and passes them on to the stopwatch, the
 * sensor's log buffer and the process-wide table. The host's functions are stored first, the log
 * type then selects one of the two printers, and publishing hands out that choice.
 */
#include "instance/printers.h"

#include <mutex>

#include "instance/slot.h"
#include "runtime/groundkit/timing.h"
#include "runtime/log_buffer.h"

namespace awb {
namespace {

/// The stopwatch has no instance at hand. It prints through the printer of the sensor that set it last, until that
/// sensor goes.
std::mutex stopwatch_mutex;
// Wider than a sensor index, so that -1 equals none of them.
int64_t stopwatch_lender = -1;

void lend_to_stopwatch(const awb_inst_t& inst)
{
    const std::scoped_lock lock(stopwatch_mutex);
    set_timing_printer(inst.log.print);
    stopwatch_lender = inst.sensor_index;
}

void take_back_from_stopwatch(const awb_inst_t& inst)
{
    // Check and reset share one lock, or a sensor that lends its printer in between would lose it.
    const std::scoped_lock lock(stopwatch_mutex);
    if (stopwatch_lender != inst.sensor_index)
        return;
    set_timing_printer(nullptr);
    stopwatch_lender = -1;
}

template <typename Function>
void replace_if_given(Function& function, Function replacement)
{
    if (replacement)
        function = replacement;
}

} // namespace

void awb_cmn_set_ext_func(awb_inst_t& inst, const awb_algo_ext_func_t& functions)
{
    replace_if_given(inst.ext.printer_a, functions.print);
    replace_if_given(inst.ext.printer_b, functions.print2);
    replace_if_given(inst.log.print_err, functions.print_err);
    replace_if_given(inst.ext.property_get, functions.property_get);
    replace_if_given(inst.ext.property_set, functions.property_set);
    lend_to_stopwatch(inst);
}

void awb_cmn_set_log_type(awb_inst_t& inst, int32_t log_type)
{
    inst.log.print = log_type == 1 ? inst.ext.printer_b : inst.ext.printer_a;
}

// The process-wide update finds the instance through its slot, so it does nothing until the
// instance is stored there.
void publish_printers(const awb_inst_t& inst)
{
    awb_log_buffer_set_funcs(inst.sensor_index, inst.log.print);
    awb_ext_func_global_update(inst.sensor_index);
}

void withdraw_printers(const awb_inst_t& inst)
{
    // This comes before the wait below; otherwise the stopwatch could start another line in the
    // departing printer after the wait had ended.
    take_back_from_stopwatch(inst);
    // Waits for the stopwatch's lines too.
    awb_ext_func_global_withdraw(inst.sensor_index);
}

} // namespace awb
