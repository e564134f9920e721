/*
 * Turns on optional parts of a tuning, so that fuzzed frames reach code that the plain sample
 * leaves idle. Each function covers one area: fixed numbers give its tables a usable shape, and
 * draws from the input pick the switches and modes. `switch_features_on` decides for each area in
 * turn whether to apply it, and all of them edit the same `Tuning`, so a later one builds on what
 * an earlier one wrote.
 */
#include "fuzz/features.h"

#include <utility>

#include "simulator/tuning/face_v1.h"
#include "simulator/tuning/gen2.h"
#include "simulator/tuning/luts.h"

namespace fuzz {
namespace {

using sim::fill;
using sim::Tuning;

// The sky, reference, extra colour and match windows all share this box, which reaches 900 to
// either side of zero on both axes.
constexpr awb_box_t kEverywhere{.x_max = 900, .x_min = -900, .y_max = 900, .y_min = -900};
constexpr sa_curve3_t kRising{0, 100, 1024, 0, 512, 1024};

template <class Table>
void ascend(Table& table, int first, int step)
{
    // `std::exchange` hands out the current value and stores the next: a first of 2000 and a step
    // of 700 give 2000, 2700, 3400 and so on. A negative step makes the table fall.
    for (auto& entry : table)
        entry = std::exchange(first, first + step);
}

void pacing(Input& input, Tuning& tuning)
{
    awb_misc_Param& misc = tuning.normal.misc;
    misc.cache_enable = input.below(2);
    misc.latency_enable = input.below(2);
    misc.fps_ctrl_enable = input.below(2);
    misc.conv_ctrl_enable = input.below(2);
    misc.cache_hit_frames = 1;
    misc.cache_fixed_fps = misc.fps_ctrl_target = 10;
    misc.cache_thresholds = misc.latency_thresholds = {20, 20, 40};
    misc.conv_ctrl_rate = misc.latency_rate = 15000;
    ascend(misc.scene_detect, 1, 1);
    // Copied last, so that both groups get the finished record, including the fields that this
    // function left alone.
    tuning.normal2.misc = misc;
}

void block_weights(Input& input, Tuning& tuning)
{
    awb_weightcontrol_Param& weights = tuning.normal.weightcontrol;
    // The assignment zeroes every field it does not name, so it has to come before the lines that
    // fill in the rest.
    weights = {.preset_enable = input.below(2), .preset_width = 16, .preset_height = 12};
    fill(weights.preset_weights, 100);
    weights.roi_enable = input.below(2);
    // The region grid takes its size from the preset grid, so a change to 16 x 12 above carries
    // over.
    weights.roi_width = weights.preset_width;
    weights.roi_height = weights.preset_height;
    weights.inclusive[0] = {128, 1, 14, 1, 10};
    weights.exclusive[0] = {64, 4, 6, 4, 6};
    tuning.normal2.weightcontrol = weights;
    // One draw, from 0 to 4, goes to both groups, so they agree on the zoom.
    tuning.normal.info.zoom_level = tuning.normal2.info.zoom_level = input.below(5);
}

void light_statistics(Input& input, Tuning& tuning)
{
    awb_statlimit_Param& limit = tuning.normal.statlimit;
    // The mode is 0, 1 or 2. The whole record is replaced here, so the tables must be filled
    // afterwards.
    limit = {.mode = static_cast<int>(input.below(3)), .level_ramp = 10, .lv = {0, 60}};
    fill(limit.strength, 16);
    fill(limit.day_prob_penalty, 10);
    fill(limit.level, awb_bounds_t{10, 200});
    tuning.normal.statsmooth.enable = input.below(2);
    fill(tuning.normal.statsmooth.margin, 60);
    tuning.normal.pbweight.mode = input.below(4);
    tuning.normal.sky = {.enable = 1,
                         .counter_max = 2,
                         .points = {{0, 900, 700}, {30, 900, 700}, {60, 950, 650}, {100, 950, 650}},
                         .window = kEverywhere,
                         .level = {0, 255},
                         .lv = {0, 180},
                         .count = {1, 20},
                         .inside_weight = 100};
}

void preference_grid(Input& input, Tuning& tuning)
{
    constexpr awb_prefer_base_curve_t kBase{2, {0, 100}, {512, 540}, {512, 490}};
    constexpr awb_prefer_assist_curve_t kAssisted{2, {0, 100}, {500, 520}, {530, 512}};
    awb_prefercolorv20_Param& grid = tuning.normal.prefercolorv20;
    grid = {.enable = 1, .coefficient = {1, 1, 1}, .extra_point_count = 2, .x_weight = 1, .y_weight = 1};
    // Each source has a draw of its own. `below` excludes its bound, hence the `+ 1` that lets
    // `AWB_PREFER_SOURCE_FACE` itself come up.
    for (std::int32_t& source : grid.source)
        source = input.below(AWB_PREFER_SOURCE_FACE + 1);
    grid.divide_by_third = input.below(2);
    // The assignment above left these at zero; ones make the cell ratio 1 and keep both inverse
    // weights in play.
    grid.cell_numerator = grid.cell_denominator = grid.inverse_weight = grid.inverse_square_weight = 1;
    grid.assist_count = AWB_PREFER_WEIGHT_POINTS;
    ascend(grid.assist_value, 0, 50);
    ascend(grid.assist_weight, 0, 14);
    int x = -700;
    for (awb_prefer_row_t& row : grid.rows) {
        // `x` is raised before it is stored, so the rows start at -600 and go on with -500, -400
        // and so on. Within a row, `y` falls instead: 90, 30, -30.
        row.x = x += 100;
        ascend(row.y, 90, -60);
        fill(row.base, kBase);
        fill(row.assist, kAssisted);
    }
    fill(grid.extra_points, awb_prefer_point_t{{-100, 10}, kBase, kAssisted});
}

void face_modes(Input& input, Tuning& tuning)
{
    // The simulator's face tuning comes first, as the modes drawn below are edits on top of it.
    sim::tune_face_preference(tuning);
    tuning.normal.facecmn.stat_mode = input.below(4);
    tuning.normal.facecmn.landmark_weight = input.below(3);
    tuning.normal.facecmn.avoid_face_en = input.below(4);
    tuning.normal.facecmn.size_reduce_en = input.below(2);
    tuning.normal.facepref.pref_sat_target_en = input.below(2);
    fill(tuning.normal.facepref.pref_light_target, awb_hue_sat_t{23000, 35000});
}

void face_references(Input& input, Tuning& tuning)
{
    awb_faceast_Param& ast = tuning.normal.faceast;
    ast.ast_multi_face = 1;
    ast.fd_map_en = input.below(2);
    ascend(ast.size_ratio_thr, 1, 20);
    fill(ast.size_wt, 100);
    fill(ast.race_wt, 100);
    fill(ast.race_cv_range, awb_bounds_t{10, 90});
    for (std::uint8_t i = 0; i < AWB_LIGHT_NUM; ++i) {
        // The table takes the first reference point that the tuning already holds for each light.
        ast.xy_table[i] = ast.ast_ref_face_xy[i][0];
        // The braces forbid narrowing: `i` is a `std::uint8_t` and fits as it is, but `i % 3` is
        // an int and needs the cast. The remainder runs 0, 1, 2, 0 over the lights, so
        // neighbouring entries differ in it.
        ast.refs[i] = {1, 20, 0, static_cast<std::uint8_t>(i % 3), {0, 100}, i, {i, i}, 2, {0, 100}, {i, i}, {i, i}};
    }
}

void second_face_modes(Input& input, Tuning& tuning)
{
    // Only switches and modes are drawn here; every other field of the record keeps what the
    // tuning gave it.
    awb_faceawb_Param& face = tuning.normal2.faceawb;
    face.pd_en = input.below(2);
    face.luma_w_en = input.below(2);
    face.luma_rej_en = input.below(2);
    face.chroma_rej_en = input.below(2);
    face.conf_mode = input.below(3);
    face.chroma_w_en = input.below(2);
    face.lut_out_mode = input.below(4);
    face.aifa_erode_en = input.below(2);
}

void color_sensors(Input& input, Tuning& tuning)
{
    awb_colorsensor_Param& sensor = tuning.normal.colorsensor;
    sensor.doublecs = input.below(2);
    sensor.front_ir = sensor.inverse_ir = {10, 100, 500};
    // Both weight sets are copied from the front weights already in the tuning rather than made up
    // here.
    sensor.inverse_weights = sensor.scene_weights = sensor.basic.front_weights;
    sensor.enqueue_limits = {5000, 5000, 5000, 0};
    // The seven terms get the same weight and range, so none of them is left without a say.
    for (awb_cs_term_t* term :
         {&sensor.double_cct_term, &sensor.double_inverse_share_term, &sensor.double_scene_share_term,
          &sensor.double_distance_term, &sensor.double_ir_term, &sensor.double_lv_term, &sensor.double_history_term})
        *term = {100, {0, 100}};
    // `below` is called once per pass, so the five modes vary independently of each other.
    for (std::int32_t* mode : {&sensor.median_mode, &sensor.p1_lut_mod, &sensor.dlp_lut_mode, &sensor.sta_gain_lut_mode,
                               &sensor.p5_lut_mode})
        *mode = input.below(2);
    ascend(sensor.front_cct_duv.cct, 2000, 700);
    sensor.digger_windows[0].cct = sensor.basic.light_windows[0].cct = {500, 3000, 6000};
    fill(sensor.basic.sta_gain_ratio, 50);
    fill(sensor.basic.p5_ratio, 50);
}

void sun_corrections(Input& input, Tuning& tuning)
{
    // Half the time the configuration id stays as the tuning has it, while the data below is
    // filled in either way.
    if (input.one_in(2))
        tuning.aisa.aisanvram.config_id = SA_NVRAM_CFG_ID_REF_WINDOWS;
    sa_tuning_t& sun = tuning.aisa.aisanvram.data;
    sun.grey_point.enable = 1;
    sun.grey_point.block_weight = sun.grey_point.confidence = kRising;
    // `~0u` sets every bit of the class mask, so no class is left out.
    sun.ref_w_colors[0] = {.id = 1, .light_mask = 0xFF, .class_mask = ~0u, .area_weight = kRising};
    fill(sun.ref_w_colors[0].lv_weight, 100);
    sun.ref_w_windows[0] = {1, kEverywhere, 900, 800, 1};
    // The draw is 0 to 2 and the 1 added makes the mode 1 to 3, so it is never 0.
    sun.extra_colors[0] = {.mode = static_cast<std::uint8_t>(1 + input.below(3)),
                           .gain_scale = 1024,
                           .xy_shift = 20,
                           .target = {900, 512, 800},
                           .box = kEverywhere,
                           .class_mask = {~0u, ~0u},
                           .luma = {0, 255},
                           .lv = {0, 180},
                           .area_ramp = {0, 100},
                           .strength = {0, 100}};
    sun.match_windows[0] = {1, 50, 10, 10, kEverywhere, {~0u, ~0u}, {0, 255}, {0, 180}};
}

void map_corrections(Input& input, Tuning& tuning)
{
    awb_ma_tuning_t& map = tuning.aima.aimanvram.data;
    map.distance_term_enable = map.exposure_mask.enable = map.eqv_weight.enable = 1;
    // The mode is drawn from 0 to 5, and the window and the feature box below are set whichever
    // comes up.
    map.special = {.enable = 1, .mode = static_cast<int>(input.below(6)), .scale_distance = {0, 100}};
    map.window = {1, -500, 500, 500, -500, 20, 20, 20, 20};
    map.feature_boxes[0] = {1, -1, -500, 500, 500, -500};
}

void hdr_modes(Input& input, Tuning& tuning)
{
    awb_hdrconfig_Param& config = tuning.hdrwb.hdrconfig;
    config.protection_mode = input.below(4);
    // Any value from 0 to 255 can come up, unlike the modes around it, which have two to four
    // choices.
    config.slope_limit = input.below(256);
    config.ccm_enable = input.below(2);
    config.se_hdr_enable = input.below(2);
    config.stop_method = input.below(3);
    config.smooth_nodes = input.below(2);
}

void predictors(Input& input, Tuning& tuning)
{
    config::awb_groupnormal2_Param& group = tuning.normal2;
    // `add_lut` stores the curve in the group and returns the number to refer to it by. The
    // detector, the predictor and the preference source below all use this one, so it must be
    // added first, and to this same group.
    const std::uint16_t curve = sim::add_lut(group, sim::Curve{{0, 0.2f}, {100, 0.8f}});
    awb2_od_param_t& detector = group.objectdetector.detectors[1] = sim::detector_around(group, {0, 0}, 400);
    // A single draw gives both axes the same edge, either 0 or 50.
    detector.soft_edge_x = detector.soft_edge_y = input.below(2) * 50;
    detector.modifiers[0] = {1, {}, static_cast<std::uint16_t>(input.below(9)), curve, ~0u};

    awb2_ig_param_t& predictor = group.integrator.predictors[2];
    predictor.conf = sim::confidence_from(curve, input.below(256));
    predictor.gain = sim::fixed_gain(group, {900, 512, 800});
    // The detector source is offset by 1 to name `detectors[1]`, the one set up above.
    predictor.object = {1, {}, 0.5f, {AWB2_IG_SOURCE_DETECTOR + 1, AWB2_IG_SOURCE_SKIN, 1}};
    // The exclusion borrows the first node of `predictor.conf`, so the confidence has to be
    // assigned before this line.
    predictor.exclusion = {.enable = 1,
                           .lut = sim::add_lut(group, sim::Table2d{{-100, {{-100, 20}, {100, 80}}}}),
                           .strength_scale = 1,
                           .x_scale_nodes = {predictor.conf.nodes[0]}};
    sim::set_predictor_levels(group, {{2, 1}, {0}});
    group.statpx.second_area_enable = input.below(2);
    // The second area reads the same table as the first, so the switch above never points at a
    // missing one.
    group.statpx.second_area_lut = group.statpx.area_lut;

    // One table serves as both `r_lut` and `b_lut`, and again for the record's own gains.
    const std::uint16_t unity = sim::add_lut(group, AWB_GAIN_UNIT);
    const awb2_pref_source_t source{.enable = 1, .conf_lut = curve, .r_lut = unity, .b_lut = unity};
    group.preferencepx = {1, 50, {}, unity, unity, source, {}, {{source, 0, 0, 100, 500}}};
}

} // namespace

void switch_features_on(Input& input, Tuning& tuning)
{
    // The list holds plain function pointers, so every feature must keep the signature
    // `void(Input&, Tuning&)`. Order counts too, since the features draw from one input and write
    // to one tuning.
    for (const auto feature :
         {pacing, block_weights, light_statistics, preference_grid, face_modes, face_references, second_face_modes,
          color_sensors, sun_corrections, map_corrections, hdr_modes, predictors}) {
        // Each feature has its own chance of one in three, so a run may combine several or have
        // none.
        if (input.one_in(3))
            feature(input, tuning);
    }
}

} // namespace fuzz
