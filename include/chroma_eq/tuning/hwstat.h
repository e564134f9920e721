/* Tuning records of the statistics hardware. The host reads them back to program the ISP. */
#ifndef CHROMA_EQ_TUNING_HWSTAT_H
#define CHROMA_EQ_TUNING_HWSTAT_H

#include "chroma_eq/types.h"

enum { AWB_HW_CHANNEL_NUM = 3, AWB_HW_ISO_POINT_NUM = 10 };

typedef struct awb_hwconfig_Param {
    int32_t reserved0[2];
    int32_t low_threshold[AWB_HW_CHANNEL_NUM];  /* R, G, B below which a pixel is left out */
    int32_t high_threshold[AWB_HW_CHANNEL_NUM]; /* and above which */
    int32_t reserved1[11];
    uint32_t fullbit_threshold; /* over-exposed share of a block that full-bit mode accepts, in 1/256 */
    int32_t reserved2[2];
} awb_hwconfig_Param;
AWB_ASSERT_SIZE(awb_hwconfig_Param, 88);
AWB_ASSERT_OFFSET(awb_hwconfig_Param, fullbit_threshold, 76);

typedef struct awb_hwparam_Param {
    int32_t value;       /* the host's to interpret */
    uint8_t hdr_scaling; /* non-zero: the high thresholds follow the HDR ratio and the digital gain */
    uint8_t reserved[3];
} awb_hwparam_Param;
AWB_ASSERT_SIZE(awb_hwparam_Param, 8);

/* Curves over the ISO that replace the fields of the same names in the two records above. */
typedef struct awb_hwparamtbl_Param {
    uint8_t enable;
    uint8_t count; /* ISO points in use */
    uint8_t reserved0[2];
    int32_t iso[AWB_HW_ISO_POINT_NUM];
    int32_t low_threshold[AWB_HW_CHANNEL_NUM][AWB_HW_ISO_POINT_NUM];
    int32_t high_threshold[AWB_HW_CHANNEL_NUM][AWB_HW_ISO_POINT_NUM];
    int32_t value[AWB_HW_ISO_POINT_NUM];
    uint8_t reserved1[4];
} awb_hwparamtbl_Param;
AWB_ASSERT_SIZE(awb_hwparamtbl_Param, 328);

#endif
