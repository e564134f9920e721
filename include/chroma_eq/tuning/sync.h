/* Tuning records of multi-camera sync. Each camera has its own set; a record says whose copy counts for a pair. */
#ifndef CHROMA_EQ_TUNING_SYNC_H
#define CHROMA_EQ_TUNING_SYNC_H

#include "chroma_eq/types.h"

enum {
    AWBSYNC_LIGHT_NUM = 6,       /* lights that the CCT mapping interpolates between */
    AWBSYNC_Y_REF_NUM = 3,       /* points of each line that bounds its tints */
    AWBSYNC_LUT_POINTS = 11,     /* entries that a look-up reaches */
    AWBSYNC_LV_POINTS = 19,      /* light values 0 to 180, in steps of 10 */
    AWBSYNC_SCENE_CLASS_NUM = 8, /* the slots of scene detection */
    AWBSYNC_SCENE_POINTS = 4,
};

enum awbsync_method {
    AWBSYNC_METHOD_STATISTICS = 0, /* compare what both cameras see; 1 and 2 mean the same */
    AWBSYNC_METHOD_CCT_MAPPING = 3,
    AWBSYNC_METHOD_FREE_RUN = 4, /* the slave keeps its own gain */
};

/* The master's counts. */
typedef struct awbsync_syncmethod_Param {
    uint32_t SyncMethod; /* awbsync_method; a larger value is reported and runs free */
} awbsync_syncmethod_Param;
AWB_ASSERT_SIZE(awbsync_syncmethod_Param, 4);

/* The comparison of statistics. The slave's counts, but for over_exp_ratio. */
typedef struct awbsync_aaosync_Param {
    int32_t PP_method_consider_ccm; /* 1: match the colours behind the two colour matrices */
    int32_t Y_threshold_low;        /* 8-bit level that the green of a valid block reaches */
    int32_t Y_threshold_high;       /* and that all its channels stay below */
    int32_t valid_block_num_ratio;  /* only logged */
    int32_t over_exp_ratio;         /* a block of this camera with so many percent of clipped pixels is left out */
    int32_t aaosync_spare;
    /* How much the slave follows of a change that the master does not share, per frame; 512 = all of it. */
    int32_t PP_method_enhance_change;
} awbsync_aaosync_Param;
AWB_ASSERT_SIZE(awbsync_aaosync_Param, 28);

/* Stored with the tuning; nothing reads it. */
typedef struct awbsync_blending_Param {
    int32_t blend_param[4];
} awbsync_blending_Param;
AWB_ASSERT_SIZE(awbsync_blending_Param, 16);

/* Stored with the tuning; nothing reads it. */
typedef struct awbsync_whitepoint_Param {
    int32_t whitepoint_word[13];
} awbsync_whitepoint_Param;
AWB_ASSERT_SIZE(awbsync_whitepoint_Param, 52);

/* What the CCT mapping needs of a camera besides its calibration. The points of each list rise in X. */
typedef struct awbsync_cctsync_Param {
    awb_xy_t light_xy_ext;                     /* a light cooler than the calibrated ones */
    awb_xy_t y_href[AWBSYNC_Y_REF_NUM];        /* a line above the lights; a tint beyond it counts as on it */
    awb_xy_t y_lref[AWBSYNC_Y_REF_NUM];        /* and one below them */
    awb_xy_t rot_xy_offset[AWBSYNC_LIGHT_NUM]; /* added to each light's point */
    /* Added to the slave's Y, by light and by that Y from -100 to 100. */
    int32_t y_offset_lut[AWBSYNC_LIGHT_NUM][AWBSYNC_LUT_POINTS];
} awbsync_cctsync_Param;
AWB_ASSERT_SIZE(awbsync_cctsync_Param, 368);

/* How the part of the scene that both cameras see is found. */
enum awbsync_map_mode {
    AWBSYNC_MAP_HOST_AREAS = 0, /* the host gives it */
    AWBSYNC_MAP_FIXED = 1,      /* the middle of the wider camera, by the two fov_ratio */
    AWBSYNC_MAP_ZOOM = 2,       /* the middle of both, by those and the zoom ratio; larger values mean the same */
};

typedef struct awbsync_fov_Param {
    uint8_t FixMapLocation; /* awbsync_map_mode; the slave's counts */
    int32_t fov_ratio;      /* the camera's magnification, in any unit that both share: the wider has the smaller */
    int32_t fov_spare;
} awbsync_fov_Param;
AWB_ASSERT_SIZE(awbsync_fov_Param, 12);

/* Lets one camera be the master whichever is in preview. It holds for the whole process, as loaded last. */
typedef struct awbsync_syncinfo_Param {
    int32_t EnFixMaster;
    int32_t fix_master_self; /* non-zero: this camera is that master */
    int32_t syncinfo_spare;
} awbsync_syncinfo_Param;
AWB_ASSERT_SIZE(awbsync_syncinfo_Param, 12);

/* A weighted mean over the slave's last three results. The slave's counts. */
typedef struct awbsync_smooth_Param {
    int32_t bEnSyncWBSmooth;
    uint32_t u4SyncAWBSmoothParam[3]; /* the weights, oldest first */
} awbsync_smooth_Param;
AWB_ASSERT_SIZE(awbsync_smooth_Param, 16);

/* A factor on the slave's gain, by light code and light value. The second generation has no light probabilities and
 * takes the first seven tables for 2300 K to 6500 K, in steps of 700 K. The slave's counts. */
typedef struct awbsync_prefgain_Param {
    awb_gain_t pref_gain[AWB_LIGHT_NUM][AWBSYNC_LV_POINTS];
} awbsync_prefgain_Param;
AWB_ASSERT_SIZE(awbsync_prefgain_Param, 1824);

/* The slave's counts. */
typedef struct awbsync_blendratio_Param {
    /* Percent of the synchronised gain against the slave's own. The entry of light value 100 also holds above it. */
    int32_t blend_ratio[AWBSYNC_LV_POINTS];
} awbsync_blendratio_Param;
AWB_ASSERT_SIZE(awbsync_blendratio_Param, 76);

/* How a slave that has become master returns to its own gain. */
enum awbsync_option {
    AWBSYNC_OPTION_GEOMETRIC = 0, /* as its white point moves away from where it was */
    AWBSYNC_OPTION_TEMPORAL = 1,  /* over time */
    AWBSYNC_OPTION_FREE_RUN = 2,  /* it never leaves its own gain; other values mean the same */
};

typedef struct awbsync_standbysync_Param {
    int32_t SyncOpt;           /* awbsync_option */
    int32_t i4radius;          /* the distance in XY at which the geometric way has arrived */
    int32_t i4SmoothSpeed;     /* percent of the remaining distance per frame */
    int32_t smooth_stop_ratio; /* percent: with red and blue closer than this, the temporal way has arrived */
} awbsync_standbysync_Param;
AWB_ASSERT_SIZE(awbsync_standbysync_Param, 16);

/* Where the standard lights lie for a camera's golden module. */
typedef struct awbsync_awbcaldata_Param {
    int32_t cal_spare0[2];
    awb_xy_t light_xy[6]; /* from warm to D65; the fourth lies off the locus and is not read */
    int32_t cal_spare1[2];
    awb_gain_t d65_gain;
    int32_t cal_spare2;
    int32_t rot_cos; /* 256 = 1.0 */
    int32_t rot_sin;
} awbsync_awbcaldata_Param;
AWB_ASSERT_SIZE(awbsync_awbcaldata_Param, 88);

/* Lets a master follow a background camera that is surer of the scene. */
typedef struct awbsync_backgroundsync_Param {
    uint8_t bg_sync_enable;      /* the host must ask for it as well */
    uint8_t scene_detect_enable; /* 0: this camera is sure of nothing */
    /* These two hold for every comparison of statistics, and the slave's count. */
    uint8_t aao_value_mode; /* 1: all blocks weigh the same; otherwise bright ones weigh more */
    uint8_t hdr_thr_mode;   /* the Y thresholds scale with 1: HDR ratio over mid-tone gain, 2: HDR ratio */
    uint8_t bg_sync_method; /* of the background camera; 0: its SyncMethod, 1: CCT mapping, otherwise statistics */
    uint8_t bg_spare1[3];
    /* For each scene class, a curve from the detector's value to a percentage. Those of the detected ones multiply. */
    uint8_t class_enable[AWBSYNC_SCENE_CLASS_NUM];
    int32_t class_thr[AWBSYNC_SCENE_CLASS_NUM][AWBSYNC_SCENE_POINTS];
    uint8_t class_prob[AWBSYNC_SCENE_CLASS_NUM][AWBSYNC_SCENE_POINTS];
} awbsync_backgroundsync_Param;
AWB_ASSERT_SIZE(awbsync_backgroundsync_Param, 176);

#endif
