/*
 * Fills the face records of `tuning.normal`, one function for each feature. The assist and the
 * preference both go through `tune_face_statistics`, which sets single fields and leaves the rest
 * of the shared record alone. What the functions write twice gets the same value each time, so
 * they can be combined in any order.
 */
#include "simulator/tuning/face_v1.h"

namespace sim {
namespace {

using enum Light;

// The whole frame counts as 100000 here, so a fortieth is 2500.
constexpr awb_face_ramp_t kFullFromAFortieth{0, 2500, 0, 100};

/// What the assist and the preference both need.
void tune_face_statistics(config::awb_groupnormal_Param& group)
{
    awb_facecmn_Param& common = group.facecmn;
    common.luma_lo = 1;
    common.luma_hi = 255;
    common.ast_gone_lv_thr = 10;
    common.pref_gone_gain_thr = 50 * 50;
    common.conf_dec.dft = 5;
    // The speed sits in the preference's record, but the assist needs it too: `face_blocks` in
    // nvram.cpp passes it on as the default speed.
    group.facepref.speed = 25;

    // These count only once `stat_mode` is raised above 0.
    common.central_weight = 1;
    common.luma_ratio = 2;
    common.chroma_thr = 100;
    common.lm_wt = {0, 100, 0, 50};
    common.cv_curve = {.x = {50, 150, 300}, .y = {100, 50, 0}};
}

} // namespace

void tune_face_assist(Tuning& tuning, const Sensor& sensor)
{
    // The lamps whose points the calibration record holds for each light code.
    constexpr Light kLamps[AWB_LIGHT_NUM] = {kD50,       kHorizon, kTungsten, kTriBand,
                                             kCoolWhite, kD50,     kD65,      kDaylightFluorescent};
    // The skin points below lie in this sensor's XY domain, so `sensor` must be the one that the
    // rest of `tuning` was calibrated for.
    const Calibration calibration(sensor);
    tune_face_statistics(tuning.normal);

    awb_faceast_Param& ast = tuning.normal.faceast;
    ast.enable = 1;
    fill(ast.ast_tol, 20);
    for (int light = 0; light < AWB_LIGHT_NUM; ++light)
        fill(ast.ast_ref_face_xy[light], calibration.point(sensor.see(kLightSkin, kLamps[light])));
    fill(ast.ast_mult, awb_face_mult_t{AWB_GAIN_UNIT, AWB_GAIN_UNIT});
    ast.ast_w_d2 = ast.ast_w_d = 50;

    ast.ast_p0_curve = kFullFromAFortieth;
    fill(ast.ast_p1_nonneu_tab, 100);
    fill(ast.ast_p1_tab, 100);
    for (awb_face_shift_tables_t& tables : ast.ast_shift_wt_tbl) {
        fill(tables.above, 256);
        fill(tables.below, 256);
    }
    ast.ast_p3_curve = {0, 4, 0, 100};
    ast.ast_p4_curve = {0, 1000, 0, 100};
    ast.ast_calcp3_conf = {0, 100};
    // With 100 at every point the curve is flat, and the x positions matter only once a y is
    // changed.
    ast.ast_calcp3_tab = {.x = {0, 200, 400}, .y = {100, 100, 100}};
}

void tune_face_preference(Tuning& tuning)
{
    tune_face_statistics(tuning.normal);

    awb_facepref_Param& pref = tuning.normal.facepref;
    pref.enable = 1;
    // Hues are in thousandths of a degree: 23000 with a tolerance of 2000 gives 21 to 25 degrees.
    fill(pref.pref_light_target, awb_hue_sat_t{.hue = 23000});
    pref.pref_hue_tol = 2000;
    fill(pref.pref_restrict_tab, 100);
    pref.pref_p0_curve = kFullFromAFortieth;
    fill(pref.pref_p1_tab, 100);
    pref.pref_rg_range = pref.pref_bg_range = pref.pref_g_range = {.outside = 100, .inside = 100};
}

void tune_face_segmentation(Tuning& tuning)
{
    awb_facecmn_Param& common = tuning.normal.facecmn;
    common.aifa_en = 1;
    common.luma_ratio = 2;
    common.skin_chroma_thr = 200;
    common.conf_wt = {0, 255, 128, 128};
}

} // namespace sim
