/* The second generation's processors, in the order in which they run. */
#ifndef CHROMA_EQ_TUNING_GEN2_PROCESSORS_H
#define CHROMA_EQ_TUNING_GEN2_PROCESSORS_H

#include "chroma_eq/tuning/gen2/properties.h"

/* What a parent block is made of. With any other code the parent blocks are not built. */
enum awb2_pb_mode {
    AWB2_PB_MODE_DOMINANT_LIGHT = 1, /* the blocks of its most frequent light and of the lights near it */
    AWB2_PB_MODE_NON_NEUTRAL = 2,    /* only its blocks outside the light areas */
};

/* The statistics processor: the weighted grey world of the parent blocks. Its weights are percentages. */
typedef struct awb_statpx_Param {
    uint32_t enable;
    uint32_t area_lut;           /* 3D, over (LV, Xr, Yr) */
    uint32_t pb_mode;            /* enum awb2_pb_mode */
    uint32_t brightness_lut;     /* 2D, over (LV, 8-bit brightness) */
    uint32_t merge_distance_lut; /* over LV: |dXr| + |dYr| up to which the lights of a parent block are one */
    uint32_t second_area_enable;
    uint32_t second_area_lut; /* 2D, over (LV, Xr) */
} awb_statpx_Param;
AWB_ASSERT_SIZE(awb_statpx_Param, 28);

/* The gain processor: fuses the predictions. A level gets the confidence that the levels before it leave. */
typedef struct awb_gainpx_Param {
    uint16_t module_level_lut; /* 2D: the keys of its n-th curve are the predictors of level n */
} awb_gainpx_Param;
AWB_ASSERT_SIZE(awb_gainpx_Param, 2);

/* The non-reliable processor: stands in with recent gains, or a gain by light value, while the confidence is low. */
typedef struct awb_nonreliablepx_Param {
    uint8_t enable;
    uint8_t reserved0[3];
    float enqueue_threshold; /* the least confidence of a gain that is remembered */
    int16_t lv_diff_low;     /* from low to high the remembered gains lose their weight; both 0 for no limit */
    int16_t lv_diff_high;
    int32_t gain_dist_low; /* likewise, by the squared R/B distance */
    int32_t gain_dist_high;
    uint16_t spatial_r_lut; /* all three over LV */
    uint16_t spatial_b_lut;
    uint16_t lv_conf_lut;
    uint8_t reserved1[2];
    float conf_low; /* from low to high the fused gain takes over from the spatial gain */
    float conf_high;
} awb_nonreliablepx_Param;
AWB_ASSERT_SIZE(awb_nonreliablepx_Param, 36);

enum { AWB2_PREF_SUB_POINT_NUM = 16 };

/* Where a preference point gets its confidence and its gains. A property id of 0 means the light value. */
typedef struct awb2_pref_source_t {
    uint8_t enable;
    uint8_t reserved;
    awb2_prop_id_t conf_prop;
    awb2_prop_id_t gain_prop;
    uint16_t conf_lut;
    uint16_t r_lut;
    uint16_t b_lut;
} awb2_pref_source_t;
AWB_ASSERT_SIZE(awb2_pref_source_t, 12);

/* A preference that holds near one chromaticity: fully within the inner radius, not at all from the outer one. */
typedef struct awb2_pref_sub_point_t {
    awb2_pref_source_t source; /* gain LUTs over the gain property */
    int16_t x;
    int16_t y;
    uint32_t inner_radius;
    uint32_t outer_radius;
    uint8_t reserved[8];
} awb2_pref_sub_point_t;
AWB_ASSERT_SIZE(awb2_pref_sub_point_t, 32);

/* The preference processor: multiplies R and B by a preference, 512 = none. The sub points take their weight first,
 * then the assisted point; the default point gets the rest. */
typedef struct awb_preferencepx_Param {
    uint8_t enable;
    uint8_t temporal_percent; /* weight of the previous estimate's confidences */
    uint8_t reserved0[2];
    uint16_t default_r_lut; /* over (Xr, Yr, LV) */
    uint16_t default_b_lut;
    awb2_pref_source_t assisted; /* gain LUTs over (Xr, Yr, gain property) */
    uint8_t reserved1[4];
    awb2_pref_sub_point_t sub_points[AWB2_PREF_SUB_POINT_NUM];
} awb_preferencepx_Param;
AWB_ASSERT_SIZE(awb_preferencepx_Param, 536);

#endif
