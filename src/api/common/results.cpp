// The requests that read what the last frame left in the instance.
#include <algorithm>

#include "api/common/control_table.h"
#include "gen1/state.h"
#include "runtime/locks.h"

namespace awb {
namespace {

// Reads the cct member of the same cct_info that get_rtdbg_info reports, so the two requests agree
// as long as no frame comes between them.
int32_t get_cct(const awb_inst_t& inst)
{
    return inst.gains.cct_info.cct;
}

int32_t get_scene_lv(const awb_inst_t& inst)
{
    return inst.frame.light_value;
}

awb_asd_info_t get_asd_info(const awb_inst_t& inst)
{
    // Drops the two lowest bits of a gain, so 512 becomes 128 and 515 becomes 128 as well. The
    // cast comes first because the fields of the answer are signed.
    const auto scaled = [](uint32_t gain) { return static_cast<int32_t>(gain) >> 2; };
    // Three gains go into the answer, the last output and the two references, all scaled alike so
    // that they stay comparable. Green is not reported.
    const awb_gain_t& output = inst.gains.last_output;
    const awb_gain_t& d65 = inst.common.asd_d65_gain;
    const awb_gain_t& cwf = inst.common.asd_cwf_gain;
    return {.output_r = scaled(output.r),
            .output_b = scaled(output.b),
            .d65_r = scaled(d65.r),
            .d65_b = scaled(d65.b),
            .cwf_r = scaled(cwf.r),
            .cwf_b = scaled(cwf.b),
            .stable = static_cast<int32_t>(inst.gains.stable)};
}

// The probabilities belong to the gen1 part, which an instance may lack. The answer is then an
// all-zero record and not an error.
awb_light_prob_t get_light_prob(const awb_inst_t& inst)
{
    return inst.modules.gen1 ? inst.modules.gen1->last_light_prob : awb_light_prob_t{};
}

awb_out_info_t get_awb_out_info(const awb_inst_t& inst)
{
    return {inst.gains.reformatted.awb, inst.gains.reformatted.target};
}

// The request record arrives on the output side and holds two host pointers. Either may be null,
// and that half is then skipped.
void get_dbg_info(const awb_inst_t& inst, const awb_dbg_info_req_t& request)
{
    // Held until the function returns, so both copies are made under one hold of the lock and a
    // writer that takes the same lock cannot change the data between them.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_DBG_INFO);
    if (request.info)
        *request.info = inst.debug.info;
    if (request.data)
        *request.data = inst.debug.data;
}

// Collects values that several parts of the instance own into one flat record, written straight
// into the host's memory. Unlike get_dbg_info, it takes no lock here.
void get_rtdbg_info(const awb_inst_t& inst, awb_rtdbg_info_t& out)
{
    const awb_cct_info_t& cct = inst.gains.cct_info;
    out.light_value = inst.frame.light_value;
    out.awb_gain = inst.gains.last_output;
    out.cct = cct.cct;
    out.f_idx = cct.F_Idx;
    out.df_idx = cct.DF_Idx;
    out.awb_mode = inst.host.awb_mode;
    out.stable = inst.gains.stable;

    // The rows and their total come from the same light_prob member. Each copy moves AWB_LIGHT_NUM
    // entries, so the arrays on both sides must keep at least that length.
    const awb_light_prob_t& probabilities = inst.light_prob.rows;
    out.neutral_pb_total = inst.light_prob.total;
    std::copy_n(probabilities.p0, AWB_LIGHT_NUM, out.p0);
    std::copy_n(probabilities.p, AWB_LIGHT_NUM, out.p);
    std::copy_n(probabilities.p_final, AWB_LIGHT_NUM, out.p_final);

    // The pointer is null in an instance without the gen1 part. Each field below is then still
    // written, as zero or false, so the host does not read leftovers of an earlier call as a sky
    // or face result.
    const awb1_only_part_t* gen1 = inst.modules.gen1.get();
    out.sky_weight = gen1 ? gen1->sky.result.weight : 0;
    out.sky_confidence = gen1 ? gen1->sky.result.confidence : 0;
    out.face_assist_enable = gen1 && gen1->face_enable.ast_on;
    out.face_detected = gen1 ? gen1->modules.face.result.is_detect : 0;
    out.face_size_ratio = gen1 ? gen1->modules.face.result.size_ratio : 0;
}

// These requests take nothing in, hence kAnySize for the input and an exact size for the output.
// For get_dbg_info the output record is also read, as it carries the pointers to fill. A new field
// in one of the records changes the size that hosts must send.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_GET_CCT, getter<get_cct>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_CCT] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_SCENE_LV, getter<get_scene_lv>, kAnySize, kExactly<int32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_SCENE_LV] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_ASD_INFO, getter<get_asd_info>, kAnySize, kExactly<awb_asd_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_ASD_INFO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_LIGHT_PROB, getter<get_light_prob>, kAnySize, kExactly<awb_light_prob_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_LIGHT_PROB] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_AWB_OUT_INFO, getter<get_awb_out_info>, kAnySize, kExactly<awb_out_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_AWB_OUT_INFO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_DBG_INFO, filler<get_dbg_info>, kAnySize, kExactly<awb_dbg_info_req_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_DBG_INFO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_RTDBG_INFO, filler<get_rtdbg_info>, kAnySize, kExactly<awb_rtdbg_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_RTDBG_INFO] input size incorrect\n", sensor_index)},
};

} // namespace

ControlTable result_controls()
{
    return kControls;
}

} // namespace awb
