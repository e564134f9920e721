// A sensor without a recorder, and a debug control that no tool talks to.
#include "debug/debug_control.h"
#include "debug/recorder.h"

namespace awb {

uint32_t awb_api_dump_create(uint32_t)
{
    return 0;
}
void awb_api_dump_destroy(uint32_t) {}
uint32_t awb_api_dump_set_enable(uint32_t, uint32_t)
{
    return 1;
}
uint32_t awb_api_dump_set_ext_func(uint32_t, const awb_print_func_t&)
{
    return 1;
}

awb_result_t awb_api_dump_algo_select(uint32_t, ControlInput, ControlOutput, awb_api_dump_phase_t)
{
    return E_LIBAWB_NULL_POINTER;
}
awb_result_t awb_api_dump_algo_create(uint32_t, awb_api_dump_phase_t)
{
    return E_LIBAWB_NULL_POINTER;
}
awb_result_t awb_api_dump_algo_init(uint32_t, const awb_init_input_t*, const awb_init_output_t*, awb_api_dump_phase_t)
{
    return E_LIBAWB_NULL_POINTER;
}
awb_result_t awb_api_dump_algo_main(uint32_t, const awb_main_input_t*, const awb_output_t*, awb_api_dump_phase_t)
{
    return E_LIBAWB_NULL_POINTER;
}
awb_result_t awb_api_dump_algo_ctrl(uint32_t, uint32_t, ControlInput, ControlOutput, awb_api_dump_phase_t)
{
    return E_LIBAWB_NULL_POINTER;
}

awb_result_t awb_debug_control_set_config(uint32_t)
{
    return AWB_OK;
}
awb_result_t awb_debug_control_init(uint32_t)
{
    return AWB_OK;
}
awb_result_t awb_debug_control_set_db_handle(uint32_t, awb_db_DBHandle*)
{
    return AWB_OK;
}
awb_result_t awb_debug_control_poll(uint32_t)
{
    return AWB_OK;
}
awb_result_t awb_debug_control_set_value(uint32_t, int32_t, uint32_t)
{
    return AWB_OK;
}
uint32_t awb_debug_control_get_value(uint32_t, int32_t)
{
    return 0;
}

} // namespace awb
