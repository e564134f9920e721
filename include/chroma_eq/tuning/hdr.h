/* Tuning records of HDR white balance. */
#ifndef CHROMA_EQ_TUNING_HDR_H
#define CHROMA_EQ_TUNING_HDR_H

#include "chroma_eq/tuning/gen1/estimation.h"
#include "chroma_eq/types.h"

/* HDR white balance runs when `method2_enable` or `se_hdr_enable` is 1. */
typedef struct awb_hdrconfig_Param {
    uint16_t method2_enable;     /* 1: the ISP delivers statistics of both exposures */
    uint16_t output_state;       /* handed to the ISP with the result */
    uint16_t turning_percentile; /* the brightest share of the pixels, per mille, that places the turning point */
    uint16_t turning_ratio_low;  /* per mille: at this ratio the turning point is the mean level */
    uint16_t turning_ratio_high; /* and at this one the level of that share */
    uint16_t protection_mode;    /* too steep a slope moves 1: the start node, 2: the gain, 3: the stop node */
    uint16_t slope_limit;        /* gain change per 4096 levels */
    uint16_t yield_to_roi;       /* non-zero: stand down while weight control is on */
    uint16_t smooth_nodes;       /* 1: smooth the two nodes over time */
    uint16_t smooth_speed;       /* percent per frame, for the nodes and the gain */
    uint16_t se_hdr_enable;      /* 1: also balance the highlights of a single exposure */
    uint16_t stop_percentile;    /* per mille; 0 means 50 */
    uint16_t stop_method;        /* 0 or 1 */
    uint16_t turning_percentile_offset;
    uint16_t ccm_enable;        /* 1: the ISP also blends the two colour matrices */
    uint16_t use_own_histogram; /* 1: search the nodes in the block histogram, not in the host's */
} awb_hdrconfig_Param;
AWB_ASSERT_SIZE(awb_hdrconfig_Param, 32);

/* A factor on each light's gain, by algorithm light value. A channel of 0 counts as 512. */
typedef struct awb_hdrprefergain_Param {
    awb_gain_t gain[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_hdrprefergain_Param;
AWB_ASSERT_SIZE(awb_hdrprefergain_Param, 2208);

/* The short exposure's light values between which a light's expected colour runs from the low to the high spatial gain.
 */
typedef struct awb_hdrspatpredictor_Param {
    uint32_t reserved;
    struct {
        uint16_t low;
        uint16_t high;
    } light[AWB_LIGHT_NUM];
} awb_hdrspatpredictor_Param;
AWB_ASSERT_SIZE(awb_hdrspatpredictor_Param, 36);

/* How far a light's measured colour is trusted over its expected one: percent, by the short exposure's algorithm
 * light value. */
typedef struct awb_hdrdayprob_Param {
    int32_t probability[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_hdrdayprob_Param;
AWB_ASSERT_SIZE(awb_hdrdayprob_Param, 736);

/* How likely each light is, in percent, by the same light value. */
typedef struct awb_hdrp1_Param {
    int32_t probability[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS];
} awb_hdrp1_Param;
AWB_ASSERT_SIZE(awb_hdrp1_Param, 736);

/* How much a block counts by its brightness, in each of the two exposures. */
typedef struct awb_hdrblockweight_Param {
    awb_pbweight_Param se;   /* its curves run over the 12-bit level; brightness and merge_non_neutral are not read */
    int32_t le_enable;       /* non-zero: bright blocks of the long exposure count as below, 32 = fully */
    int32_t le_start_weight; /* at the start node */
    int32_t le_end_weight;   /* at level 4095 */
} awb_hdrblockweight_Param;
AWB_ASSERT_SIZE(awb_hdrblockweight_Param, 308);

/* A confidence, 256 = full, that runs from y0 at x0 to y1 at x1. */
typedef struct awb_hdr_ramp_t {
    int16_t x0;
    int16_t x1;
    int16_t y0;
    int16_t y1;
} awb_hdr_ramp_t;

/* How far the short exposure's own gain is trusted over the long exposure's. All confidences are multiplied. */
typedef struct awb_hdrconfidence_Param {
    awb_hdr_ramp_t block_count; /* by its neutral blocks */
    awb_hdr_ramp_t distance;    /* by how far the two gains lie apart in the XY domain */
    uint16_t min_share;         /* percent that both warm light and daylight need for `mixture` to count */
    uint16_t min_share_sum;     /* and that they need together */
    awb_hdr_ramp_t mixture;     /* by the percent that daylight leads warm light */
    awb_hdr_ramp_t lv_offset;   /* by how much brighter the short exposure's scene is; off when y0 and y1 are 0 */
} awb_hdrconfidence_Param;
AWB_ASSERT_SIZE(awb_hdrconfidence_Param, 36);

/* How far each light's area grows away from the locus for the short exposure, in Y, by light code. */
typedef struct awb_hdrextendywin_Param {
    uint16_t extension[AWB_LIGHT_NUM];
} awb_hdrextendywin_Param;
AWB_ASSERT_SIZE(awb_hdrextendywin_Param, 16);

/* What lowers the probabilities of awb_hdrdayprob_Param. */
typedef struct awb_hdrdeltadayprob_Param {
    struct {
        uint16_t lv0; /* of the frame */
        uint16_t lv1;
        uint16_t delta0; /* percent taken off at lv0 */
        uint16_t delta1;
    } light[AWB_LIGHT_NUM];
    int32_t outdoor_factor[AWB_LIGHT_NUM][AWB_ALGO_LV_CURVE_POINTS]; /* left in a surely outdoor scene, 1024 = all */
} awb_hdrdeltadayprob_Param;
AWB_ASSERT_SIZE(awb_hdrdeltadayprob_Param, 800);

/* Further confidences. A ramp is off when its y0 and y1 are 0. With either x0 set, the distance of the two gains
 * counts only toward cooler light. */
typedef struct awb_hdrconfidence2_Param {
    awb_hdr_ramp_t extra_color;                       /* by how much of the frame has an extra colour */
    awb_hdr_ramp_t outdoor;                           /* by the sun assist's outdoor probability, 1024 = certain */
    int32_t by_light_value[AWB_ALGO_LV_CURVE_POINTS]; /* off when entries 10 to 12 are 0 */
} awb_hdrconfidence2_Param;
AWB_ASSERT_SIZE(awb_hdrconfidence2_Param, 108);

#endif
