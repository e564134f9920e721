/* What the second generation knows about a frame, by the ids under which its tuning reads it. A property is one float;
 * a property map is one float for each parent block. Gains are 512 = 1.0 and confidences 0 to 1 unless said. */
#ifndef CHROMA_EQ_TUNING_GEN2_PROPERTIES_H
#define CHROMA_EQ_TUNING_GEN2_PROPERTIES_H

#include "chroma_eq/types.h"

/* group << 8 | index */
typedef uint16_t awb2_prop_id_t;

enum awb2_prop_group {
    AWB2_PROP_GRP_LV = 1,
    AWB2_PROP_GRP_STATPX = 2,
    AWB2_PROP_GRP_FACE = 3,
    AWB2_PROP_GRP_MA = 4,
    AWB2_PROP_GRP_CS0 = 5,
    AWB2_PROP_GRP_CS1 = 6,
    AWB2_PROP_GRP_SA = 7,
    AWB2_PROP_GRP_OD = 8,
    AWB2_PROP_GRP_GAINPX = 9,
    AWB2_PROP_GRP_CUSTOM = 10,
    AWB2_PROP_GRP_END = 11,
};

enum { AWB2_OD_NUM = 50, AWB2_PROP_CUSTOM_NUM = 6 };

enum awb2_prop {
    AWB2_PROP_NONE = 0, /* always valid, and 0 */

    AWB2_PROP_LV = 0x100,
    AWB2_PROP_ONE,

    /* The statistics processor. Its ratio and its mean weights are percentages. */
    AWB2_PROP_STAT_AVAILABLE_RATIO = 0x200,
    AWB2_PROP_STAT_XR,
    AWB2_PROP_STAT_YR,
    AWB2_PROP_STAT_GAIN_R,
    AWB2_PROP_STAT_GAIN_B,
    AWB2_PROP_STAT_POSITION_WEIGHT,
    AWB2_PROP_STAT_BRIGHTNESS_WEIGHT,
    AWB2_PROP_STAT_AREA_WEIGHT,
    AWB2_PROP_STAT_OBJECT_WEIGHT,
    AWB2_PROP_STAT_EXCLUSION_WEIGHT,
    AWB2_PROP_STAT_FINAL_WEIGHT,
    AWB2_PROP_STAT_OBJECT_WEIGHT_IN_AREA,

    AWB2_PROP_FACE_CONF = 0x300,
    AWB2_PROP_FACE_STAT_CONF,
    AWB2_PROP_FACE_STABLE_CONF,
    AWB2_PROP_FACE_SIZE_RATIO,
    AWB2_PROP_FACE_G,
    AWB2_PROP_FACE_RG,
    AWB2_PROP_FACE_BG,
    AWB2_PROP_FACE_XR,
    AWB2_PROP_FACE_YR,
    AWB2_PROP_FACE_NEUTRAL_XR,
    AWB2_PROP_FACE_NEUTRAL_YR,
    AWB2_PROP_FACE_GAIN_R,
    AWB2_PROP_FACE_GAIN_B,
    AWB2_PROP_FACE_CCT = 0x30E,
    AWB2_PROP_FACE_SMOOTH_XR,
    AWB2_PROP_FACE_SMOOTH_YR,
    AWB2_PROP_FACE_SMOOTH_NEUTRAL_XR,
    AWB2_PROP_FACE_SMOOTH_NEUTRAL_YR,
    AWB2_PROP_FACE_SMOOTH_GAIN_R,
    AWB2_PROP_FACE_SMOOTH_GAIN_B,
    AWB2_PROP_FACE_SMOOTH_CCT,
    AWB2_PROP_FACE_SMOOTH_SIZE_CONF,
    AWB2_PROP_FACE_SMOOTH_BACKLIGHT_CONF,
    AWB2_PROP_FACE_PD_CONF,

    /* The map assist: its confidence is the product of the three that follow it, which are percentages. */
    AWB2_PROP_MA_CONF = 0x400,
    AWB2_PROP_MA_G,
    AWB2_PROP_MA_V,
    AWB2_PROP_MA_S,
    AWB2_PROP_MA_XR,
    AWB2_PROP_MA_YR,
    AWB2_PROP_MA_GAIN_R,
    AWB2_PROP_MA_GAIN_B,
    AWB2_PROP_MA_CCT,

    /* The two colour sensors; add an awb2_prop_cs_index. */
    AWB2_PROP_CS0 = 0x500,
    AWB2_PROP_CS1 = 0x600,

    AWB2_PROP_SA_OUTDOOR_PROB = 0x700,
    AWB2_PROP_SA_STRENGTH,

    /* The object detectors; add the detector's index. */
    AWB2_PROP_OD_CONF = 0x800,
    AWB2_PROP_OD_GAIN_R = AWB2_PROP_OD_CONF + AWB2_OD_NUM,
    AWB2_PROP_OD_GAIN_B = AWB2_PROP_OD_GAIN_R + AWB2_OD_NUM,
    AWB2_PROP_OD_XR = AWB2_PROP_OD_GAIN_B + AWB2_OD_NUM,
    AWB2_PROP_OD_YR = AWB2_PROP_OD_XR + AWB2_OD_NUM,
    AWB2_PROP_OD_END = AWB2_PROP_OD_YR + AWB2_OD_NUM,

    /* The weight that the gain processor gave to the predictors that follow the statistics gain. */
    AWB2_PROP_GAINPX_STAT_WEIGHT = 0x900,

    /* The host's own values; add their index. */
    AWB2_PROP_CUSTOM = 0xA00,
};

enum awb2_prop_cs_index {
    AWB2_PROP_CS_STABLE_CONF,
    AWB2_PROP_CS_IR_RATIO,
    AWB2_PROP_CS_LUX,
    AWB2_PROP_CS_CCT,
    AWB2_PROP_CS_DUV,
    AWB2_PROP_CS_XR,
    AWB2_PROP_CS_YR,
    AWB2_PROP_CS_GAIN_R,
    AWB2_PROP_CS_GAIN_B,
    AWB2_PROP_CS_SMOOTH_CCT,
    AWB2_PROP_CS_NUM,
};

enum awb2_prop_map {
    AWB2_MAP_ZERO,
    AWB2_MAP_COUNT, /* statistic blocks that the parent block's colour is made of */
    AWB2_MAP_XR,
    AWB2_MAP_YR,
    AWB2_MAP_MEAN_R,
    AWB2_MAP_MEAN_G,
    AWB2_MAP_MEAN_B,
    AWB2_MAP_SA_CLASS, /* the sun assist's class label */
    AWB2_MAP_SA_CONF,  /* and its confidence */
    AWB2_MAP_SUM_R,    /* channel sums, calibrated as for light of a high colour temperature */
    AWB2_MAP_SUM_G,
    AWB2_MAP_SUM_B,
    AWB2_MAP_WEIGHT, /* from awb_weightcontrol_Param, 1 = full */
    AWB2_MAP_SKIN,   /* the share of skin, 0 to 1 */
    AWB2_MAP_NUM,
};

#endif
