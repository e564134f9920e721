/* Tuning records of HDR white balance. */
#ifndef CHROMA_EQ_TUNING_HDR_H
#define CHROMA_EQ_TUNING_HDR_H

#include "chroma_eq/types.h"

typedef struct awb_hdrconfig_Param {
    uint8_t bytes[32];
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

typedef struct awb_hdrblockweight_Param {
    uint8_t bytes[308];
} awb_hdrblockweight_Param;
AWB_ASSERT_SIZE(awb_hdrblockweight_Param, 308);

typedef struct awb_hdrconfidence_Param {
    uint8_t bytes[36];
} awb_hdrconfidence_Param;
AWB_ASSERT_SIZE(awb_hdrconfidence_Param, 36);

typedef struct awb_hdrextendywin_Param {
    uint8_t bytes[16];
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
