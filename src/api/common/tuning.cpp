// The requests that read the tuning in force, or convert a value by it.
#include <cstddef>

#include "api/common/control_table.h"
#include "api/tuning_readback.h"
#include "core/frame/output_record.h"
#include "core/output/cct.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// A request may end with its last member, without the padding behind it.
constexpr SizeRule kParamRequest{.min = offsetof(awb_param_req_t, size) + sizeof(awb_param_req_t::size)};

// Reads a tuning parameter set chosen by index into the buffer that the request points to.
awb_result_t get_param(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    // The request comes in on the output side, so that memory is wrapped as an input to be read.
    // Extending with zeros supplies the trailing padding that kParamRequest lets a host leave out.
    const auto request = ControlInput{out.data, out.size}.zero_extended<awb_param_req_t>();
    if (read_back_tuning(inst, request.index, {request.data, request.size}))
        return AWB_OK;
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_PARAM] incorrect index of parameter-set (%d) or size\n",
            inst.sensor_index, request.index);
    return E_LIBAWB_INVALID_PARAM;
}

// Mixes tuning with state: the gain is from the tuning, the cct is the current one of the
// instance. The two panel values are fixed idle constants and not measurements.
awb_default_setting_t get_default_setting(const awb_inst_t& inst)
{
    return {.gain = inst.tuning.spatgain.gain[AWB_SPAT_TEMPORAL],
            .cct = static_cast<uint32_t>(inst.gains.cct_info.cct),
            .panel_xy_distance = kPanelIdleDistance,
            .panel_sat_ratio = kPanelIdleSaturation};
}

// Filled by position in the order h, m, l, so reordering the members of awb_post_gain_t would swap
// the gains without a compile error.
awb_post_gain_t get_post_gain(const awb_inst_t& inst)
{
    return {inst.calibration.pregain_h, inst.calibration.pregain_m, inst.calibration.pregain_l};
}

// Describes a gain of the host's choice as if it were a result, using this sensor's rotation and
// tuning. The instance's own gains are not changed.
awb_result_t cal_awb_info(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const auto gain = in.zero_extended<awb_gain_t>();
    // The order matters: the tint step works on the record that the cct calculation has just
    // filled.
    awb_cct_info_t cct = awb_calc_gain_cct(gain, inst.rotation(), inst.tuning.cct);
    awb_cct_tint(inst.tuning.calibrate, cct);

    // Viewed in place, so members of awb_info_t that are not assigned below keep what the host had
    // in them.
    auto& info = out.as<awb_info_t>();
    info.cct = cct.cct;
    info.f_idx = cct.F_Idx;
    info.df_idx = cct.DF_Idx;
    // The request brings a single gain, so the four gain fields, which can differ for a real
    // frame, all receive that one.
    info.awb_gain = info.full_wb_gain = info.output_gain = info.no_pref_gain = gain;
    return AWB_OK;
}

awb_result_t do_info_convert(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const auto& request = in.as<awb_info_convert_t>();
    // The only conversion served. Any other type also gets AWB_OK, with the output left unwritten.
    if (request.type == AWB_INFO_CONVERT_CCT_TO_GAIN) {
        // The locus pairs six consecutive calibrated gains, starting at AWB_LAMP_HORIZON, with the
        // cct values of the tuning. Both depend on the order of the lamps, so a lamp inserted in
        // the middle of that range would shift the pairs.
        const CctLocus locus{std::span(inst.tuning.calibrate.gain).subspan<AWB_LAMP_HORIZON, 6>(), inst.tuning.cct.cct,
                             inst.rotation()};
        // Goes from cct to a point on the locus and from there to a gain. The same rotation is
        // used to build the locus and to leave it; a different one would give the gain of another
        // point.
        out.write(awb_xy_to_gain(awb_cct_to_xy(static_cast<int32_t>(request.value), locus), inst.rotation()));
    }
    return AWB_OK;
}

// GET_PARAM is the one row whose output rule is a minimum, as its record may end early. The others
// need exact sizes, which their handlers rely on when they view a record in place.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_GET_PARAM, get_param, kAnySize, kParamRequest,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_PARAM] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_DEFAULT_SETTING, getter<get_default_setting>, kAnySize, kExactly<awb_default_setting_t>,
     AWB_REFUSAL("[AWB_ALGO_CTRL_GET_DEFAULT_SETTING] size incorrect (%d, %d)\n", out.size,
                 kSizeOf<awb_default_setting_t>)},
    {AWB_ALGO_CTRL_GET_POST_GAIN, getter<get_post_gain>, kAnySize, kExactly<awb_post_gain_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_POST_GAIN] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_CAL_AWB_INFO, cal_awb_info, kExactly<awb_gain_t>, kExactly<awb_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_CAL_AWB_INFO] input or output size incorrect. IN:%d, OUT:%d\n", sensor_index,
                 in.size, out.size)},
    {AWB_ALGO_CTRL_DO_INFO_CONVERT, do_info_convert, kExactly<awb_info_convert_t>, kExactly<awb_gain_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_DO_INFO_CONVERT] input size incorrect %d\n", sensor_index, in.size)},
};

} // namespace

ControlTable tuning_controls()
{
    return kControls;
}

} // namespace awb
