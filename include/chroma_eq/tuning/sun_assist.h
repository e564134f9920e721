/* Tuning of the sun and sky assist. */
#ifndef CHROMA_EQ_TUNING_SUN_ASSIST_H
#define CHROMA_EQ_TUNING_SUN_ASSIST_H

#include "chroma_eq/types.h"

typedef struct awb_aisanvram_Param {
    uint8_t bytes[8008];
} awb_aisanvram_Param;
AWB_ASSERT_SIZE(awb_aisanvram_Param, 8008);

#endif
