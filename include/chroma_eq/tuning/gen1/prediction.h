/* How the first generation turns the lights of a frame into a gain, and what it does without them. */
#ifndef CHROMA_EQ_TUNING_GEN1_PREDICTION_H
#define CHROMA_EQ_TUNING_GEN1_PREDICTION_H

#include "chroma_eq/tuning/gen1/curves.h"

/* The light values between which the expected colour runs from the low to the high spatial gain. */
typedef struct awb_spatpredictor_Param {
    awb_bounds_t neutral; /* for frames with too few neutral blocks */
    awb_bounds_t light[AWB_LIGHT_NUM];
} awb_spatpredictor_Param;
AWB_ASSERT_SIZE(awb_spatpredictor_Param, 72);

/* How far a light's measured colour is trusted over its expected one: percent, by algorithm light value. */
typedef struct awb_dayprob_Param {
    int32_t probability[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_dayprob_Param;
AWB_ASSERT_SIZE(awb_dayprob_Param, 736);

/* Which frames are remembered for scenes without neutral blocks. */
typedef struct awb_temporalpredictor_Param {
    int32_t min_neutral_count;                        /* parent blocks */
    int32_t fluorescent_percent[AWB_LV_CURVE_POINTS]; /* of the grid; CWF and DF must each stay below it */
} awb_temporalpredictor_Param;
AWB_ASSERT_SIZE(awb_temporalpredictor_Param, 80);

/* How far the remembered frames are trusted over the expected colour. */
typedef struct awb_nonneutral_Param {
    int32_t slope;                              /* percent lost per 256 units of X beyond the threshold */
    int32_t offset_threshold;                   /* X distance between frame and history that costs nothing */
    int32_t temporal_prob[AWB_LV_CURVE_POINTS]; /* percent */
} awb_nonneutral_Param;
AWB_ASSERT_SIZE(awb_nonneutral_Param, 84);

/* Moves the expected colour of daylight toward that of its warmest parent blocks. */
typedef struct awb_sunset_Param {
    int32_t enable;
    awb_bounds_t lv;
    int32_t min_daylight_count; /* parent blocks */
    awb_bounds_t share;         /* of the daylight parent blocks, 256 = all */
    int32_t x_max;              /* the window runs from the warm edge of the daylight area to here */
    uint8_t reserved[4];
} awb_sunset_Param;
AWB_ASSERT_SIZE(awb_sunset_Param, 32);

/* The cool, green corner of a fluorescent area, where foliage in daylight lies and the light is trusted less. */
typedef struct awb_sub_window_t {
    int32_t enable;
    int32_t mode; /* 0: trust is lowest in the area's corner; otherwise at the vertex */
    awb_bounds_t lv;
    int32_t ratio;   /* trust left at the lowest, 256 = all */
    awb_xy_t origin; /* the window lies right of and below this point */
    awb_xy_t vertex;
} awb_sub_window_t;

typedef struct awb_subwinf_Param {
    awb_sub_window_t window;
} awb_subwinf_Param;
AWB_ASSERT_SIZE(awb_subwinf_Param, 36);

typedef struct awb_subwincwf_Param {
    awb_sub_window_t window;
} awb_subwincwf_Param;
AWB_ASSERT_SIZE(awb_subwincwf_Param, 36);

enum { AWB_SKY_POINTS = 4 };

/* The gain for a sky of one colour. */
typedef struct awb_sky_point_t {
    int32_t position; /* percent of the window's X range, ascending */
    int32_t r;        /* 512 = 1.0 */
    int32_t b;
} awb_sky_point_t;

/* Finds blue sky along one border of the frame and pulls the gain toward a daylight gain. */
typedef struct awb_sky_Param {
    int32_t enable;
    int32_t counter_max; /* frames to fade in and out, at most 255 */
    int32_t lv_ramp;     /* at most 180 */
    awb_sky_point_t points[AWB_SKY_POINTS];
    awb_box_t window; /* all four bounds inclusive */
    awb_bounds_t level;
    awb_bounds_t lv;
    awb_bounds_t count;     /* parent blocks in one border band, from no confidence to full */
    int32_t outside_weight; /* percent, as in awb_lv_trapezoid_t */
    int32_t inside_weight;
} awb_sky_Param;
AWB_ASSERT_SIZE(awb_sky_Param, 108);

#endif
