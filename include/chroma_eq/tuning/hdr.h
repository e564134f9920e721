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

typedef struct awb_hdrprefergain_Param {
    uint8_t bytes[2208];
} awb_hdrprefergain_Param;
AWB_ASSERT_SIZE(awb_hdrprefergain_Param, 2208);

typedef struct awb_hdrspatpredictor_Param {
    uint8_t bytes[36];
} awb_hdrspatpredictor_Param;
AWB_ASSERT_SIZE(awb_hdrspatpredictor_Param, 36);

typedef struct awb_hdrdayprob_Param {
    uint8_t bytes[736];
} awb_hdrdayprob_Param;
AWB_ASSERT_SIZE(awb_hdrdayprob_Param, 736);

typedef struct awb_hdrp1_Param {
    uint8_t bytes[736];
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

typedef struct awb_hdrconfidence_Param {
    uint8_t bytes[36];
} awb_hdrconfidence_Param;
AWB_ASSERT_SIZE(awb_hdrconfidence_Param, 36);

/* How far each light's area grows away from the locus for the short exposure, in Y, by light code. */
typedef struct awb_hdrextendywin_Param {
    uint16_t extension[AWB_LIGHT_NUM];
} awb_hdrextendywin_Param;
AWB_ASSERT_SIZE(awb_hdrextendywin_Param, 16);

typedef struct awb_hdrdeltadayprob_Param {
    uint8_t bytes[800];
} awb_hdrdeltadayprob_Param;
AWB_ASSERT_SIZE(awb_hdrdeltadayprob_Param, 800);

typedef struct awb_hdrconfidence2_Param {
    uint8_t bytes[108];
} awb_hdrconfidence2_Param;
AWB_ASSERT_SIZE(awb_hdrconfidence2_Param, 108);

#endif
