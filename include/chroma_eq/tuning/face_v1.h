/* Tuning records of face white balance, version 1. */
#ifndef CHROMA_EQ_TUNING_FACE_V1_H
#define CHROMA_EQ_TUNING_FACE_V1_H

#include "chroma_eq/types.h"

typedef struct awb_facecmn_Param {
    uint8_t bytes[124];
} awb_facecmn_Param;
AWB_ASSERT_SIZE(awb_facecmn_Param, 124);

typedef struct awb_facepref_Param {
    uint8_t bytes[1436];
} awb_facepref_Param;
AWB_ASSERT_SIZE(awb_facepref_Param, 1436);

typedef struct awb_faceast_Param {
    uint8_t bytes[3744];
} awb_faceast_Param;
AWB_ASSERT_SIZE(awb_faceast_Param, 3744);

#endif
