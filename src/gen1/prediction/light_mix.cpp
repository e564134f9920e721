/*
 * Mixes the lights present in the frame into one gain, as a mean weighted by their probabilities.
 * For each light it predicts the gains, divides the probability between the light itself, the
 * faces and the colour sensor, and adds the weighted gains to running sums, which are divided by
 * the total at the end. The probabilities and the list of present lights must be ready beforehand;
 * the division is written back into the rows beside them.
 */
#include "gen1/prediction/light_mix.h"

#include "assists/color_sensor/color_sensor.h"
#include "assists/sun/sun_assist.h"
#include "gen1/modules/face_glue.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

/// How a light's probability is divided.
struct Shares {
    // Falls below zero when the colour sensor claims more than the faces have left.
    int32_t own = 0; ///< may be negative
    int32_t face = 0;
    int32_t color_sensor = 0;
};

// Adds without normalising, so a sum means nothing until mix_lights divides it by the total.
void accumulate(awb_gain_t& sum, int32_t weight, const awb_gain_t& gain)
{
    sum = per_channel(sum, gain, [weight](int32_t so_far, int32_t channel) { return so_far + weight * channel; });
}

int32_t color_sensor_share(const awb_inst_t& inst, int32_t light, int32_t probability)
{
    if (!csast_is_supported(inst.sensor_index))
        return 0;
    // The share is read back by the next call for the same sensor and light, so this one has to
    // come first.
    csast_cal_postlight_prob(inst.sensor_index, light, probability);
    const int32_t share = csast_get_postlight_prob(inst.sensor_index, light);
    AWB_LOG(inst.log, "[%d] Light(%d) FinalGainProb(after face):%d   CSAstGainProb:%d \n", inst.sensor_index, light,
            probability, share);
    return share;
}

// A probability of 80 with 30 for the faces leaves 50; if the colour sensor takes 20 of that, the
// light keeps 30. The three shares add up to the original 80 as long as the faces take no more
// than the light has. The light's prediction must be filled already, since the face calculation
// starts from one of its points.
Shares divide_probability(awb_inst_t& inst, int32_t light)
{
    awb_light_prob_t& rows = inst.light_prob.rows;
    const awb_xy_t point =
        awb1_get_light_rec_value(inst.modules.gen1->predictions[light], inst.tuning.faceast.p3_point);
    const face_p3_result_t face =
        awb1_face_calc_p3(inst, light, point, inst.tuning.calibrate.xy[AWB_LAMP_D65], rows.p[light]);
    const int32_t after_face = awb_clamp(rows.p[light] - face.p3, 0, 100);
    const int32_t color_sensor = color_sensor_share(inst, light, after_face);
    // Two different results of the face calculation are recorded: `share` goes to `p3`, while
    // `p_face` holds the weight that the mix uses.
    rows.p3[light] = face.share;
    rows.p_face[light] = face.p3;
    rows.p_final[light] = after_face - color_sensor;
    return {rows.p_final[light], face.p3, color_sensor};
}

void add_light(const awb_inst_t& inst, int32_t light, const Shares& shares, const char* name, const awb_gain_t& gain,
               awb_gain_t& sum)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    // Only this term depends on the light's own gain. The face and colour sensor gains are the
    // same for every light, and enter the preferred and the plain sum alike.
    accumulate(sum, shares.own, gain);
    accumulate(sum, shares.face, gen1.modules.face.gain);
    accumulate(sum, shares.color_sensor, gen1.color_sensor_gain);
    AWB_LOG(inst.log,
            "[%d] Light(%d), P(%d), P3(%d),Pfinal(%.3d), %s (%d,%d,%d),Pface (%.3d), FaceGain(%d,%d,%d),Pcs (%.3d), "
            "CSGain(%d,%d,%d),Accumulated outputGain(%d,%d,%d)\n",
            inst.sensor_index, light, inst.light_prob.rows.p[light], inst.light_prob.rows.p3[light], shares.own, name,
            AWB_RGB(gain), shares.face, AWB_RGB(gen1.modules.face.gain), shares.color_sensor,
            AWB_RGB(gen1.color_sensor_gain), AWB_RGB(sum));
}

void log_light(const awb_inst_t& inst, int32_t light)
{
    const LightStat& stat = inst.light_stats.lights[light];
    const LightPrediction& prediction = inst.modules.gen1->predictions[light];
    AWB_LOG(inst.log,
            "L%d  PB %3d  WPB %6d  RGB Sum %8d %8d %8d  XrYr %5d %5d  EqvProb %3d  Spat %3d %3d %3d  Curr %3d %3d %3d  "
            "Eqv %3d %3d %3d  Pref %3d %3d %3d  Limit %d\n",
            light, stat.pb_count, stat.block_count, AWB_RGB(stat.sum), stat.xy.x, stat.xy.y, prediction.eqv_prob,
            AWB_RGB(prediction.spatial.gain), AWB_RGB(prediction.current.gain), AWB_RGB(prediction.equivalent.gain),
            AWB_RGB(inst.modules.gen1->thresholds.prefer_gain[light]), prediction.limit);
}

} // namespace

LightMix mix_lights(awb_inst_t& inst)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    LightMix sums;
    int32_t total = 0;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // An absent light adds nothing to the sums or the total, and its prediction and rows are
        // not touched here.
        if (!gen1.lights_present[light])
            continue;
        // Has to precede the division and both sums, which read this light's prediction.
        predict_light_gain(inst, light);
        const Shares shares = divide_probability(inst, light);
        add_light(inst, light, shares, "AwbGain", gen1.predictions[light].awb_gain, sums.preferred);
        add_light(inst, light, shares, "AwbGainNoPref", gen1.predictions[light].equivalent_no_pref, sums.plain);
        // The full sum gives the light its whole probability and its measured gain, with no part
        // for faces, colour sensor or light value.
        accumulate(sums.full, inst.light_prob.rows.p[light], awb_rgb_to_gain(light_sum(inst, light)));
        total += inst.light_prob.rows.p[light];
        log_light(inst, light);
    }
    // One divisor serves all three sums because a light's shares normally add up to its `p`.
    // Probabilities of 60 and 20 with channel gains of 200 and 100 give 14000 / 80 = 175.
    const auto mean = [total](const awb_gain_t& sum) {
        return per_channel(sum, [total](int32_t channel) { return awb_div_round(channel, total); });
    };
    // The sun assist adjusts only the preferred mean; the other two leave as plain averages.
    return {sa_apply_ref_w_color_gain(inst.sensor_index, inst.frame.algo_light_value, mean(sums.preferred)),
            mean(sums.plain), mean(sums.full)};
}

} // namespace awb
