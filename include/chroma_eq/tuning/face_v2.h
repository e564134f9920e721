/* Tuning of face white balance, version 2. */
#ifndef CHROMA_EQ_TUNING_FACE_V2_H
#define CHROMA_EQ_TUNING_FACE_V2_H

#include "chroma_eq/types.h"

typedef struct awb_faceawb_Param {
    uint8_t enable;
    uint8_t aifa_enable; /* use the host's face segmentation */
    uint8_t reserved[338];
} awb_faceawb_Param;
AWB_ASSERT_SIZE(awb_faceawb_Param, 340);

#endif
