/* Tuning of the sun and sky assist. Weights and probabilities have 1024 = 1.0 unless a field says otherwise, and all
 * four edges of a box belong to it. */
#ifndef CHROMA_EQ_TUNING_SUN_ASSIST_H
#define CHROMA_EQ_TUNING_SUN_ASSIST_H

#include <stdalign.h>

#include "chroma_eq/assists.h"
#include "chroma_eq/tuning/gen1/curves.h"
#include "chroma_eq/types.h"

/* Every field of this record starts a 32-bit slot, however narrow it is. The rest of the slot is not read. */
#define SA_SLOT alignas(4)

enum {
    SA_NVRAM_CFG_ID = 9384001,
    SA_NVRAM_CFG_ID_REF_WINDOWS = 2013301, /* the same, with the reference-white windows in use */
};

enum {
    SA_SCENE_NUM = 2,
    SA_SCENE_ITEM_NUM = 10,
    SA_REF_W_COLOR_NUM = 8,
    SA_EXTRA_COLOR_NUM = 8,
    SA_MATCH_WIN_NUM = 4,
    SA_SKY_TARGET_NUM = 4,
    SA_LOCUS_POINT_NUM = 7,
};

/* Two straight pieces through three points, level beyond them. */
typedef struct sa_curve3_t {
    SA_SLOT int16_t x0;
    SA_SLOT int16_t x1;
    SA_SLOT int16_t x2;
    SA_SLOT int16_t y0;
    SA_SLOT int16_t y1;
    SA_SLOT int16_t y2;
} sa_curve3_t;
AWB_ASSERT_SIZE(sa_curve3_t, 24);

typedef struct sa_range_t {
    SA_SLOT int16_t low;
    SA_SLOT int16_t high;
} sa_range_t;

/* A class of object that speaks for a scene. */
typedef struct sa_obj_item_t {
    SA_SLOT int8_t object_class;            /* SA_CLASS_NONE ends the list */
    SA_SLOT int16_t weight;                 /* of the class's share of the frame; 0 skips the entry */
    int32_t lv_weight[AWB_LV_CURVE_POINTS]; /* percent */
    SA_SLOT uint8_t luma_check;             /* 1: blocks outside `luma` count half */
    sa_range_t luma;
    SA_SLOT uint8_t xy_check; /* 1: blocks outside `box` count half */
    awb_box_t box;
} sa_obj_item_t;
AWB_ASSERT_SIZE(sa_obj_item_t, 116);

/* Objects that are taken to be white. */
typedef struct sa_ref_w_color_t {
    SA_SLOT uint8_t id;                          /* 0: off; 1: the gain moves to make them white */
    SA_SLOT uint8_t light_mask;                  /* one bit per light code */
    uint32_t class_mask;                         /* one bit per class */
    sa_curve3_t area_weight;                     /* by their share of the grid */
    int32_t lv_weight[AWB_ALGO_LV_CURVE_POINTS]; /* percent */
} sa_ref_w_color_t;
AWB_ASSERT_SIZE(sa_ref_w_color_t, 128);

/* Picks a reference white's blocks by their colour in place of their light. */
typedef struct sa_ref_w_window_t {
    uint32_t enable;
    awb_box_t box;
    uint32_t gain_r; /* applied on top of the gain that makes them white */
    uint32_t gain_b;
    int32_t min_cells; /* of the block's class */
} sa_ref_w_window_t;
AWB_ASSERT_SIZE(sa_ref_w_window_t, 32);

enum sa_extra_color_mode {
    SA_EXTRA_COLOR_OFF = 0,
    SA_EXTRA_COLOR_ON = 1,
    SA_EXTRA_COLOR_WITH_GREY_POINT = 2, /* the weight also follows the grey-point probability */
    SA_EXTRA_COLOR_RELATIVE = 3,        /* the target is a factor on the gain */
};

/* How much a colour lowers one light's probabilities, 256 = by its whole weight. */
typedef struct sa_light_factors_t {
    SA_SLOT int16_t p2;
    SA_SLOT int16_t daylight;
} sa_light_factors_t;

/* A colour of known objects, such as grass, that must not be taken for the colour of the light. */
typedef struct sa_extra_color_t {
    SA_SLOT uint8_t mode;       /* an sa_extra_color_mode */
    SA_SLOT int8_t ramp_frames; /* to reach the full weight or to lose it */
    SA_SLOT int16_t gain_scale; /* 256 = 1.0 */
    SA_SLOT int16_t xy_shift;   /* how far the target follows the blocks' place in the box, 64 = 1.0 */
    awb_gain_t target;
    sa_light_factors_t light_factors[AWB_LIGHT_NUM];
    SA_SLOT int8_t lv_fade;
    awb_box_t box;
    uint32_t class_mask[2];
    sa_range_t luma;
    sa_range_t lv;
    sa_range_t area_ramp;
    sa_range_t grey_point_ramp;
    sa_range_t strength; /* percent; low: outside the light-value window, high: inside it */
} sa_extra_color_t;
AWB_ASSERT_SIZE(sa_extra_color_t, 160);

/* Blocks that match a window count less in the statistics. */
typedef struct sa_match_win_t {
    SA_SLOT uint8_t enable;
    int32_t strength; /* 32 = the whole block; only the low 24 bits are read */
    SA_SLOT int8_t luma_fade;
    SA_SLOT int8_t lv_fade;
    awb_box_t box;
    uint32_t class_mask[2];
    sa_range_t luma;
    sa_range_t lv;
    uint32_t reserved[2];
} sa_match_win_t;
AWB_ASSERT_SIZE(sa_match_win_t, 64);

typedef struct sa_sky_target_t {
    SA_SLOT int16_t position; /* of the sky's colour, in percent of the box's width */
    int32_t gain_r;
    int32_t gain_b;
} sa_sky_target_t;

typedef struct sa_sky_def_t {
    SA_SLOT uint8_t enable;
    SA_SLOT int8_t ramp_frames;
    SA_SLOT int8_t lv_fade;
    sa_sky_target_t targets[SA_SKY_TARGET_NUM];
    awb_box_t box;
    sa_range_t luma;
    sa_range_t lv;
    sa_range_t area_ramp;
    sa_range_t strength; /* percent; low: outside the light-value window, high: inside it */
} sa_sky_def_t;
AWB_ASSERT_SIZE(sa_sky_def_t, 108);

typedef struct sa_locus_point_t {
    awb_xy_t point;        /* X must rise from point to point */
    awb_xy_t predicted[3]; /* the grey point at each of the three light values */
    int32_t y_max;         /* of a block that counts as grey at this X */
    SA_SLOT int8_t dead_zone;
    int32_t gain[2]; /* must not be 0 */
} sa_locus_point_t;
AWB_ASSERT_SIZE(sa_locus_point_t, 48);

typedef struct sa_grey_point_def_t {
    SA_SLOT uint8_t enable;
    SA_SLOT int16_t lv0;
    SA_SLOT int16_t lv1;
    SA_SLOT int16_t lv2;
    sa_locus_point_t locus[SA_LOCUS_POINT_NUM];
    sa_curve3_t block_weight; /* by the block's mean confidence */
    sa_curve3_t confidence;   /* by the predicted X */
} sa_grey_point_def_t;

/* The part of the record that may be stored scrambled. */
typedef struct sa_tuning_t {
    sa_curve3_t p0_curve;                  /* by the digital zoom, 1024 = none */
    int32_t p1_table[AWB_LV_CURVE_POINTS]; /* percent */
    int32_t reserved0[4];
    sa_curve3_t p2_curve; /* by how stable the scene is */
    uint8_t reserved1[24];
    sa_curve3_t strength_curve;             /* by the product of the three */
    sa_curve3_t class_curves[SA_CLASS_NUM]; /* a cell's weight by its confidence */
    sa_obj_item_t scenes[SA_SCENE_NUM][SA_SCENE_ITEM_NUM];
    sa_ref_w_color_t ref_w_colors[SA_REF_W_COLOR_NUM];
    sa_extra_color_t extra_colors[SA_EXTRA_COLOR_NUM];
    sa_match_win_t match_windows[SA_MATCH_WIN_NUM];
    sa_sky_def_t sky;
    int32_t day_prob[AWB_LIGHT_NUM]
                    [AWB_ALGO_LV_CURVE_POINTS]; /* what a light keeps of its daylight probability outdoors */
    sa_grey_point_def_t grey_point;
    uint32_t reserved2;
    SA_SLOT uint8_t speed; /* percent of the remaining distance per frame */
    SA_SLOT uint8_t fade_speed;
    SA_SLOT int16_t min_step; /* percent */
    uint32_t date;
    uint32_t version;
    uint32_t algo_version;
    uint8_t reserved3[20];
    SA_SLOT uint8_t zoom_mode; /* 1: zoom is measured against the statistics' field, otherwise the sensor's */
    sa_ref_w_window_t ref_w_windows[SA_REF_W_COLOR_NUM];
    uint8_t reserved4[848];
} sa_tuning_t;

typedef struct awb_aisanvram_Param {
    uint32_t config_id;
    uint32_t enable;
    uint32_t key; /* 0: no data; NVRAM_KEY_PLAIN: `data` is plain; otherwise the key that it is scrambled with */
    sa_tuning_t data;
} awb_aisanvram_Param;
AWB_ASSERT_SIZE(awb_aisanvram_Param, 8008);
AWB_ASSERT_OFFSET(awb_aisanvram_Param, data.scenes, 728);
AWB_ASSERT_OFFSET(awb_aisanvram_Param, data.grey_point, 6452);
AWB_ASSERT_OFFSET(awb_aisanvram_Param, data.speed, 6856);
AWB_ASSERT_OFFSET(awb_aisanvram_Param, data.ref_w_windows, 6904);

#endif
