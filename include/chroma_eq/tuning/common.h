/* Tuning records that both generations use. */
#ifndef CHROMA_EQ_TUNING_COMMON_H
#define CHROMA_EQ_TUNING_COMMON_H

#include "chroma_eq/tuning/calibration.h"
#include "chroma_eq/types.h"

enum awb_spatial_gain {
    AWB_SPAT_LOW = 0,      /* what the spatial predictor assumes in dim light */
    AWB_SPAT_HIGH = 1,     /* and in bright light */
    AWB_SPAT_TEMPORAL = 2, /* daylight: the gain to start from */
    AWB_SPAT_LOW_CWF_DF = 3,
    AWB_SPAT_HIGH_CWF_DF = 4,
    AWB_SPAT_GAIN_NUM = 5,
};

/* The gains that the predictors fall back on. */
typedef struct awb_spatgain_Param {
    awb_gain_t gain[AWB_SPAT_GAIN_NUM];
} awb_spatgain_Param;
AWB_ASSERT_SIZE(awb_spatgain_Param, 60);

enum { AWB_PRESET_NUM = 8 };

/* Preset white balance. The tables run over AWB modes 2 to 9. */
typedef struct awb_pwb_Param {
    awb_box_t reference_area;              /* also bounds the window of manual white balance */
    awb_box_t preset_area[AWB_PRESET_NUM]; /* for the host, which programs it into the ISP */
    awb_gain_t preset_gain[AWB_PRESET_NUM];
} awb_pwb_Param;
AWB_ASSERT_SIZE(awb_pwb_Param, 240);

/* Rebuilds a partly over-exposed block from its unsaturated pixels. */
typedef struct awb_linearaao_Param {
    uint32_t enable;
    int32_t threshold; /* over-exposed share of a block above which it is rebuilt, in 1/256 */
} awb_linearaao_Param;
AWB_ASSERT_SIZE(awb_linearaao_Param, 8);

/* How fast the output gain follows the target. */
typedef struct awb_convergency_Param {
    int32_t speed;            /* percent of the remaining distance per frame */
    int32_t stable_threshold; /* squared R/B distance within which the gain counts as settled */
    int32_t min_step;         /* non-zero: a channel that has not arrived moves by at least 1 */
    int32_t relative_enable;  /* non-zero: compare with relative_threshold instead */
    int32_t relative_threshold;
} awb_convergency_Param;
AWB_ASSERT_SIZE(awb_convergency_Param, 20);

/* What the ISP's gain registers take. */
typedef struct awb_chip_Param {
    int32_t gain_unit; /* the smallest channel of an output gain */
    int32_t gain_max;
    int32_t rotation_unit; /* must be 256 */
} awb_chip_Param;
AWB_ASSERT_SIZE(awb_chip_Param, 12);

/* Keeps a one-shot estimate in dim light from moving the gain all the way. */
typedef struct awb_oneshot_Param {
    int32_t smooth_enable;
    int32_t lv_low;  /* at this light value and below, the gain stays */
    int32_t lv_high; /* at this one and above, it jumps to the target */
} awb_oneshot_Param;
AWB_ASSERT_SIZE(awb_oneshot_Param, 12);

/* Manual white balance by colour temperature or by flash. */
typedef struct awb_mwb_Param {
    awb_xy_t half_range;       /* of the window around the chosen temperature; 0, 0 also reports it as the CCT */
    awb_xy_t flash_half_range; /* of the window around the flash colour */
    int32_t FlashGainForceEn;  /* 0: the host's flash gain, 1: forced_flash_gain */
    awb_gain_t forced_flash_gain;
} awb_mwb_Param;
AWB_ASSERT_SIZE(awb_mwb_Param, 32);

enum { AWB_MWB2_POINT_NUM = 21 };

/* Automatic white balance toward a chosen temperature: gain factors, 512 = 1.0, by how far the chosen temperature
 * lies above the estimated one, from -10000 K in steps of 1000 K. */
typedef struct awb_mwb2_Param {
    int32_t r[AWB_MWB2_POINT_NUM];
    int32_t b[AWB_MWB2_POINT_NUM];
} awb_mwb2_Param;
AWB_ASSERT_SIZE(awb_mwb2_Param, 168);

/* Which gain the reported colour temperature describes. Any other value means the output gain. */
enum awb_cct_source {
    AWB_CCT_SOURCE_OUTPUT = 0,
    AWB_CCT_SOURCE_FULL_WB = 1,
    AWB_CCT_SOURCE_NO_PREFERENCE = 2,
};

/* How much the frame sums may change between frames, in 1/1024. */
typedef struct awb_change_thresholds_t {
    uint8_t green;
    uint8_t color; /* G/R and G/B, each */
    uint8_t total; /* the three together */
} awb_change_thresholds_t;

enum { AWB_SCENE_DETECT_NUM = 8 };

/* Switches that fit no other record. Most of them pace the estimate. */
typedef struct awb_misc_Param {
    uint32_t vgamma_en;    /* virtual gamma for HDR statistics; 1 is also HDR method 1 */
    uint32_t cct_source;   /* enum awb_cct_source */
    int32_t strobe_crop_x; /* parent blocks left out at each side while the strobe fires */
    int32_t strobe_crop_y;

    /* The cache detector slows the estimate down while the scene is still. */
    uint8_t cache_enable;
    uint8_t cache_startup_frames;
    uint8_t cache_hit_frames; /* still frames before it does */
    uint8_t cache_fixed_fps;  /* out of 30; used when cache_rate is 0 */
    awb_change_thresholds_t cache_thresholds;

    uint8_t fullbit_en; /* statistics at their full bit depth */

    uint8_t fps_ctrl_enable;
    uint8_t fps_ctrl_target; /* estimates per second, out of 30 */
    uint8_t conv_ctrl_enable;
    uint8_t conv_ctrl_auto;  /* 1: allow for long exposures */
    uint16_t conv_ctrl_rate; /* estimates per 1000 seconds */
    uint16_t cache_rate;     /* likewise, for a still scene */

    /* The latency detector asks for a whole estimate at once after a sudden change. */
    uint8_t latency_enable;
    awb_change_thresholds_t latency_thresholds;
    uint16_t latency_rate; /* such estimates per 1000 seconds, at most */

    uint8_t divid_hdr;          /* divide full-bit statistics by the HDR ratio */
    uint8_t apply_midtone_gain; /* multiply them by the mid-tone gain */

    uint8_t scene_detect[AWB_SCENE_DETECT_NUM]; /* 1-based conditions or predictors to report; 0 for none */
} awb_misc_Param;
AWB_ASSERT_SIZE(awb_misc_Param, 48);
AWB_ASSERT_OFFSET(awb_misc_Param, fullbit_en, 23);
AWB_ASSERT_OFFSET(awb_misc_Param, latency_rate, 36);

typedef struct awb_info_Param {
    uint8_t reserved0[8];
    int32_t date;
    uint8_t reserved1[4];
    uint32_t map_assist_version; /* four bytes, handed to the host one by one */
    uint32_t sun_assist_version;
    int8_t zoom_level; /* 1 to 4: how strongly digital zoom fades the border out; 0 not at all */
    uint8_t reserved2[7];
} awb_info_Param;
AWB_ASSERT_SIZE(awb_info_Param, 32);

/* A rectangle of parent blocks, both ends included. */
typedef struct awb_weight_roi_t {
    uint32_t weight; /* 128 = full */
    uint8_t x0;
    uint8_t x1;
    uint8_t y0;
    uint8_t y1;
} awb_weight_roi_t;

enum { AWB_WEIGHT_ROI_NUM = 10 };

/* How much each parent block counts. The widths and heights must be the parent-block grid's. */
typedef struct awb_weightcontrol_Param {
    uint32_t preset_enable;
    uint32_t preset_width;
    uint32_t preset_height;
    uint8_t preset_weights[32 * 24]; /* rows of preset_width, 128 = full */
    uint32_t roi_enable;             /* only 1 is on */
    uint32_t roi_width;
    uint32_t roi_height;
    awb_weight_roi_t inclusive[AWB_WEIGHT_ROI_NUM];
    awb_weight_roi_t exclusive[AWB_WEIGHT_ROI_NUM];
} awb_weightcontrol_Param;
AWB_ASSERT_SIZE(awb_weightcontrol_Param, 952);

typedef struct awb_algoversion_Param {
    uint32_t version; /* 1 selects the second generation */
} awb_algoversion_Param;
AWB_ASSERT_SIZE(awb_algoversion_Param, 4);

#endif
