/* Tuning records of the statistics hardware. */
#ifndef CHROMA_EQ_TUNING_HWSTAT_H
#define CHROMA_EQ_TUNING_HWSTAT_H

#include "chroma_eq/types.h"

typedef struct awb_hwconfig_Param {
    uint8_t bytes[88];
} awb_hwconfig_Param;
AWB_ASSERT_SIZE(awb_hwconfig_Param, 88);

typedef struct awb_hwparam_Param {
    uint8_t bytes[8];
} awb_hwparam_Param;
AWB_ASSERT_SIZE(awb_hwparam_Param, 8);

typedef struct awb_hwparamtbl_Param {
    uint8_t bytes[328];
} awb_hwparamtbl_Param;
AWB_ASSERT_SIZE(awb_hwparamtbl_Param, 328);

#endif
