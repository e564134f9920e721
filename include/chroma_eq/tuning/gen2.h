/* Tuning records of the second generation. */
#ifndef CHROMA_EQ_TUNING_GEN2_H
#define CHROMA_EQ_TUNING_GEN2_H

#include "chroma_eq/types.h"

typedef struct awb_statpx_Param {
    uint8_t bytes[28];
} awb_statpx_Param;
AWB_ASSERT_SIZE(awb_statpx_Param, 28);

typedef struct awb_lutdescription_Param {
    uint8_t bytes[8228];
} awb_lutdescription_Param;
AWB_ASSERT_SIZE(awb_lutdescription_Param, 8228);

typedef struct awb_lutdata_Param {
    uint8_t bytes[32768];
} awb_lutdata_Param;
AWB_ASSERT_SIZE(awb_lutdata_Param, 32768);

typedef struct awb_objectdetector_Param {
    uint8_t bytes[5800];
} awb_objectdetector_Param;
AWB_ASSERT_SIZE(awb_objectdetector_Param, 5800);

typedef struct awb_integrator_Param {
    uint8_t bytes[7632];
} awb_integrator_Param;
AWB_ASSERT_SIZE(awb_integrator_Param, 7632);

typedef struct awb_gainpx_Param {
    uint8_t bytes[2];
} awb_gainpx_Param;
AWB_ASSERT_SIZE(awb_gainpx_Param, 2);

typedef struct awb_nonreliablepx_Param {
    uint8_t bytes[36];
} awb_nonreliablepx_Param;
AWB_ASSERT_SIZE(awb_nonreliablepx_Param, 36);

typedef struct awb_multiwbinfo_Param {
    uint8_t bytes[860];
} awb_multiwbinfo_Param;
AWB_ASSERT_SIZE(awb_multiwbinfo_Param, 860);

typedef struct awb_preferencepx_Param {
    uint8_t bytes[536];
} awb_preferencepx_Param;
AWB_ASSERT_SIZE(awb_preferencepx_Param, 536);

#endif
