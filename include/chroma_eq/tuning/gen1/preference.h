/* The casts that the first generation leaves on purpose, such as some warmth under tungsten. */
#ifndef CHROMA_EQ_TUNING_GEN1_PREFERENCE_H
#define CHROMA_EQ_TUNING_GEN1_PREFERENCE_H

#include "chroma_eq/tuning/gen1/curves.h"

/* Factors on the red and blue gain, 512 = 1.0. */
typedef struct awb_rb_factor_t {
    int32_t r;
    int32_t b;
} awb_rb_factor_t;

/* A factor on each light's gain, by algorithm light value. A channel of 0 counts as 512. */
typedef struct awb_prefergain_Param {
    awb_gain_t gain[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_prefergain_Param;
AWB_ASSERT_SIZE(awb_prefergain_Param, 2208);

/* The class shift. Its distances lie in the plane of 16384 log10(R/G) and 16384 log10(B/G), where the daylight locus
 * is a line through the origin: a "position" runs along that line, an "offset" across it. */
enum {
    AWB_PREFER_CLASSES = 3, /* tungsten, warm fluorescent, shade */
    AWB_PREFER_POSITION_POINTS = 21,
    AWB_PREFER_POSITION_STEP = 500,
    AWB_PREFER_OFFSET_POINTS = 11,
    AWB_PREFER_OFFSET_STEP = 100
};

typedef struct awb_prefer_along_t {
    int32_t keys[AWB_PREFER_POSITION_POINTS];  /* ascending */
    int32_t shift[AWB_PREFER_POSITION_POINTS]; /* along the locus */
} awb_prefer_along_t;

/* The offset that is balanced away whole, by position. */
typedef struct awb_prefer_limit_t {
    int32_t add_excess; /* non-zero: the offset beyond the limit counts as position too */
    int32_t above[AWB_PREFER_POSITION_POINTS];
    int32_t below[AWB_PREFER_POSITION_POINTS];
} awb_prefer_limit_t;

/* The probability P2 by offset, 256 = 100%. Warm fluorescent is sampled at twice the step. */
typedef struct awb_prefer_p2_t {
    int32_t above[AWB_PREFER_OFFSET_POINTS];
    int32_t below[AWB_PREFER_OFFSET_POINTS];
} awb_prefer_p2_t;

typedef struct awb_prefer_factors_t {
    awb_rb_factor_t position[AWB_PREFER_POSITION_POINTS]; /* at the keys of awb_prefer_along_t */
    awb_rb_factor_t above[AWB_PREFER_OFFSET_POINTS];      /* by the offset beyond the limit */
    awb_rb_factor_t below[AWB_PREFER_OFFSET_POINTS];
} awb_prefer_factors_t;

typedef struct awb_prefercolor_Param {
    int32_t threshold[AWB_PREFER_CLASSES]; /* position up to which a colour is balanced whole */
    awb_bounds_t lv[AWB_PREFER_CLASSES];   /* from dim_percent of the excess to all of it */
    int32_t dim_percent[AWB_PREFER_CLASSES][AWB_PREFER_POSITION_POINTS]; /* by the position beyond the threshold */
    awb_prefer_along_t along[AWB_PREFER_CLASSES];
    awb_prefer_limit_t limit[AWB_PREFER_CLASSES];
    awb_prefer_p2_t p2[AWB_PREFER_CLASSES];
    awb_prefer_factors_t factors[AWB_PREFER_CLASSES];
} awb_prefercolor_Param;
AWB_ASSERT_SIZE(awb_prefercolor_Param, 2604);
AWB_ASSERT_OFFSET(awb_prefercolor_Param, p2, 1308);

/* Prefer colour 2.0: factors tuned at the nodes of a grid over the XY domain, and at a few free points. */
enum {
    AWB_PREFER_GRID_ROWS = 10,
    AWB_PREFER_GRID_LINES = 4,
    AWB_PREFER_EXTRA_POINTS = 9,
    AWB_PREFER_BASE_POINTS = 8,
    AWB_PREFER_ASSIST_POINTS = 4,
    AWB_PREFER_WEIGHT_POINTS = 8
};

/* A node's factors by light value, at an assist weight of 0. */
typedef struct awb_prefer_base_curve_t {
    int32_t count;
    int32_t lv[AWB_PREFER_BASE_POINTS];
    int32_t r[AWB_PREFER_BASE_POINTS];
    int32_t b[AWB_PREFER_BASE_POINTS];
} awb_prefer_base_curve_t;

/* The same at an assist weight of 100. */
typedef struct awb_prefer_assist_curve_t {
    int32_t count;
    int32_t lv[AWB_PREFER_ASSIST_POINTS];
    int32_t r[AWB_PREFER_ASSIST_POINTS];
    int32_t b[AWB_PREFER_ASSIST_POINTS];
} awb_prefer_assist_curve_t;

typedef struct awb_prefer_row_t {
    int32_t x;                        /* ascending from row to row */
    int32_t y[AWB_PREFER_GRID_LINES]; /* descending */
    awb_prefer_base_curve_t base[AWB_PREFER_GRID_LINES];
    awb_prefer_assist_curve_t assist[AWB_PREFER_GRID_LINES];
} awb_prefer_row_t;
AWB_ASSERT_SIZE(awb_prefer_row_t, 628);

typedef struct awb_prefer_point_t {
    awb_xy_t xy;
    awb_prefer_base_curve_t base;
    awb_prefer_assist_curve_t assist;
} awb_prefer_point_t;
AWB_ASSERT_SIZE(awb_prefer_point_t, 160);

/* Readings of the first colour sensor, and one of the face assist. Any other id is the sensor's light value. */
enum awb_prefer_source {
    AWB_PREFER_SOURCE_LV = 0,
    AWB_PREFER_SOURCE_CCT = 1,
    AWB_PREFER_SOURCE_R = 2,
    AWB_PREFER_SOURCE_G = 3,
    AWB_PREFER_SOURCE_B = 4,
    AWB_PREFER_SOURCE_C = 5,
    AWB_PREFER_SOURCE_W = 6,
    AWB_PREFER_SOURCE_IR = 7,
    AWB_PREFER_SOURCE_CIE_X = 8,
    AWB_PREFER_SOURCE_CIE_Y = 9,
    AWB_PREFER_SOURCE_LUX = 10,
    AWB_PREFER_SOURCE_DUV = 11,
    AWB_PREFER_SOURCE_FACE = 12
};

typedef struct awb_prefercolorv20_Param {
    int32_t enable;
    /* The assist value is source 0 minus source 1, each times its coefficient, and optionally over source 2. */
    int32_t divide_by_third;
    int32_t source[3]; /* awb_prefer_source */
    int32_t coefficient[3];
    int32_t extra_point_count;
    int32_t x_weight; /* on the squared distances */
    int32_t y_weight;
    int32_t cell_numerator; /* how much more the four nodes around the colour weigh */
    int32_t cell_denominator;
    int32_t inverse_weight;        /* of 1 / distance */
    int32_t inverse_square_weight; /* of 1 / distance squared */
    int32_t assist_count;
    int32_t assist_value[AWB_PREFER_WEIGHT_POINTS];  /* ascending */
    int32_t assist_weight[AWB_PREFER_WEIGHT_POINTS]; /* percent */
    awb_prefer_row_t rows[AWB_PREFER_GRID_ROWS];
    awb_prefer_point_t extra_points[AWB_PREFER_EXTRA_POINTS];
} awb_prefercolorv20_Param;
AWB_ASSERT_SIZE(awb_prefercolorv20_Param, 7848);
AWB_ASSERT_OFFSET(awb_prefercolorv20_Param, rows, 128);

#endif
