/*
 * Picks the target gain in two stages that share inst.gains. The first stage takes the mix of the
 * present lights, whole or blended with a fallback point when neutral blocks are few, and falls
 * back entirely when no light is present. The second stage is a fixed chain of corrections on
 * inst.gains.target. The lights, their probabilities and the block thresholds must therefore be up
 * to date in the instance beforehand.
 */
#include "gen1/prediction/predict.h"

#include "assists/color_sensor/color_sensor.h"
#include "assists/sun/sun_assist.h"
#include "core/output/mwb2.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/modules/face_glue.h"
#include "gen1/prediction/fallback.h"
#include "gen1/prediction/light_mix.h"
#include "gen1/prediction/preference.h"
#include "gen1/prediction/scene_targets.h"
#include "gen1/state.h"

namespace awb {
namespace {

PointPair points_of(const LightMix& mix, awb_rotation_t rotation)
{
    return {awb_gain_to_xy(mix.preferred, rotation), awb_gain_to_xy(mix.plain, rotation)};
}

/// Frames with much of the greenish fluorescents are left out: those blocks may as well be foliage.
void remember_frame(awb_inst_t& inst, const LightMix& mix)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    const PerLight<LightStat>& lights = inst.light_stats.lights;
    const int32_t blocks = inst.light_prob.total;
    const int32_t greenish = std::max(lights[AWB_LIGHT_CWF].pb_count, lights[AWB_LIGHT_DF].pb_count);
    // The larger of the two counts is compared, not their sum: with a threshold of 50, counts of
    // 30 and 40 still let the frame in. A block count equal to the minimum is enough, while a
    // greenish count equal to its threshold is too much.
    if (blocks >= inst.tuning.temporalpredictor.min_neutral_count && greenish < gen1.thresholds.fluorescent_count)
        gen1.history.push({inst.frame.light_value, blocks, points_of(mix, inst.rotation())});
    // This stands outside the test above, so a frame that the history refuses can still reach the
    // colour sensor.
    if (csast_is_supported(inst.sensor_index))
        csast_enqueue_double_temp(inst.sensor_index);
}

void take_mix(awb_inst_t& inst, const LightMix& mix)
{
    Gains& gains = inst.gains;
    gains.prediction_state = ReliableMode::kReliable;
    gains.target = mix.preferred;
    gains.target_no_pref = mix.plain;
    gains.full_wb = mix.full;
    AWB_LOG(inst.log, "[%d] Reliable  PB %d  Thr %d  Target %3d %3d %3d", inst.sensor_index, inst.light_prob.total,
            inst.light_stats.thresholds.reliable, AWB_RGB(gains.target));
}

/// The fewer the neutral blocks, the nearer to the fallback.
void blend_with_fallback(awb_inst_t& inst, const LightMix& mix)
{
    const awb_rotation_t rotation = inst.rotation();
    const int32_t blocks = inst.light_prob.total;
    const int32_t reliable = inst.light_stats.thresholds.reliable;
    const PointPair own = points_of(mix, rotation);
    const PointPair fallback = predict_neutral_temporal(inst, own.preferred.x);

    Gains& gains = inst.gains;
    gains.prediction_state = ReliableMode::kPartlyReliable;
    // The blend is done on points, and the result becomes a gain afterwards. With 30 blocks and a
    // threshold of 120, the target lies a quarter of the way from the fallback to the own point.
    gains.target = awb_xy_to_gain(awb_interp_xy(blocks, 0, reliable, fallback.preferred, own.preferred), rotation);
    gains.target_no_pref = awb_xy_to_gain(awb_interp_xy(blocks, 0, reliable, fallback.plain, own.plain), rotation);
    // Here the full gain follows the blended target; mix.full is used in take_mix alone.
    gains.full_wb = gains.target;
    const awb_gain_t fallback_gain = awb_xy_to_gain(fallback.preferred, rotation);
    AWB_LOG(inst.log,
            "[%d] NonReliable  PB %d  Thr %d  ST %3d %3d %3d  Mix %3d %3d %3d  MixNoP %3d %3d %3d Target %3d %3d %3d "
            "TarNoP %3d %3d %3d",
            inst.sensor_index, blocks, reliable, AWB_RGB(fallback_gain), AWB_RGB(mix.preferred), AWB_RGB(mix.plain),
            AWB_RGB(gains.target), AWB_RGB(gains.target_no_pref));
}

void predict_from_lights(awb_inst_t& inst)
{
    const LightMix mix = mix_lights(inst);
    // A frame lit by the strobe leaves no entry in the history. The others are offered to it
    // before the blend asks for the fallback.
    if (inst.frame.strobe_fired == 0)
        remember_frame(inst, mix);
    // A count equal to the threshold already counts as reliable, so the blend sees counts below
    // it.
    if (inst.light_prob.total < inst.light_stats.thresholds.reliable)
        blend_with_fallback(inst, mix);
    else
        take_mix(inst, mix);
}

void predict_without_lights(awb_inst_t& inst)
{
    Gains& gains = inst.gains;
    gains.prediction_state = ReliableMode::kNotReliable;
    // With no mix there is no own point to hand over as a hint, hence nullopt.
    gains.target = awb_xy_to_gain(predict_neutral_temporal(inst, std::nullopt).preferred, inst.rotation());
    gains.target_no_pref = gains.full_wb = gains.target;
    AWB_LOG(inst.log, "[%d] NoAnyReliable  PB %d  Thr %d  Target %3d %3d %3d", inst.sensor_index, inst.light_prob.total,
            inst.light_stats.thresholds.reliable, AWB_RGB(gains.target));
}

} // namespace

void predict_awbgain(awb_inst_t& inst)
{
    if (inst.modules.gen1->lights_present.any())
        predict_from_lights(inst);
    else
        predict_without_lights(inst);

    // The order matters, since the target is rewritten in place: the preference grid is looked up
    // with the colour that the scene colours and the sun assist have left.
    apply_extra_color_target(inst);
    apply_sky_color_target(inst);
    inst.gains.target = sa_apply_gain_target(inst.sensor_index, inst.gains.target, inst.common.StatCal);
    predict_face_pref_process(inst);
    awb1_pdamp_run(inst);
    prefer_color_v20(inst);
    apply_mwb2_shift(inst);
}

} // namespace awb
