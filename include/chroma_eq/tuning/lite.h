/* Records that the library loads for other users of the database and does not read. */
#ifndef CHROMA_EQ_TUNING_LITE_H
#define CHROMA_EQ_TUNING_LITE_H

#include "chroma_eq/types.h"

typedef struct awb_litecommon_Param {
    uint8_t bytes[1796];
} awb_litecommon_Param;
AWB_ASSERT_SIZE(awb_litecommon_Param, 1796);

typedef struct awb_litespatpredict_Param {
    uint8_t bytes[108];
} awb_litespatpredict_Param;
AWB_ASSERT_SIZE(awb_litespatpredict_Param, 108);

typedef struct awb_litesmooth_Param {
    uint8_t bytes[12];
} awb_litesmooth_Param;
AWB_ASSERT_SIZE(awb_litesmooth_Param, 12);

#endif
