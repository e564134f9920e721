/* What a host tells the library about the sensor, the pipeline and the scene. The library copies these records. */
#ifndef CHROMA_EQ_CONTEXT_H
#define CHROMA_EQ_CONTEXT_H

#include "chroma_eq/frame.h"
#include "chroma_eq/types.h"

typedef struct awb_sensor_info_t {
    int8_t non_bayer;           /* non-zero: the sensor has no Bayer pattern */
    uint32_t rc_cnv;            /* after the non-Bayer matrix, 0 classifies each block anew and 1 keeps its light */
    uint32_t use_previous_gain; /* 1: the inverse of the last gain takes the place of the non-Bayer matrix */
    uint32_t reserved[3];
    uint32_t algo_rate; /* estimates per second; 0 for one in every frame */
} awb_sensor_info_t;
AWB_ASSERT_SIZE(awb_sensor_info_t, 28);

/* Kept as given. */
typedef struct awb_pipeline_info_t {
    uint32_t words[3];
} awb_pipeline_info_t;
AWB_ASSERT_SIZE(awb_pipeline_info_t, 12);

/* What the module's one-time-programmable memory says of its response to white, and of the golden module's, under
 * light of high, middle and low colour temperature. */
typedef struct awb_otp_gain_info_t {
    uint32_t CalibLightNum; /* how many of the three lights were measured */
    awb_gain_t high_unit;
    awb_gain_t high_golden;
    awb_gain_t mid_unit;
    awb_gain_t mid_golden;
    awb_gain_t low_unit;
    awb_gain_t low_golden;
} awb_otp_gain_info_t;
AWB_ASSERT_SIZE(awb_otp_gain_info_t, 76);

/* Overrides the tuned convergence speed. */
typedef struct awb_speed_ctrl_t {
    uint32_t enable;
    int32_t speed; /* percent of the remaining distance per frame */
} awb_speed_ctrl_t;
AWB_ASSERT_SIZE(awb_speed_ctrl_t, 8);

/* The tone mapping, from which the virtual gamma of HDR statistics takes its turning point and upper end. */
typedef struct awb_ltm_info_t {
    uint8_t glb_curve_enable; /* 1: the turning point is where the curve leaves the straight line */
    const int32_t* curve;     /* bin_num levels, read during the call */
    uint32_t bin_num;
    int32_t clip;     /* the upper end */
    uint32_t turning; /* the turning point when there is no curve */
} awb_ltm_info_t;
AWB_ASSERT_SIZE(awb_ltm_info_t, 32);

enum awb_external_info_index {
    AWB_EXTERNAL_INFO_ISO = 1,          /* int32_t */
    AWB_EXTERNAL_INFO_LIGHT_RATIOS = 2, /* awb_light_ratios_t; a shorter one changes its leading members */
    AWB_EXTERNAL_INFO_HDR_EXPOSURE = 3, /* awb_hdr_exposure_t */
};

typedef struct awb_external_info_t {
    uint32_t index;   /* awb_external_info_index */
    const void* data; /* read during the call */
    int32_t size;     /* bytes */
} awb_external_info_t;
AWB_ASSERT_SIZE(awb_external_info_t, 24);

/* Brightness ratios of the scene, as the exposure control measures them. */
typedef struct awb_light_ratios_t {
    int32_t b2d;
    int32_t b2m;
    int32_t m2d;
    int32_t b2f;
} awb_light_ratios_t;

typedef struct awb_hdr_exposure_t {
    int32_t hdr_ratio;    /* percent */
    int32_t digital_gain; /* 4096 = 1.0 */
} awb_hdr_exposure_t;

enum { AWB_CUSTOM_PROP_NUM = 6 };

/* A value of the host's own that the second generation's look-up tables can take as an input. */
typedef struct awb_custom_prop_info_t {
    uint8_t index;  /* below AWB_CUSTOM_PROP_NUM */
    uint32_t valid; /* 0 withdraws the value */
    float value;
} awb_custom_prop_info_t;
AWB_ASSERT_SIZE(awb_custom_prop_info_t, 12);

#endif
