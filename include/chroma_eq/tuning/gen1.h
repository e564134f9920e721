/* Tuning records of the first generation. */
#ifndef CHROMA_EQ_TUNING_GEN1_H
#define CHROMA_EQ_TUNING_GEN1_H

#include "chroma_eq/types.h"

typedef struct awb_prefergain_Param {
    uint8_t bytes[2208];
} awb_prefergain_Param;
AWB_ASSERT_SIZE(awb_prefergain_Param, 2208);

typedef struct awb_spatpredictor_Param {
    uint8_t bytes[72];
} awb_spatpredictor_Param;
AWB_ASSERT_SIZE(awb_spatpredictor_Param, 72);

typedef struct awb_temporalpredictor_Param {
    uint8_t bytes[80];
} awb_temporalpredictor_Param;
AWB_ASSERT_SIZE(awb_temporalpredictor_Param, 80);

typedef struct awb_noisereduce_Param {
    uint8_t bytes[684];
} awb_noisereduce_Param;
AWB_ASSERT_SIZE(awb_noisereduce_Param, 684);

typedef struct awb_sunset_Param {
    uint8_t bytes[32];
} awb_sunset_Param;
AWB_ASSERT_SIZE(awb_sunset_Param, 32);

typedef struct awb_subwinf_Param {
    uint8_t bytes[36];
} awb_subwinf_Param;
AWB_ASSERT_SIZE(awb_subwinf_Param, 36);

typedef struct awb_subwincwf_Param {
    uint8_t bytes[36];
} awb_subwincwf_Param;
AWB_ASSERT_SIZE(awb_subwincwf_Param, 36);

typedef struct awb_extracolor_Param {
    uint8_t bytes[2496];
} awb_extracolor_Param;
AWB_ASSERT_SIZE(awb_extracolor_Param, 2496);

typedef struct awb_excludecolor_Param {
    uint8_t bytes[352];
} awb_excludecolor_Param;
AWB_ASSERT_SIZE(awb_excludecolor_Param, 352);

typedef struct awb_sky_Param {
    uint8_t bytes[108];
} awb_sky_Param;
AWB_ASSERT_SIZE(awb_sky_Param, 108);

typedef struct awb_nonneutral_Param {
    uint8_t bytes[84];
} awb_nonneutral_Param;
AWB_ASSERT_SIZE(awb_nonneutral_Param, 84);

typedef struct awb_dayprob_Param {
    uint8_t bytes[736];
} awb_dayprob_Param;
AWB_ASSERT_SIZE(awb_dayprob_Param, 736);

typedef struct awb_p1_Param {
    uint8_t bytes[736];
} awb_p1_Param;
AWB_ASSERT_SIZE(awb_p1_Param, 736);

typedef struct awb_prefercolor_Param {
    uint8_t bytes[2604];
} awb_prefercolor_Param;
AWB_ASSERT_SIZE(awb_prefercolor_Param, 2604);

typedef struct awb_refinement_Param {
    uint8_t bytes[104];
} awb_refinement_Param;
AWB_ASSERT_SIZE(awb_refinement_Param, 104);

typedef struct awb_statlimit_Param {
    uint8_t bytes[176];
} awb_statlimit_Param;
AWB_ASSERT_SIZE(awb_statlimit_Param, 176);

typedef struct awb_statsmooth_Param {
    uint8_t bytes[56];
} awb_statsmooth_Param;
AWB_ASSERT_SIZE(awb_statsmooth_Param, 56);

typedef struct awb_pbweight_Param {
    uint8_t bytes[296];
} awb_pbweight_Param;
AWB_ASSERT_SIZE(awb_pbweight_Param, 296);

typedef struct awb_extracolorv30_Param {
    uint8_t bytes[7272];
} awb_extracolorv30_Param;
AWB_ASSERT_SIZE(awb_extracolorv30_Param, 7272);

typedef struct awb_prefercolorv20_Param {
    uint8_t bytes[7848];
} awb_prefercolorv20_Param;
AWB_ASSERT_SIZE(awb_prefercolorv20_Param, 7848);

#endif
