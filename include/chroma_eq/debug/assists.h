/* What the scene assists write into the debug records of the two generations. */
#ifndef CHROMA_EQ_DEBUG_ASSISTS_H
#define CHROMA_EQ_DEBUG_ASSISTS_H

#include "chroma_eq/types.h"

/* Two 16-bit values that readers take as one word, high << 16 | low. */
typedef struct awb_dbg_halves_t {
    uint16_t low;
    uint16_t high;
} awb_dbg_halves_t;

typedef struct awb_dbg_rb_gain_t {
    uint32_t r;
    uint32_t b;
} awb_dbg_rb_gain_t;

/* ---- AI colour map, first generation ---- */

/* Means over the blocks that the assist moved into one light. */
typedef struct awb_dbg_ma_light_t {
    uint32_t final_weight; /* 10000 = all the way; the others are percent */
    uint32_t confidence;
    uint32_t light_weight;
    uint32_t window_weight;
    uint32_t exposure_weight;
} awb_dbg_ma_light_t;

/* Everything after `header` is 0 while the assist is not active. */
typedef struct awb1_dbg_map_assist_t {
    uint32_t version;
    uint32_t header;
    awb_gain_t gain; /* smoothed, with the calibration gain applied */
    awb_xy_t point;
    uint32_t confidence;
    awb_dbg_rb_gain_t target_gain;
    uint32_t target_confidence;
    uint32_t light;
    uint32_t overall_weight;
    uint32_t moved_percent; /* of the grid's blocks */
    uint32_t badly_exposed_blocks;
    uint32_t feature_flags;
    awb_dbg_ma_light_t lights[AWB_LIGHT_NUM - 1]; /* from AWB_LIGHT_T on */
    uint32_t c1_gluma;
    uint32_t mean_green;
    uint32_t c2_var;
    uint32_t mean_variance;
    uint32_t c3_dist;
    uint32_t mean_distance;
    uint32_t nn_light_weight;
    uint32_t eqv_light_weight;
    uint32_t eqv_w[AWB_LIGHT_NUM];
    uint32_t reserved;
} awb1_dbg_map_assist_t;
AWB_ASSERT_SIZE(awb1_dbg_map_assist_t, 272);

/* ---- Sun and sky ---- */

typedef struct awb_dbg_sa_color_t {
    uint8_t daylight_weight;
    uint8_t p2_weight;
    uint8_t gain_weight;
    uint8_t mode;
} awb_dbg_sa_color_t;

typedef struct awb_dbg_sa_box_t {
    int16_t y_max;
    int16_t x_min;
    int16_t y_min;
    int16_t x_max;
} awb_dbg_sa_box_t;

/* A region of blocks or cells. Its ends are exclusive. */
typedef struct awb_dbg_sa_roi_t {
    uint16_t x1;
    uint16_t x0;
    uint16_t y1;
    uint16_t y0;
} awb_dbg_sa_roi_t;

/* The support code, both states and the date are always written, the rest only while the assist is active. */
typedef struct awb1_dbg_sun_assist_t {
    uint32_t frame;
    uint32_t support_code;
    uint32_t zoom_ratio;
    int32_t light_value;
    uint32_t stable_cv;
    uint32_t p0;
    uint32_t p1;
    uint32_t p2;
    uint32_t strength;
    uint32_t effective_state;
    uint32_t state;
    uint32_t scene_prob[2];
    awb_dbg_rb_gain_t gain_in;
    awb_dbg_rb_gain_t gain_after_extra_colors;
    awb_dbg_rb_gain_t gain_after_sky;
    uint32_t color_area_ratio[8];
    awb_dbg_sa_color_t colors[8];
    uint8_t window_enable[4];
    uint32_t match_count;
    uint32_t match_weight_sum;
    uint32_t reserved;
    awb_dbg_sa_roi_t map_roi;
    awb_dbg_halves_t cell_size; /* high: width, low: height; the same in the three pairs below */
    uint8_t window_strength[4];
    awb_dbg_sa_box_t color_boxes[8];
    awb_dbg_sa_box_t window_boxes[4];
    awb_dbg_sa_roi_t stat_roi;
    awb_dbg_halves_t sensor_size;
    awb_dbg_halves_t crop_offset;
    awb_dbg_halves_t crop_size;
    uint32_t date;
    uint32_t orientation;
} awb1_dbg_sun_assist_t;
AWB_ASSERT_SIZE(awb1_dbg_sun_assist_t, 296);
AWB_ASSERT_OFFSET(awb1_dbg_sun_assist_t, map_roi, 156);

typedef struct awb2_dbg_sa_roi_t {
    int16_t x0;
    int16_t x1;
    int16_t y0;
    int16_t y1;
} awb2_dbg_sa_roi_t;

/* The second generation's summary, written under the same rule. */
typedef struct awb2_dbg_sun_assist_t {
    uint32_t frame;
    uint8_t support_code;
    uint8_t effective_state;
    uint8_t state;
    uint8_t p1;
    int16_t strength;
    int16_t orientation;
    awb2_dbg_sa_roi_t stat_roi;
    uint32_t sensor_width;
    uint32_t sensor_height;
    uint32_t crop_x;
    uint32_t crop_y;
    uint32_t crop_width;
    uint32_t crop_height;
    uint32_t zoom_ratio;
    int16_t light_value;
    int16_t stable_cv;
    int16_t p0;
    int16_t p2;
    uint32_t date;
    awb2_dbg_sa_roi_t map_roi;
    int16_t cell_width;
    int16_t cell_height;
} awb2_dbg_sun_assist_t;
AWB_ASSERT_SIZE(awb2_dbg_sun_assist_t, 72);

/* ---- Colour sensors ---- */

/* A reading, truncated. */
typedef struct awb1_dbg_cs_reading_t {
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t c;
    int32_t w;
    int32_t ir_ratio;
    int32_t lux;
    int32_t cct;
    int32_t duv; /* x 10000, as are x and y */
    int32_t x;
    int32_t y;
} awb1_dbg_cs_reading_t;

/* A light's point with and without the sensor's block weights. low: X + 5000, high: Y + 5000. */
typedef struct awb1_dbg_cs_light_t {
    awb_dbg_halves_t weighted;
    awb_dbg_halves_t camera;
} awb1_dbg_cs_light_t;

typedef struct awb1_dbg_cs_queued_t {
    int32_t cct;
    int32_t ir_ratio;
    int32_t lux;
} awb1_dbg_cs_queued_t;

typedef struct awb1_dbg_color_sensor_t {
    int32_t flags; /* the enable byte, sign-extended, OR the double-sensor tuning word shifted left by 1 */
    awb1_dbg_cs_reading_t front;
    awb1_dbg_cs_light_t lights[AWB_LIGHT_NUM];
    int32_t sta_gain_ratio[AWB_LIGHT_NUM];
    int32_t p5[AWB_LIGHT_NUM];
    int32_t p5_ratio;
    int32_t front_r_value;
    awb_xy_t front_point;
    awb_dbg_rb_gain_t front_gain;
    uint8_t neutral_gain_prob[AWB_LIGHT_NUM];
    int32_t p0;
    int32_t p1;
    int32_t p2;
    int32_t confidence;
    awb1_dbg_cs_reading_t inverse;
    int32_t scene_r_value;
    int32_t inverse_r_value;
    awb_xy_t inverse_point;
    int32_t inverse_neutral_r;
    int32_t inverse_neutral_b;
    int32_t double_terms[7];
    int32_t double_confidence;
    awb1_dbg_cs_queued_t queued_inverse; /* the newest pair of readings that agreed; untouched without one */
    awb1_dbg_cs_queued_t queued_front;
} awb1_dbg_color_sensor_t;
AWB_ASSERT_SIZE(awb1_dbg_color_sensor_t, 348);
AWB_ASSERT_OFFSET(awb1_dbg_color_sensor_t, inverse, 224);

/* One sensor in the second generation's block; written only while its reading is in use. */
typedef struct awb2_dbg_color_sensor_t {
    uint32_t r;
    uint32_t g;
    uint32_t b;
    uint32_t c;
    uint32_t w;
    int16_t ir_ratio;
    uint16_t reserved0;
    uint32_t lux;
    int16_t x; /* x 10000, as are y and duv */
    int16_t y;
    int16_t cct;
    int16_t duv;
    int16_t neutral_x;
    int16_t neutral_y;
    int16_t gain_r;
    int16_t gain_b;
    int16_t stable_conf;
    uint16_t reserved1;
} awb2_dbg_color_sensor_t;
AWB_ASSERT_SIZE(awb2_dbg_color_sensor_t, 48);

#endif
