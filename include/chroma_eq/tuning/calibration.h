/* Tuning records that describe the sensor: its OTP data, and where the standard lights lie for it. */
#ifndef CHROMA_EQ_TUNING_CALIBRATION_H
#define CHROMA_EQ_TUNING_CALIBRATION_H

#include "chroma_eq/types.h"

/* The lights under which a module is calibrated on the production line, by colour temperature. */
enum awb_otp_light {
    AWB_OTP_HIGH = 0,
    AWB_OTP_MID = 1,
    AWB_OTP_LOW = 2,
    AWB_OTP_LIGHT_NUM = 3,
};

/* The white gain of this module, and of the golden module that the tuning was made on. */
typedef struct awb_unit_golden_gain_t {
    awb_gain_t unit;
    awb_gain_t golden;
} awb_unit_golden_gain_t;

typedef struct awb_otpgain_Param {
    awb_unit_golden_gain_t light[AWB_OTP_LIGHT_NUM];
} awb_otpgain_Param;
AWB_ASSERT_SIZE(awb_otpgain_Param, 72);

/* The raw response to white of the four Bayer channels. */
typedef struct awb_bayer_value_t {
    uint32_t r;
    uint32_t gr;
    uint32_t gb;
    uint32_t b;
} awb_bayer_value_t;

typedef struct awb_unit_golden_value_t {
    awb_bayer_value_t unit;
    awb_bayer_value_t golden;
} awb_unit_golden_value_t;

/* A light whose eight values are all non-zero takes its gains from here, not from awb_otpgain_Param. */
typedef struct awb_otpvalue_Param {
    awb_unit_golden_value_t light[AWB_OTP_LIGHT_NUM];
} awb_otpvalue_Param;
AWB_ASSERT_SIZE(awb_otpvalue_Param, 96);

/* Stored with the tuning for the tools; the algorithm does not read it. */
typedef struct awb_tuningunitgain_Param {
    uint8_t reserved[12];
} awb_tuningunitgain_Param;
AWB_ASSERT_SIZE(awb_tuningunitgain_Param, 12);

/* The golden module's white gain under D65. Gains inside the algorithm are relative to it. */
typedef struct awb_d65gain_Param {
    awb_gain_t gain;
} awb_d65gain_Param;
AWB_ASSERT_SIZE(awb_d65gain_Param, 12);

/* The light-booth lamps of awb_calibrate_Param. This is not the order of the light codes. */
enum awb_calibration_lamp {
    AWB_LAMP_STROBE = 0,
    AWB_LAMP_HORIZON = 1, /* first CCT anchor */
    AWB_LAMP_A = 2,       /* second */
    AWB_LAMP_TL84 = 3,    /* third */
    AWB_LAMP_CWF = 4,
    AWB_LAMP_D50 = 5, /* fourth */
    AWB_LAMP_D65 = 6, /* fifth */
    AWB_LAMP_DF = 7,
    AWB_LAMP_NUM = 8,
};

/* The rotation that the tuning tool worked out. The rotation in force is the statistics configuration's. */
typedef struct awb_tuned_rotation_t {
    int32_t angle;
    int32_t cos;
    int32_t sin;
} awb_tuned_rotation_t;

/* Where the lamps lie for the golden module. */
typedef struct awb_calibrate_Param {
    uint8_t reserved[64];
    awb_xy_t xy[AWB_LAMP_NUM];     /* rotated chromaticity, by enum awb_calibration_lamp */
    awb_gain_t gain[AWB_LAMP_NUM]; /* white gain, likewise */
    awb_tuned_rotation_t rotation;
    int32_t slope_numerator; /* direction of the daylight locus */
    int32_t slope_denominator;
    int32_t rotation_extra[2]; /* handed to the host with the angle; only a database holds them */
} awb_calibrate_Param;
AWB_ASSERT_SIZE(awb_calibrate_Param, 252);
AWB_ASSERT_OFFSET(awb_calibrate_Param, gain, 128);
AWB_ASSERT_OFFSET(awb_calibrate_Param, slope_numerator, 236);

/* The XY area of each light, by light code. The first that holds a point names its light. */
typedef struct awb_awbarea_Param {
    awb_box_t light[AWB_LIGHT_NUM];
} awb_awbarea_Param;
AWB_ASSERT_SIZE(awb_awbarea_Param, 128);

enum { AWB_CCT_ANCHOR_NUM = 5 };

/* Turns rotated X into a colour temperature. */
typedef struct awb_cct_Param {
    int32_t cct[AWB_CCT_ANCHOR_NUM]; /* kelvin, ascending */
    int32_t x[AWB_CCT_ANCHOR_NUM];
} awb_cct_Param;
AWB_ASSERT_SIZE(awb_cct_Param, 40);

/* For a sensor whose colour filters are not Bayer. `enable` switches the path on; `m1` takes sensor colours to RGB
 * and `m2` takes them back, 1024 = 1.0. */
typedef struct awb_nonbayer_Param {
    awb_color_matrices_t matrices;
} awb_nonbayer_Param;
AWB_ASSERT_SIZE(awb_nonbayer_Param, 76);

#endif
