/* Tuning records of the colour-sensor assist. */
#ifndef CHROMA_EQ_TUNING_COLOR_SENSOR_H
#define CHROMA_EQ_TUNING_COLOR_SENSOR_H

#include "chroma_eq/types.h"

typedef struct awb_colorsensor_Param {
    uint8_t bytes[24316];
} awb_colorsensor_Param;
AWB_ASSERT_SIZE(awb_colorsensor_Param, 24316);

typedef struct awb_colorsensor2_Param {
    uint8_t bytes[336];
} awb_colorsensor2_Param;
AWB_ASSERT_SIZE(awb_colorsensor2_Param, 336);

#endif
