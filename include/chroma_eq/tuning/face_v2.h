/* Tuning of face white balance, version 2. */
#ifndef CHROMA_EQ_TUNING_FACE_V2_H
#define CHROMA_EQ_TUNING_FACE_V2_H

#include "chroma_eq/types.h"

typedef struct awb_faceawb_Param {
    uint8_t bytes[340];
} awb_faceawb_Param;
AWB_ASSERT_SIZE(awb_faceawb_Param, 340);

#endif
