/* How the first generation weighs parent blocks and turns them into light probabilities. */
#ifndef CHROMA_EQ_TUNING_GEN1_ESTIMATION_H
#define CHROMA_EQ_TUNING_GEN1_ESTIMATION_H

#include "chroma_eq/tuning/gen1/curves.h"

enum {
    AWB_LUMA_CURVE_STEP = 16,
    AWB_LUMA_CURVE_POINTS = 17 /* levels 0 to 256 */
};

enum awb_luma_weight_mode {
    AWB_LUMA_WEIGHT_FLAT = 0,         /* every parent block counts the same */
    AWB_LUMA_WEIGHT_PROPORTIONAL = 1, /* by its level >> shift */
    AWB_LUMA_WEIGHT_BY_LIGHT = 2,     /* curves for T and WF, for F and CWF, and for the other lights */
    AWB_LUMA_WEIGHT_BY_LV = 3         /* curves for the three light values of lv_points */
};

/* How much a parent block counts by its brightness. */
typedef struct awb_pbweight_Param {
    int32_t mode;  /* awb_luma_weight_mode */
    int32_t shift; /* 0 to 31 */
    int32_t lv_points[3];
    int32_t brightness[AWB_LUMA_CURVE_POINTS]; /* level to perceived brightness, 0 to 255 */
    int32_t weight[3][AWB_LUMA_CURVE_POINTS];  /* perceived brightness to weight, 1 to 32 */
    int32_t merge_non_neutral;                 /* 1: a non-neutral parent block keeps its neutral blocks too */
} awb_pbweight_Param;
AWB_ASSERT_SIZE(awb_pbweight_Param, 296);

/* Shares a parent block near the edge of a light area among the neighbouring lights. */
typedef struct awb_statsmooth_Param {
    int32_t enable;
    int32_t margin[AWB_LIGHT_NUM]; /* XY distance from the edge within which sharing starts; none for the strobe */
    uint8_t reserved[20];
} awb_statsmooth_Param;
AWB_ASSERT_SIZE(awb_statsmooth_Param, 56);

enum awb_statlimit_mode {
    AWB_STATLIMIT_OFF = 0,
    AWB_STATLIMIT_PER_LIGHT = 1, /* the mean colour of each light is pulled back */
    AWB_STATLIMIT_PER_BLOCK = 2  /* each parent block is pulled back, by its brightness */
};

/* Pulls colours that stray in Y back toward the locus of the lights. */
typedef struct awb_statlimit_Param {
    int32_t mode;                            /* awb_statlimit_mode */
    int32_t level_ramp;                      /* G levels over which the strength fades outside `level` */
    awb_bounds_t lv;                         /* the free distance narrows from the whole area to `distance` */
    int32_t distance[AWB_LIGHT_NUM];         /* Y distance from the locus that is left alone */
    int32_t day_prob_penalty[AWB_LIGHT_NUM]; /* percent lost per 16 units of Y pulled */
    int32_t strength[AWB_LIGHT_NUM];         /* 16 = all the way back */
    awb_bounds_t level[AWB_LIGHT_NUM];       /* G levels at full strength */
} awb_statlimit_Param;
AWB_ASSERT_SIZE(awb_statlimit_Param, 176);

/* How many parent blocks it takes to be believed: percent of the grid, by light value. */
typedef struct awb_noisereduce_Param {
    int32_t reliable_percent[AWB_LV_CURVE_POINTS]; /* all lights together */
    int32_t light_percent[AWB_LIGHT_NUM][AWB_LV_CURVE_POINTS];
} awb_noisereduce_Param;
AWB_ASSERT_SIZE(awb_noisereduce_Param, 684);

/* How likely each light is at an algorithm light value, in percent. */
typedef struct awb_p1_Param {
    int32_t probability[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_p1_Param;
AWB_ASSERT_SIZE(awb_p1_Param, 736);

/* Drops lights that hold a small share of the frame. */
typedef struct awb_p0_refinement_t {
    int32_t enable;
    int32_t grid_percent; /* with fewer neutral parent blocks than this, the floor sinks in proportion */
    int32_t maximum;      /* percent; shares from here on stay as they are */
    int32_t floor;        /* percent; shares below count as 0 */
} awb_p0_refinement_t;

/* Fades P2 back to 100 where the colour of a light says little. */
typedef struct awb_p2_fade_t {
    int32_t enable;
    int32_t grid_percent; /* neutral parent blocks from which P2 counts fully */
    int32_t lv;           /* light value from which P2 counts fully */
    awb_bounds_t p0;      /* a light's share over which its P2 returns to 100 */
} awb_p2_fade_t;

/* What the spatial curve gives below its lower knee. Any other value is AWB_SPATIAL_BLEND. */
enum awb_spatial_mode {
    AWB_SPATIAL_HOLD = 0,     /* the low spatial gain */
    AWB_SPATIAL_TEMPORAL = 1, /* the temporal gain */
    AWB_SPATIAL_BLEND = 2     /* from the temporal gain at light value 0 to the low spatial gain at the dark knee */
};

/* Later additions to several steps, gathered in one record. */
typedef struct awb_refinement_Param {
    int32_t min_neutral_blocks;   /* a parent block needs more blocks of its light than this */
    int32_t light_spatial_mode;   /* awb_spatial_mode of the lights */
    int32_t neutral_spatial_mode; /* of the neutral point */
    int32_t early_spatial_mode;   /* of the temporal point while the history is short */
    int32_t neutral_dark_knee;    /* light value */
    int32_t light_dark_knee[AWB_LIGHT_NUM];
    awb_p0_refinement_t p0;
    awb_p2_fade_t p2;
    int32_t limit_blend_enable;  /* non-zero: the pull toward the locus grows with the shift along it */
    int32_t limit_blend_span[3]; /* per preference class, the shift at which the pull is whole */
} awb_refinement_Param;
AWB_ASSERT_SIZE(awb_refinement_Param, 104);
AWB_ASSERT_OFFSET(awb_refinement_Param, p0, 52);

#endif
