/* Tuning records of multi-camera sync. */
#ifndef CHROMA_EQ_TUNING_SYNC_H
#define CHROMA_EQ_TUNING_SYNC_H

#include "chroma_eq/types.h"

typedef struct awbsync_syncmethod_Param {
    uint8_t bytes[4];
} awbsync_syncmethod_Param;
AWB_ASSERT_SIZE(awbsync_syncmethod_Param, 4);

typedef struct awbsync_aaosync_Param {
    uint8_t bytes[28];
} awbsync_aaosync_Param;
AWB_ASSERT_SIZE(awbsync_aaosync_Param, 28);

typedef struct awbsync_blending_Param {
    uint8_t bytes[16];
} awbsync_blending_Param;
AWB_ASSERT_SIZE(awbsync_blending_Param, 16);

typedef struct awbsync_whitepoint_Param {
    uint8_t bytes[52];
} awbsync_whitepoint_Param;
AWB_ASSERT_SIZE(awbsync_whitepoint_Param, 52);

typedef struct awbsync_cctsync_Param {
    uint8_t bytes[368];
} awbsync_cctsync_Param;
AWB_ASSERT_SIZE(awbsync_cctsync_Param, 368);

typedef struct awbsync_fov_Param {
    uint8_t bytes[12];
} awbsync_fov_Param;
AWB_ASSERT_SIZE(awbsync_fov_Param, 12);

typedef struct awbsync_syncinfo_Param {
    uint8_t bytes[12];
} awbsync_syncinfo_Param;
AWB_ASSERT_SIZE(awbsync_syncinfo_Param, 12);

typedef struct awbsync_smooth_Param {
    uint8_t bytes[16];
} awbsync_smooth_Param;
AWB_ASSERT_SIZE(awbsync_smooth_Param, 16);

typedef struct awbsync_prefgain_Param {
    uint8_t bytes[1824];
} awbsync_prefgain_Param;
AWB_ASSERT_SIZE(awbsync_prefgain_Param, 1824);

typedef struct awbsync_blendratio_Param {
    uint8_t bytes[76];
} awbsync_blendratio_Param;
AWB_ASSERT_SIZE(awbsync_blendratio_Param, 76);

typedef struct awbsync_standbysync_Param {
    uint8_t bytes[16];
} awbsync_standbysync_Param;
AWB_ASSERT_SIZE(awbsync_standbysync_Param, 16);

typedef struct awbsync_awbcaldata_Param {
    uint8_t bytes[88];
} awbsync_awbcaldata_Param;
AWB_ASSERT_SIZE(awbsync_awbcaldata_Param, 88);

typedef struct awbsync_backgroundsync_Param {
    uint8_t bytes[176];
} awbsync_backgroundsync_Param;
AWB_ASSERT_SIZE(awbsync_backgroundsync_Param, 176);

#endif
