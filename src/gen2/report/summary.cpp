/*
 * Builds the text summary of a frame, piece by piece, in the log buffer of one sensor.
 * awb2_log_summary() calls the helpers in a fixed order; they append their text under tags in
 * braces, and a line break at the end closes the entry. The helpers only read the instance, so the
 * modules must have left their results there before. Lists of predictors, points and nodes leave
 * out entries without weight, confidence or value, and so their length differs from frame to
 * frame.
 */
#include "gen2/report/summary.h"

#include "gen2/state.h"
#include "hdrwb/hdrwb.h"
#include "runtime/log_buffer.h"

namespace awb {
namespace {

void add_frame(const awb_inst_t& inst, const ReformattedGains& gains)
{
    const awb_cct_info_t& cct = inst.gains.cct_info;
    const InputNumbers& numbers = inst.frame.numbers_in_use;
    // AWB_RGB has to supply three arguments, one for each %d of its group. Values meet their
    // labels by position alone, so a new field needs the same place in the text and in the
    // arguments.
    awb_log_buffer_printf(
        inst.sensor_index,
        "{CMN}CurrMagicNum/ReqNum:%d,CurrSttNum:%d,CoreState:%d,AwbMode:%d,LV:%d,CCT:%d,FIdx:%d,DFidx:%d,"
        "FrmSum(r,g,b):(%d,%d,%d),Target:%d,%d,%d,Output:%d,%d,%d,Full:%d,%d,%d,",
        numbers.req_main, numbers.stt_main, inst.scheduler.core_state, inst.host.awb_mode, inst.frame.light_value,
        cct.cct, cct.F_Idx, cct.DF_Idx, AWB_RGB(inst.parent_blocks.frame.color), AWB_RGB(gains.target),
        AWB_RGB(gains.awb), AWB_RGB(gains.full_wb));
}

void add_face(uint32_t sensor_index, const face_result_t& face)
{
    // Three faces are printed whatever face_num says, which keeps the number of fields constant.
    // Values are grouped by quantity and not by face: ProcType for faces 0, 1 and 2, then
    // ProcStatus for the same three.
    const auto& faces = face.faces;
    awb_log_buffer_printf(
        sensor_index,
        "{Face}SupportCode:%d,FaceCount:%d,ProcType:%d,%d,%d,ProcStatus:%d,%d,%d,FdSize:%d,%d,%d,SkinCount:%d,%d,%d,"
        "Race:%d,%d,%d,RaceCV:%d,%d,%d,Conf:%d,StatConf:%d,StableConf:%d,SizeRatio:%d,FaceG:%d,FaceRG:%d,FaceBG:%d,"
        "FaceXrYr:%d,%d,SmoothedFaceXrYr:%d,%d,NeutXrYr:%d,%d,SmoothedNeutXrYr:%d,%d,PredGain:%d,%d,%d,"
        "SmoothedGain:%d,%d,%d,PredCct:%d,SmoothedCct:%d,",
        face.status, face.face_num, faces[0].proc_type, faces[1].proc_type, faces[2].proc_type, faces[0].proc_status,
        faces[1].proc_status, faces[2].proc_status, faces[0].box_area, faces[1].box_area, faces[2].box_area,
        faces[0].blk_count, faces[1].blk_count, faces[2].blk_count, faces[0].race_idx, faces[1].race_idx,
        faces[2].race_idx, faces[0].race_conf, faces[1].race_conf, faces[2].race_conf, face.final_conf, face.stat_conf,
        face.stable_conf, face.size_ratio, face.glevel, face.rg_ratio, face.bg_ratio, face.face_xy.x, face.face_xy.y,
        face.smooth_face_xy.x, face.smooth_face_xy.y, face.neut_xy.x, face.neut_xy.y, face.smooth_neut_xy.x,
        face.smooth_neut_xy.y, AWB_RGB(face.gain), AWB_RGB(face.smooth_gain), face.cct, face.smooth_cct);
}

void add_assists(uint32_t sensor_index, const awb2_only_part_t& gen2)
{
    const awb2_prop_store_t& props = gen2.common.props;
    // Reads a value without asking whether it is valid; the text prints a Valid flag in the same
    // group instead.
    const auto value = [&](awb2_prop_id_t id) { return awb2_prop_get_value(props, id); };
    // Of the colour sensor results only the first entry is printed.
    const OneSensorResult& front = gen2.modules.color_sensor_result[0];
    awb_log_buffer_printf(sensor_index,
                          "{CS}CCT:%d,SmoothedCCT:%d,DUV:%d,IrRatio:%d,PredXrYr:%d,%d,PredGain:%d,%d,%d,Conf:%d",
                          front.cct, front.smoothed_cct, front.duv, front.ir_ratio, front.point.x, front.point.y,
                          AWB_RGB(front.gain), front.stable_conf);
    awb_log_buffer_printf(sensor_index, "{SA}Valid:%d,Strength:%.1f,OutProb:%.1f,",
                          awb2_prop_is_valid(props, AWB2_PROP_SA_OUTDOOR_PROB), value(AWB2_PROP_SA_STRENGTH),
                          value(AWB2_PROP_SA_OUTDOOR_PROB));
    add_face(sensor_index, gen2.modules.face_result);
    // Valid is that of the confidence property; the other values are printed beside it without a
    // test of their own.
    awb_log_buffer_printf(sensor_index, "{MA}Valid:%d,R:%.0f,B:%.0f,Conf:%.2f,G:%.0f,V:%.0f,S:%.0f,",
                          awb2_prop_is_valid(props, AWB2_PROP_MA_CONF), value(AWB2_PROP_MA_GAIN_R),
                          value(AWB2_PROP_MA_GAIN_B), value(AWB2_PROP_MA_CONF), value(AWB2_PROP_MA_G),
                          value(AWB2_PROP_MA_V), value(AWB2_PROP_MA_S));
}

void add_statistics(uint32_t sensor_index, const awb2_only_part_t& gen2)
{
    const StatPxOutput& stat = gen2.statpx.output;
    const auto& factors = stat.mean_factor;
    // Only red and blue are printed, because the processor fixes the green gain at AWB_GAIN_UNIT.
    // If its last run was refused or counted no block, this shows the defaults, with each
    // percentage at 0.
    awb_log_buffer_printf(
        sensor_index, "{StatPx}StatGain:%d,%d,AvailableRto:%.0f,WF:%.0f,W0:%.0f,W1:%.0f,W2:%.0f,W3:%.0f,W4:%.0f,",
        stat.gain.r, stat.gain.b, stat.available_ratio, stat.mean_weight, factors[kPositionFactor],
        factors[kBrightnessFactor], factors[kAreaFactor], factors[kObjectFactor], factors[kExclusionFactor]);
    for (int index = 0; index < AWB2_IG_NUM; ++index) {
        if (const ObjectWeighting& object = gen2.exchange.objects[index]; object.weight > 0)
            awb_log_buffer_printf(sensor_index, "W3_IG%d:%.0f,", index, object.keep_percent);
        // A strength above 0 is also what the processor asks for before it applies an exclusion.
        // The W3 and W4 tests are independent, so a predictor may have both entries, one or none.
        if (const Exclusion& exclusion = gen2.exchange.excl[index]; exclusion.strength > 0)
            awb_log_buffer_printf(sensor_index, "W4_IG%d:%.0f,", index, exclusion.keep_percent);
    }
}

void add_fusion(uint32_t sensor_index, const awb2_only_part_t& gen2)
{
    awb_log_buffer_printf(sensor_index, "{GainPx}FinalGain:%.0f,%.0f,FinalConf:%.2f,", gen2.fused.rgain,
                          gen2.fused.bgain, gen2.fused.conf);
    for (const gain_px_module_t& predictor : gen2.gainpx.entries.items()) {
        // Predictors without confidence are left out, so the id has to be printed to tell the rest
        // apart.
        if (predictor.conf > 0)
            awb_log_buffer_printf(sensor_index, "IG%d(R:%.0f,B:%.0f,C:%.2f),", predictor.id, predictor.rgain,
                                  predictor.bgain, predictor.conf);
    }
    const NrpResult& nrp = gen2.nrp.result;
    // The two confidences are printed as factors, for example 0.80x0.50, and not multiplied out.
    awb_log_buffer_printf(sensor_index, "{NrPx}TemporalGain:%d,%d,TempEqvConf:%.2fx%.2f,NRGain:%d,%d,EqvGain:%d,%d,",
                          nrp.temporal_gain.r, nrp.temporal_gain.b, nrp.temporal_confidence, nrp.scene_confidence,
                          nrp.nonreliable_gain.r, nrp.nonreliable_gain.b, nrp.output_gain.r, nrp.output_gain.b);
}

void add_preference(uint32_t sensor_index, int32_t light_value, const PrefPxResult& result)
{
    const awb_gain_t assisted = result.assisted_point.opinion.gain();
    awb_log_buffer_printf(
        sensor_index,
        "{PrefPx}LV:%d,InXrYr:%d,%d,PrefGain:%d,%d,DftMain(Gain:%d,%d,W:%.2f),AstMain(Gain:%d,%d,W:%.2f),SubPts:",
        light_value, result.input_point.x, result.input_point.y, result.preference.r, result.preference.b,
        result.default_point.gain.r, result.default_point.gain.b, result.default_point.weight, assisted.r, assisted.b,
        result.assisted_point.weight);
    for (int index = 0; index < AWB2_PREF_SUB_POINT_NUM; ++index) {
        const PrefSubPoint& point = result.sub_points[index];
        // Points without weight are skipped, which is why the index is printed: if only points 1
        // and 4 have weight, just those two follow SubPts. The list may also be empty.
        if (point.final_weight > 0)
            awb_log_buffer_printf(sensor_index, "%d(Gain:%d,%d,W:%.2f),", index, point.opinion.gain().r,
                                  point.opinion.gain().b, point.final_weight);
    }
}

void add_nodes(uint32_t sensor_index, int predictor, const ConfidenceRecord& confidence)
{
    awb_log_buffer_printf(sensor_index, "%d:", predictor);
    for (int node = 0; node < AWB2_IG_CONF_NODE_NUM; ++node) {
        // Values are printed as whole percent: 0.75 at node 4 gives 4-75. The test looks at the
        // raw value, so 0.004 is not skipped and prints as 4-0. If all nodes are 0, the
        // predictor's number and colon stand alone.
        if (const float value = confidence.graph.nodes[node].value; value != 0)
            awb_log_buffer_printf(sensor_index, "%d-%.0f,", node, value * 100);
    }
}

void add_predictors(uint32_t sensor_index, const awb2_only_part_t& gen2)
{
    awb_log_buffer_printf(sensor_index, "{IG}");
    for (int index = 0; index < AWB2_IG_NUM; ++index) {
        const awb2_ig_run_t& run = gen2.integrator.run[index];
        // The nodes of post are listed when the gain has confidence, those of pre when there is an
        // object weight or an exclusion strength. A predictor that meets both tests appears twice,
        // post first.
        if (run.gain.confidence != 0)
            add_nodes(sensor_index, index, run.post);
        if (run.object.weight != 0 || run.exclusion.strength != 0)
            add_nodes(sensor_index, index, run.pre);
    }
    awb_log_buffer_printf(sensor_index, "{OD}");
    for (int index = 0; index < AWB2_OD_NUM; ++index) {
        // Adding the index to AWB2_PROP_OD_CONF needs the properties of this group to be
        // consecutive and in the order of the index. A share of 0.25 at index 1 prints as 1:25.
        const float share =
            prop_value_if_valid(gen2.common.props, static_cast<awb2_prop_id_t>(AWB2_PROP_OD_CONF + index));
        if (share != 0)
            awb_log_buffer_printf(sensor_index, "%d:%.0f,", index, share * 100);
    }
}

} // namespace

void awb2_log_summary(const awb_inst_t& inst, const ReformattedGains& gains)
{
    const uint32_t sensor_index = inst.sensor_index;
    const awb2_only_part_t& gen2 = *inst.modules.gen2;
    add_frame(inst, gains);
    // The HDR module may be absent, and then its text is left out between the frame and the
    // assists.
    if (inst.modules.hdrwb)
        hdrwb_log_summary(inst);
    add_assists(sensor_index, gen2);
    add_statistics(sensor_index, gen2);
    add_fusion(sensor_index, gen2);
    // Prints the result of gen2.prefpx; gen2.hdr_prefpx is a separate instance and has no part in
    // this group.
    add_preference(sensor_index, inst.frame.light_value, gen2.prefpx.result);
    add_predictors(sensor_index, gen2);
    awb_log_buffer_printf(sensor_index, "\n");
}

} // namespace awb
