// The requests of manual and flash white balance.
#include "api/common/control_table.h"
#include "core/manual/flash_gain.h"
#include "core/manual/flash_weights.h"
#include "core/manual/manual_wb.h"

namespace awb {
namespace {

/// Checks its own records: the output has one of two sizes, and even a refusal ends the use of the flash weights.
awb_result_t choose_color_temperature(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    inst.manual.flash_weights.valid = false;
    // The table entry for this request carries no size rules, so both records are checked here
    // before any of them is read. The output passes with exactly the size of awb_box_t or exactly
    // the size of awb_mwb_result_t, and any other size is refused.
    if (!kExactly<uint32_t>.accepts(in) ||
        !(kExactly<awb_box_t>.accepts(out) || kExactly<awb_mwb_result_t>.accepts(out))) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA] input size incorrect\n", inst.sensor_index);
        return E_LIBAWB_INVALID_PARAM;
    }

    // The choice is built in a local and written out only on AWB_OK, so a failed search leaves the
    // host's record untouched while its error code still goes back.
    awb_mwb_result_t chosen{};
    const awb_result_t result = get_mwb_light_area(inst, in.as<uint32_t>(), chosen);
    if (result == AWB_OK)
        out.write(chosen);
    return result;
}

// Makes no check of its own: the exact sizes in its table entry are what allow both records to be
// viewed in place here.
awb_result_t choose_flash(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    return get_flash_mwb_light_area(inst, in.as<awb_flash_mwb_info_t>(), out.as<awb_box_t>());
}

// Answers AWB_OK whatever the gain turns out to be, so the size rules in the table are the only
// way this request is refused.
awb_result_t cal_fwb_gain(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    out.write(fwb_cal_result_gain(inst, in.as<awb_fwb_cal_input_t>()));
    return AWB_OK;
}

// A row gives the request, its handler, the size rules for input and output, and the line logged
// on refusal. A row that stops after the handler leaves the checking to that handler.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, choose_color_temperature},
    {AWB_ALGO_CTRL_SET_MWB2_CCT, setter<set_mwb2_cct>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_MWB2_CCT] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA, choose_flash, kExactly<awb_flash_mwb_info_t>, kExactly<awb_box_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL, filler<get_flash_weight_tbl>, kAnySize, kExactly<awb_flash_weight_req_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL] output size incorrect. %d, %d\n", sensor_index, out.size,
                 kSizeOf<awb_flash_weight_req_t>)},
    {AWB_ALGO_CTRL_CAL_FWB_GAIN, cal_fwb_gain, kExactly<awb_fwb_cal_input_t>, kExactly<awb_gain_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_CAL_FWB_GAIN] input size incorrect. IN(%d, %d), OUT(%d, %d)\n", sensor_index,
                 in.size, kSizeOf<awb_fwb_cal_input_t>, out.size, kSizeOf<awb_gain_t>)},
};

} // namespace

ControlTable manual_controls()
{
    return kControls;
}

} // namespace awb
