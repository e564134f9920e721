/*
 * Estimates how likely each light is by multiplying its share of the neutral blocks with several
 * factors and normalising the products to percent. The shares come first, because the P2 factor
 * and its fades depend on them and on the block total. Each stage can find that nothing is left,
 * and the estimate then ends with no light marked as present.
 */
#include "gen1/estimation/probabilities.h"

#include <algorithm>
#include <span>

#include "assists/color_sensor/color_sensor.h"
#include "assists/sun/sun_assist.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/state.h"
#include "instance/instance.h"
#include "instance/light_shares.h"

namespace awb {
namespace {

/// P0, each light's share of the neutral parent blocks. False when no light has one.
bool estimate_shares(awb_inst_t& inst)
{
    awb1_light_prob_t& prob = inst.light_prob;
    prob.total = 0;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // The total adds up plain block counts, whereas the shares are made from the weighted
        // counts.
        prob.total += inst.light_stats.lights[light].pb_count;
        prob.rows.p0[light] = inst.light_stats.lights[light].weighted_count;
    }
    if (!normalize_percent(prob.rows.p0))
        return false;
    if (inst.tuning.refinement.p0.enable == 0)
        return true;
    // Dropping shares leaves a sum below 100, so the rest are normalised again. That second call
    // also reports the case in which nothing remains.
    drop_small_shares(prob.rows.p0, inst.tuning.refinement.p0, prob.total, inst.window.parent_block_count());
    return normalize_percent(prob.rows.p0);
}

/// P2, by how far the light's colour lies off the locus.
int32_t geometry_probability(const awb_inst_t& inst, int32_t light)
{
    const PreferClass kind = prefV2_light_class(light);
    const int32_t share = inst.light_prob.rows.p0[light];
    // 100 leaves the product unchanged. A light without a share can skip the projection, as its
    // product is zero anyway.
    if (kind == kPreferNone || share == 0)
        return 100;
    const Tuning& tuning = inst.tuning;
    // The projection reads the calibrated sums, so cali_awb_light_stat has to run first for the
    // same frame.
    const LocusProjection projection =
        pref_locus_project(daylight_locus(tuning.calibrate), inst.light_stats.calibrated[light]);
    int32_t p2 = locus_probability(tuning.prefercolor, kind, projection);

    const awb_p2_fade_t& fade = tuning.refinement.p2;
    if (fade.enable == 0)
        return p2;
    // The fades pull P2 back towards 100 where it deserves less trust. The first two do so when
    // there are few neutral blocks or the light value is low, the third as the light's own share
    // grows. Each starts from the result of the one before.
    p2 =
        ramp_at(inst.light_prob.total, {0, percent_of(inst.window.parent_block_count(), fade.grid_percent)}, {100, p2});
    p2 = ramp_at(inst.frame.light_value, {0, fade.lv}, {100, p2});
    return ramp_at(share, fade.p0, {p2, 100});
}

int32_t lower_by_extra_colors(const awb_inst_t& inst, int32_t light, int32_t p2)
{
    return lower_by_extra_color_weights(inst.modules.gen1->extra_colors, &awb1_extra_color_entry_t::p2_weight, light,
                                        p2, [&](uint8_t, int32_t strength, int32_t lowered) {
                                            // The clamp applies after each extra colour, so the
                                            // next one starts from a value within 0 to 100.
                                            const int32_t limited = awb_clamp(lowered, 0, 100);
                                            AWB_LOG(inst.log, "[%d] ExtraColor[%d] Mode_P2 Weight %d  P2 %d ",
                                                    inst.sensor_index, light, strength, limited);
                                            return limited;
                                        });
}

/// The factors other than the share.
void estimate_factors(awb_inst_t& inst)
{
    awb1_light_prob_t& prob = inst.light_prob;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        prob.rows.p1[light] = lv_curve_at(inst.tuning.p1.probability[light], inst.frame.algo_light_value);
        // The value before the sun assist's adjustment is kept apart in `p2_org`, while the row
        // holds the adjusted one that enters the product. P3 is fixed at 100 and takes no part in
        // it.
        prob.p2_org[light] = lower_by_extra_colors(inst, light, geometry_probability(inst, light));
        prob.rows.p2[light] = sa_adjust_p2(inst.sensor_index, light, prob.p2_org[light]);
        prob.rows.p3[light] = 100;
    }
    prob.ma = awbma_get_light_eqv_weight(inst);
    prob.p5 = csast_cal_p5_prob(inst.sensor_index);
}

/// False when the factors leave nothing of any light.
bool combine_factors(awb1_light_prob_t& prob)
{
    awb_light_prob_t& rows = prob.rows;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // Five factors of 100 make 10,000,000,000, which needs 64 bits. Dividing by 1000 brings
        // that to 10,000,000, which fits the 32-bit row. The divisor is common to all lights, so
        // apart from rounding it cancels out in the normalisation.
        const int64_t product =
            int64_t{rows.p0[light]} * prob.p5[light] * rows.p1[light] * rows.p2[light] * prob.ma[light];
        rows.p[light] = static_cast<int32_t>(awb_div_round64(product, 1000));
    }
    return normalize_percent(rows.p);
}

void log_probabilities(const Logger& log, const awb1_light_prob_t& prob)
{
    AWB_LOG(log,
            "P0 " AWB_LIGHT_ROW_FORMAT "P1 " AWB_LIGHT_ROW_FORMAT "P2 " AWB_LIGHT_ROW_FORMAT "MA " AWB_LIGHT_ROW_FORMAT
            "P  " AWB_LIGHT_ROW_FORMAT,
            AWB_LIGHT_ROW(prob.rows.p0), AWB_LIGHT_ROW(prob.rows.p1), AWB_LIGHT_ROW(prob.rows.p2),
            AWB_LIGHT_ROW(prob.ma), AWB_LIGHT_ROW(prob.rows.p));
}

} // namespace

void estimate_light(awb_inst_t& inst)
{
    auto& present = inst.modules.gen1->lights_present;
    // Cleared before anything can return, so an early exit does not leave the marks of the
    // previous frame.
    present.reset();
    if (!estimate_shares(inst))
        return;
    estimate_factors(inst);
    if (!combine_factors(inst.light_prob))
        return;
    log_probabilities(inst.log, inst.light_prob);
    // Presence follows the share and not the final probability, so a light that the factors
    // reduced to zero still counts as present.
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        present[light] = inst.light_prob.rows.p0[light] > 0;
}

} // namespace awb
