/* Tuning of the AI colour-map assist. */
#ifndef CHROMA_EQ_TUNING_MAP_ASSIST_H
#define CHROMA_EQ_TUNING_MAP_ASSIST_H

#include "chroma_eq/types.h"

typedef struct awb_aimanvram_Param {
    uint8_t bytes[4336];
} awb_aimanvram_Param;
AWB_ASSERT_SIZE(awb_aimanvram_Param, 4336);

#endif
