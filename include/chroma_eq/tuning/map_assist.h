/* Tuning of the AI colour-map assist. Weights are percent and distances are |dX| + |dY| unless a field says
 * otherwise. */
#ifndef CHROMA_EQ_TUNING_MAP_ASSIST_H
#define CHROMA_EQ_TUNING_MAP_ASSIST_H

#include "chroma_eq/assists.h"
#include "chroma_eq/tuning/gen1/curves.h"
#include "chroma_eq/types.h"

enum {
    AWB_MA_FEATURE_BOXES = 4,
};

/* A weight for each light area, by light value. */
typedef struct awb_ma_light_weights_t {
    int32_t outside; /* for a colour in no light area */
    int32_t by_light[AWB_LIGHT_NUM][AWB_LV_CURVE_POINTS];
} awb_ma_light_weights_t;

/* Blocks close to the network's colour get `near_weight`, which goes to 100 with the distance. */
typedef struct awb_ma_distance_term_t {
    awb_bounds_t distance;
    int32_t near_weight;
} awb_ma_distance_term_t;

/* Changes the assist's weight with the number of badly exposed blocks. */
typedef struct awb_ma_exposure_mask_t {
    int32_t enable;
    awb_bounds_t luma;  /* a block at or beyond either end is badly exposed */
    awb_bounds_t count; /* over which the weight goes from `few_weight` to `many_weight` */
    int32_t few_weight;
    int32_t reserved;
    int32_t many_weight[AWB_LV_CURVE_POINTS];
    int32_t applies_to[AWB_LIGHT_NUM]; /* by the light of the network's colour */
} awb_ma_exposure_mask_t;

/* What happens to a block whose weight reaches the special mode's threshold. */
enum awb_ma_special_mode {
    AWB_MA_SPECIAL_SCALE = 0,              /* its weight is scaled with its distance */
    AWB_MA_SPECIAL_REDUCE = 1,             /* it counts less in the statistics, by its distance */
    AWB_MA_SPECIAL_SCALE_AND_REDUCE = 2,   /* both */
    AWB_MA_SPECIAL_MISMATCH = 4,           /* it counts less when its light is not the network's */
    AWB_MA_SPECIAL_SCALE_AND_MISMATCH = 5, /* the first and the last */
};

typedef struct awb_ma_special_t {
    int32_t enable;
    int32_t mode; /* an awb_ma_special_mode */
    awb_bounds_t scale_distance;
    int32_t threshold;    /* percent; version 1 compares it with the weight in 1/10000 for the reductions */
    int32_t scale_factor; /* 1024 = 1.0 */
    awb_bounds_t reduce_distance;
    awb_bounds_t reduction; /* 32 = the whole block */
    int32_t mismatch_reduction;
} awb_ma_special_t;

/* Only blocks inside this window are moved; the weight fades out over the ramps around it. */
typedef struct awb_ma_window_t {
    int32_t enable;
    int32_t x_low;
    int32_t x_high;
    int32_t y_high;
    int32_t y_low;
    int32_t x_low_ramp;
    int32_t x_high_ramp;
    int32_t y_high_ramp;
    int32_t y_low_ramp;
} awb_ma_window_t;

/* A misleading colour. The more blocks show it, the further the output gain moves to the network's. */
typedef struct awb_ma_feature_box_t {
    int32_t enable;
    int32_t scene_class; /* of the sun and sky assist; -1 takes blocks of any class */
    int32_t x_low;       /* all four edges belong to the box */
    int32_t x_high;
    int32_t y_high;
    int32_t y_low;
    awb_bounds_t dark_lv; /* over which the weight goes from `dark_weight` to `middle_weight` */
    int32_t dark_weight;
    int32_t middle_weight;
    awb_bounds_t bright_lv; /* and from there to `bright_weight` */
    int32_t reserved;
    int32_t bright_weight;
    awb_bounds_t count;
    awb_bounds_t count_weight;
} awb_ma_feature_box_t;
AWB_ASSERT_SIZE(awb_ma_feature_box_t, 72);

/* Lowers the probability of the lights that the map does not show. */
typedef struct awb_ma_eqv_weight_t {
    int32_t enable;
    awb_ma_light_weights_t light_weights;
    int32_t floor;           /* what an absent light keeps when the map is trusted fully */
    awb_bounds_t confidence; /* mean per block, over which the floor falls from 100 */
} awb_ma_eqv_weight_t;

typedef struct awb_ma_smoothing_t {
    int32_t enable;
    int32_t speed;            /* percent of the remaining distance per map */
    int32_t confidence_range; /* by how many percent a map without confidence is followed more slowly */
} awb_ma_smoothing_t;

/* The part of the record that may be stored scrambled. */
typedef struct awb_ma_tuning_t {
    int32_t version; /* 21 adds the equivalent weights, 30 the smoothing and one confidence for all blocks */
    awb_ma_config_t config;
    awb_bounds_t var_thr;  /* variance over which the confidence falls from 100 to 0 */
    awb_bounds_t illu_thr; /* green level over which it rises from 0 to 100 */
    int32_t reserved0[2];
    awb_bounds_t dist; /* spread of the cells over which it falls from 100 to 0 */
    int32_t reserved1[4];
    awb_ma_light_weights_t c4_nn_light_wt;      /* by the light of the network's colour */
    awb_ma_light_weights_t block_light_weights; /* by the light of the block that is moved */
    awb_ma_distance_term_t distance_term;
    int32_t reserved2[5];
    int32_t blend_to_mean; /* how far each cell is moved to the map's mean */
    int32_t reserved3;
    awb_ma_exposure_mask_t exposure_mask;
    awb_ma_special_t special;
    awb_ma_window_t window;
    awb_ma_feature_box_t feature_boxes[AWB_MA_FEATURE_BOXES];
    awb_ma_eqv_weight_t eqv_weight;
    awb_ma_smoothing_t smoothing;
    int32_t model_id; /* only logged */
    int32_t distance_term_enable;
    int32_t reserved4[436];
} awb_ma_tuning_t;

typedef struct awb_aimanvram_Param {
    uint32_t header; /* logged and shown in the debug record */
    uint32_t nvram_enable;
    uint32_t time_key; /* 0: no data; NVRAM_KEY_PLAIN: `data` is plain; otherwise the key that it is scrambled with */
    awb_ma_tuning_t data;
} awb_aimanvram_Param;
AWB_ASSERT_SIZE(awb_aimanvram_Param, 4336);
AWB_ASSERT_OFFSET(awb_aimanvram_Param, data.c4_nn_light_wt, 176);
AWB_ASSERT_OFFSET(awb_aimanvram_Param, data.exposure_mask, 1440);
AWB_ASSERT_OFFSET(awb_aimanvram_Param, data.feature_boxes, 1656);
AWB_ASSERT_OFFSET(awb_aimanvram_Param, data.distance_term_enable, 2588);

#endif
