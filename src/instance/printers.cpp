#include "instance/printers.h"

#include "instance/slot.h"
#include "runtime/groundkit/timing.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"

namespace awb {
namespace {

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
    set_timing_printer(inst.log.print);
    set_trace_message_printer(inst.log.print_err);
}

void awb_cmn_set_log_type(awb_inst_t& inst, int32_t log_type)
{
    inst.log.print = log_type == 1 ? inst.ext.printer_b : inst.ext.printer_a;
}

void publish_printers(const awb_inst_t& inst)
{
    awb_log_buffer_set_funcs(inst.sensor_index, inst.log.print);
    awb_ext_func_global_update(inst.sensor_index);
}

} // namespace awb
