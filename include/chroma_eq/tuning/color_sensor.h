/* Tuning records of the colour-sensor assist. Confidences, weights and ratios are percent, colour temperatures are
 * kelvin, and DUV is in 1/10000. */
#ifndef CHROMA_EQ_TUNING_COLOR_SENSOR_H
#define CHROMA_EQ_TUNING_COLOR_SENSOR_H

#include "chroma_eq/assists.h"
#include "chroma_eq/tuning/gen1/curves.h"
#include "chroma_eq/types.h"

enum {
    AWB_CS_NVRAM_REVISION = 21012700, /* the oldest revision of the NVRAM block that is taken */
};

enum {
    AWB_CS_IR_LEVELS = 10,  /* scaled IR ratios 0, 10, ..., 90 */
    AWB_CS_IR_CLASSES = 3,  /* low, middle, high */
    AWB_CS_CCT_NODES = 30,  /* of the p0 and p1 tables */
    AWB_CS_DUV_LEVELS = 26, /* -50, -40, ..., 200 */
    AWB_CS_CURVE_NODES = 7,
    AWB_CS_CURVE_D65 = 5, /* the node of the curve at which the sensor's gain is 1.0 */
    AWB_CS_WINDOWS = 16,
    AWB_CS2_CURVE_NODES = 12,
};

/* How much weight a block loses with its distance in X from a reference. */
typedef struct awb_cs_weight_set_t {
    awb_bounds_t confidence; /* over which the penalties come into force */
    int32_t distance[3];
    int32_t penalty[3];
} awb_cs_weight_set_t;

typedef struct awb_cs_lux_curve_t {
    int32_t lux[9];
    int32_t confidence[9];
} awb_cs_lux_curve_t;

typedef struct awb_cs_curve_node_t {
    int32_t cct[AWB_CS_NUM]; /* what each sensor reads under this light; ascending from node to node */
    awb_xy_t point;
} awb_cs_curve_node_t;

/* 100 from `low` to `high`, falling to 0 over `margin` on both sides. Without a margin it is a ramp from `low` up to
 * `high`. With both ends 0 it holds everything. */
typedef struct awb_cs_range_t {
    int32_t margin;
    int32_t low;
    int32_t high;
} awb_cs_range_t;

/* The readings under which one extra colour is looked for. */
typedef struct awb_cs_light_window_t {
    awb_cs_range_t cct;
    awb_cs_range_t ir_ratio;
    awb_cs_range_t lux;
} awb_cs_light_window_t;

/* Readings that are not to be trusted. */
typedef struct awb_cs_digger_window_t {
    awb_cs_range_t cct;
    awb_cs_range_t duv;
    awb_cs_range_t ir_ratio;
    awb_cs_range_t lv;
} awb_cs_digger_window_t;

/* The IR ratios of the three IR classes. */
typedef struct awb_cs_ir_descriptor_t {
    int32_t low;
    int32_t middle;
    int32_t high;
} awb_cs_ir_descriptor_t;

/* The DUV that real lights have at each CCT node: full confidence within `inner` of it, none beyond `outer`. */
typedef struct awb_cs_duv_band_t {
    int32_t center[10];
    int32_t inner[10];
    int32_t outer[10];
} awb_cs_duv_band_t;

typedef struct awb_cs_cct_duv_table_t {
    int32_t cct[10];
    awb_cs_duv_band_t bands[AWB_CS_IR_CLASSES];
} awb_cs_cct_duv_table_t;

/* A term of the double-sensor confidence: it runs between 0 and `peak` over `input`. */
typedef struct awb_cs_term_t {
    int32_t peak;
    awb_bounds_t input;
} awb_cs_term_t;

/* A pair of readings is remembered when it stays below all four. */
typedef struct awb_cs_enqueue_limits_t {
    int32_t cct_difference;
    int32_t ir_position_difference;
    int32_t lv_difference;
    int32_t scene_r_value;
} awb_cs_enqueue_limits_t;

/* What the NVRAM block and the database record have in common. */
typedef struct awb_cs_basic_tuning_t {
    int32_t enable;
    awb_cs_weight_set_t front_weights;
    int32_t p0_cct[AWB_CS_CCT_NODES];
    int32_t p0[AWB_CS_IR_LEVELS][AWB_CS_CCT_NODES];
    int32_t p1_cct[AWB_CS_CCT_NODES];
    int32_t p1[AWB_CS_DUV_LEVELS][AWB_CS_CCT_NODES];
    awb_cs_lux_curve_t p2[AWB_LV_CURVE_POINTS];
    int32_t daylight_ratio[AWB_CS_IR_LEVELS][AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS]; /* replaces awb_dayprob_Param */
    int32_t sta_gain_ratio[AWB_CS_IR_LEVELS][AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
    int32_t p5_ratio[AWB_CS_IR_LEVELS][AWB_ALGO_LV_CURVE_POINTS];
    awb_cs_curve_node_t curve[AWB_CS_CURVE_NODES];
    int32_t neutral_gain_ratio[11]; /* the sensor's share of the gain when 0, 10, ..., 100 % of the blocks agree */
    int32_t cs_ir_scaling_factor;
    awb_cs_light_window_t light_windows[AWB_CS_WINDOWS];
} awb_cs_basic_tuning_t;
AWB_ASSERT_SIZE(awb_cs_basic_tuning_t, 22340);
AWB_ASSERT_OFFSET(awb_cs_basic_tuning_t, curve, 21604);

/* The first generation's tuning. */
typedef struct awb_colorsensor_Param {
    awb_cs_basic_tuning_t basic;
    awb_cs_ir_descriptor_t front_ir;
    int32_t p2_by_lv_difference[9]; /* scene minus sensor: -40, -30, ..., 40 */
    awb_cs_cct_duv_table_t front_cct_duv;
    awb_cs_digger_window_t digger_windows[AWB_CS_WINDOWS];
    int32_t doublecs; /* 1: the inverse sensor is used too */
    awb_cs_term_t double_cct_term;
    awb_cs_weight_set_t inverse_weights;
    awb_cs_ir_descriptor_t inverse_ir;
    awb_cs_cct_duv_table_t inverse_cct_duv;
    awb_cs_term_t double_inverse_share_term;
    awb_cs_weight_set_t scene_weights; /* always at full strength */
    awb_cs_term_t double_scene_share_term;
    int32_t median_mode; /* 1: the scene's reference is its median X, otherwise its mean */
    awb_cs_term_t double_distance_term;
    awb_cs_term_t double_ir_term;
    awb_cs_term_t double_lv_term;
    awb_cs_term_t double_history_term;
    awb_cs_enqueue_limits_t enqueue_limits;
    int32_t p6_cct[10];
    int32_t p6[AWB_CS_IR_CLASSES][10];
    int32_t p1_lut_mod; /* 1 in these four: the table goes by IR class, otherwise by scaled IR ratio */
    int32_t dlp_lut_mode;
    int32_t sta_gain_lut_mode;
    int32_t p5_lut_mode;
} awb_colorsensor_Param;
AWB_ASSERT_SIZE(awb_colorsensor_Param, 24316);
AWB_ASSERT_OFFSET(awb_colorsensor_Param, doublecs, 23556);
AWB_ASSERT_OFFSET(awb_colorsensor_Param, median_mode, 24072);

typedef struct awb_cs2_sensor_tuning_t {
    uint16_t enable;
    uint8_t reserved0[4];
    uint16_t node_count;
    int32_t cct[AWB_CS2_CURVE_NODES]; /* ascending */
    int32_t x[AWB_CS2_CURVE_NODES];
    int32_t y[AWB_CS2_CURVE_NODES];
    uint16_t smoothing; /* weight of the previous CCT, 1024 = all */
    uint8_t reserved1[6];
    awb_bounds_t stable_count; /* valid readings over which the confidence rises from 0 to 100 */
} awb_cs2_sensor_tuning_t;

/* The second generation's tuning. */
typedef struct awb_colorsensor2_Param {
    awb_cs2_sensor_tuning_t sensors[AWB_CS_NUM];
} awb_colorsensor2_Param;
AWB_ASSERT_SIZE(awb_colorsensor2_Param, 336);

#endif
