/* Scene colours, such as lawn or a skin-like wall, that must not be taken for a grey under some light.
 *
 * All four bounds of these windows are inclusive. An "area" is a share of the parent-block grid, 1,024 = all. */
#ifndef CHROMA_EQ_TUNING_GEN1_EXTRA_COLOR_H
#define CHROMA_EQ_TUNING_GEN1_EXTRA_COLOR_H

#include "chroma_eq/tuning/gen1/curves.h"

enum {
    AWB_EXTRA_COLORS = 16, /* in each of the two forms */
    AWB_EXCLUDE_COLORS = 8,
    AWB_EXTRA_COLOR_BOXES = 48,
    AWB_EXTRA_COLOR_WINDOWS = 3,
    AWB_EXTRA_COLOR_CCT_GATES = 3
};

enum awb_extra_color_mode {
    AWB_EXTRA_COLOR_OFF = 0,
    AWB_EXTRA_COLOR_ON = 1,
    AWB_EXTRA_COLOR_WATCH = -1 /* detected and kept out of the statistics, but moves no probability and no gain */
};

/* A colour that is only kept out of the statistics. */
typedef struct awb_exclude_color_t {
    int32_t strength; /* 0 off, 32 removes its parent blocks whole */
    int32_t level_ramp;
    int32_t lv_ramp;
    awb_box_t window;
    awb_bounds_t level;
    awb_bounds_t lv;
} awb_exclude_color_t;

typedef struct awb_excludecolor_Param {
    awb_exclude_color_t colors[AWB_EXCLUDE_COLORS];
} awb_excludecolor_Param;
AWB_ASSERT_SIZE(awb_excludecolor_Param, 352);

/* A colour of the older form: one window and a fixed gain. */
typedef struct awb_extra_color_t {
    int32_t mode;            /* awb_extra_color_mode */
    int32_t gain_factor;     /* 256 = the confidence as it is */
    int32_t p2_factor;       /* times light_weight, 256 = 1.0 */
    int32_t daylight_factor; /* likewise */
    int32_t counter_max;     /* frames to fade in and out */
    int32_t light_weight[AWB_LIGHT_NUM];
    int32_t lv_ramp;
    int32_t correction; /* how far the gain follows the colour found, 64 = fully */
    awb_gain_t gain;
    awb_box_t window;
    awb_bounds_t level;
    awb_bounds_t lv;
    awb_bounds_t count;     /* parent blocks, from no confidence to full */
    int32_t outside_weight; /* percent, as in awb_lv_trapezoid_t */
    int32_t inside_weight;
} awb_extra_color_t;
AWB_ASSERT_SIZE(awb_extra_color_t, 120);

typedef struct awb_extracolor_Param {
    awb_extra_color_t colors[AWB_EXTRA_COLORS];
    uint8_t reserved[576];
} awb_extracolor_Param;
AWB_ASSERT_SIZE(awb_extracolor_Param, 2496);

/* A window that the colours of version 3.0 share. They name it by its number, from 1; 0 is no window. */
typedef struct awb_color_box_t {
    awb_box_t window;
    awb_bounds_t level;
    int32_t level_ramp;
    uint32_t class_mask; /* a bit per scene class of the sun assist; 0 allows any */
} awb_color_box_t;

typedef struct awb_color_window_t {
    int32_t box;
    awb_bounds_t distance; /* percent of the way from centre to edge, from full confidence to none */
} awb_color_window_t;

/* The assists whose own estimate of the light may confirm a colour. */
enum awb_color_source {
    AWB_COLOR_SOURCE_FACE = 0,
    AWB_COLOR_SOURCE_MAP = 1,
    AWB_COLOR_SOURCE_SENSOR = 2,
    AWB_COLOR_SOURCES = 3,
    AWB_COLOR_SOURCE_SLOTS = 5 /* no assist answers in the last two */
};

typedef struct awb_color_sources_t {
    int32_t weight[AWB_COLOR_SOURCE_SLOTS];          /* 0 = not asked */
    awb_bounds_t confidence[AWB_COLOR_SOURCE_SLOTS]; /* the source's own, from none to full */
    int32_t distance[3];                             /* from the colour's reference point, ascending */
    int32_t distance_value[3];                       /* percent at those distances */
    awb_bounds_t spread;                             /* mean distance between the sources */
    awb_bounds_t spread_value;                       /* percent at those spreads */
} awb_color_sources_t;

/* How much of the frame the colour windows must cover. */
typedef struct awb_color_coverage_t {
    int32_t mean_enable;
    int32_t total_enable;
    int32_t minimum_enable;
    awb_bounds_t mean;  /* area per window, from no confidence to full */
    awb_bounds_t total; /* area of all windows together */
    int32_t minimum;    /* area that every window needs */
} awb_color_coverage_t;

enum awb_color_target_mode {
    AWB_COLOR_TARGET_FIXED = 0,     /* `ratio` is the gain */
    AWB_COLOR_TARGET_RELATIVE = 1,  /* `ratio` times the frame's target */
    AWB_COLOR_TARGET_REFERENCE = 2, /* `ratio` times the gain of the detection window's centre */
    AWB_COLOR_TARGET_DETECTED = 3,  /* of the mean of its parent blocks */
    AWB_COLOR_TARGET_FUSED = 4      /* of the assists' estimate */
};

/* The gain that a colour pulls the target toward. */
typedef struct awb_color_target_t {
    int32_t mode;       /* awb_color_target_mode */
    int32_t correction; /* how far the gain follows the colour found, 64 = fully */
    awb_gain_t ratio;
} awb_color_target_t;

/* A colour of version 3.0: up to three colour windows, and a detection window where the true light is expected. */
typedef struct awb_extra_color_v30_t {
    int32_t mode; /* awb_extra_color_mode */
    int32_t detection_box;
    awb_bounds_t detection_area;
    awb_bounds_t detection_value; /* percent at those areas */
    awb_color_sources_t sources;
    awb_color_window_t windows[AWB_EXTRA_COLOR_WINDOWS];
    awb_color_coverage_t coverage;
    awb_lv_trapezoid_t activity; /* percent */
    int32_t block_factor;        /* 256 = the confidence as it is, like the three below */
    int32_t p2_weight[AWB_LIGHT_NUM];
    int32_t daylight_weight[AWB_LIGHT_NUM];
    int32_t gain_factor;
    awb_color_target_t target;
    int32_t counter_max; /* frames to fade in and out */
} awb_extra_color_v30_t;
AWB_ASSERT_SIZE(awb_extra_color_v30_t, 308);
AWB_ASSERT_OFFSET(awb_extra_color_v30_t, windows, 124);

/* Colour temperatures of the colour sensor that let a colour through. Bounds of 0 and 0 allow any. */
typedef struct awb_cct_gate_t {
    int32_t ramp;
    awb_bounds_t cct;
} awb_cct_gate_t;

enum awb_color_area_mode {
    AWB_COLOR_AREA_AUTO = 0, /* adds when detection_value starts below 100, else multiplies */
    AWB_COLOR_AREA_ADD = 1,
    AWB_COLOR_AREA_MULTIPLY = 2
};

/* How the detection window's area and the assists' estimate combine. */
typedef struct awb_color_mix_t {
    int32_t area_mode;   /* awb_color_area_mode */
    int32_t area_base;   /* percent for an empty detection window */
    int32_t source_base; /* percent when the assists have no confidence */
} awb_color_mix_t;

/* What all colours of version 3.0 share. */
typedef struct awb_color_common_t {
    int32_t block_distance[3];  /* of a parent block from the reference point, ascending */
    int32_t block_reduction[3]; /* beyond each distance, 32 removes the block whole */
    awb_bounds_t face_confidence;
    awb_bounds_t face_factor; /* percent at those confidences; an upper value of 100 switches it off */
} awb_color_common_t;

typedef struct awb_extracolorv30_Param {
    awb_color_box_t boxes[AWB_EXTRA_COLOR_BOXES];
    awb_color_common_t common;
    awb_extra_color_v30_t colors[AWB_EXTRA_COLORS];
    awb_cct_gate_t cct_gates[AWB_EXTRA_COLORS][AWB_EXTRA_COLOR_CCT_GATES];
    awb_color_mix_t mix[AWB_EXTRA_COLORS];
} awb_extracolorv30_Param;
AWB_ASSERT_SIZE(awb_extracolorv30_Param, 7272);
AWB_ASSERT_OFFSET(awb_extracolorv30_Param, colors, 1576);
AWB_ASSERT_OFFSET(awb_extracolorv30_Param, cct_gates, 6504);

#endif
