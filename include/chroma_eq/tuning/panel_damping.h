/* Tuning of panel damping. */
#ifndef CHROMA_EQ_TUNING_PANEL_DAMPING_H
#define CHROMA_EQ_TUNING_PANEL_DAMPING_H

#include "chroma_eq/types.h"

typedef struct awb_paneldamping_Param {
    uint8_t bytes[112];
} awb_paneldamping_Param;
AWB_ASSERT_SIZE(awb_paneldamping_Param, 112);

#endif
