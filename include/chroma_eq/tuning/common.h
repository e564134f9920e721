/* Tuning records that both generations use. */
#ifndef CHROMA_EQ_TUNING_COMMON_H
#define CHROMA_EQ_TUNING_COMMON_H

#include "chroma_eq/types.h"

typedef struct awb_otpgain_Param {
    uint8_t bytes[72];
} awb_otpgain_Param;
AWB_ASSERT_SIZE(awb_otpgain_Param, 72);

typedef struct awb_tuningunitgain_Param {
    uint8_t bytes[12];
} awb_tuningunitgain_Param;
AWB_ASSERT_SIZE(awb_tuningunitgain_Param, 12);

typedef struct awb_d65gain_Param {
    uint8_t bytes[12];
} awb_d65gain_Param;
AWB_ASSERT_SIZE(awb_d65gain_Param, 12);

typedef struct awb_otpvalue_Param {
    uint8_t bytes[96];
} awb_otpvalue_Param;
AWB_ASSERT_SIZE(awb_otpvalue_Param, 96);

typedef struct awb_calibrate_Param {
    uint8_t bytes[252];
} awb_calibrate_Param;
AWB_ASSERT_SIZE(awb_calibrate_Param, 252);

typedef struct awb_spatgain_Param {
    uint8_t bytes[60];
} awb_spatgain_Param;
AWB_ASSERT_SIZE(awb_spatgain_Param, 60);

typedef struct awb_awbarea_Param {
    uint8_t bytes[128];
} awb_awbarea_Param;
AWB_ASSERT_SIZE(awb_awbarea_Param, 128);

typedef struct awb_pwb_Param {
    uint8_t bytes[240];
} awb_pwb_Param;
AWB_ASSERT_SIZE(awb_pwb_Param, 240);

typedef struct awb_cct_Param {
    uint8_t bytes[40];
} awb_cct_Param;
AWB_ASSERT_SIZE(awb_cct_Param, 40);

typedef struct awb_nonbayer_Param {
    uint8_t bytes[76];
} awb_nonbayer_Param;
AWB_ASSERT_SIZE(awb_nonbayer_Param, 76);

typedef struct awb_linearaao_Param {
    uint8_t bytes[8];
} awb_linearaao_Param;
AWB_ASSERT_SIZE(awb_linearaao_Param, 8);

typedef struct awb_convergency_Param {
    uint8_t bytes[20];
} awb_convergency_Param;
AWB_ASSERT_SIZE(awb_convergency_Param, 20);

typedef struct awb_chip_Param {
    uint8_t bytes[12];
} awb_chip_Param;
AWB_ASSERT_SIZE(awb_chip_Param, 12);

typedef struct awb_oneshot_Param {
    uint8_t bytes[12];
} awb_oneshot_Param;
AWB_ASSERT_SIZE(awb_oneshot_Param, 12);

typedef struct awb_mwb_Param {
    uint8_t bytes[32];
} awb_mwb_Param;
AWB_ASSERT_SIZE(awb_mwb_Param, 32);

typedef struct awb_misc_Param {
    uint8_t bytes[48];
} awb_misc_Param;
AWB_ASSERT_SIZE(awb_misc_Param, 48);

typedef struct awb_info_Param {
    uint8_t bytes[32];
} awb_info_Param;
AWB_ASSERT_SIZE(awb_info_Param, 32);

typedef struct awb_weightcontrol_Param {
    uint8_t bytes[952];
} awb_weightcontrol_Param;
AWB_ASSERT_SIZE(awb_weightcontrol_Param, 952);

typedef struct awb_mwb2_Param {
    uint8_t bytes[168];
} awb_mwb2_Param;
AWB_ASSERT_SIZE(awb_mwb2_Param, 168);

typedef struct awb_algoversion_Param {
    uint8_t bytes[4];
} awb_algoversion_Param;
AWB_ASSERT_SIZE(awb_algoversion_Param, 4);

#endif
