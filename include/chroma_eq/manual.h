/* Requests for manual and flash white balance. */
#ifndef CHROMA_EQ_MANUAL_H
#define CHROMA_EQ_MANUAL_H

#include "chroma_eq/types.h"

/* What a colour temperature stands for. A host may ask for the area alone. */
typedef struct awb_mwb_result_t {
    awb_box_t area;
    awb_gain_t gain;
} awb_mwb_result_t;
AWB_ASSERT_SIZE(awb_mwb_result_t, 28);

/* The colour of the flash, and where in the picture it falls. */
typedef struct awb_flash_mwb_info_t {
    awb_gain_t flash_gain;
    uint16_t has_table; /* 1: the members below are given */
    uint16_t table_width;
    uint16_t table_height;
    uint16_t weight_shift; /* a weight of 1 << weight_shift is 1.0 */
    const uint16_t* table; /* a weight per parent block, row by row; copied during the call */
    uint16_t flash_roi_width;
    uint16_t flash_roi_height;
    uint16_t awb_roi_width;
    uint16_t awb_roi_height;
} awb_flash_mwb_info_t;
AWB_ASSERT_SIZE(awb_flash_mwb_info_t, 40);
AWB_ASSERT_OFFSET(awb_flash_mwb_info_t, table, 24);

/* Where the flash weight table in force goes. Width and height must be those of the parent-block grid. */
typedef struct awb_flash_weight_req_t {
    uint16_t* table;
    uint16_t width;
    uint16_t height;
} awb_flash_weight_req_t;
AWB_ASSERT_SIZE(awb_flash_weight_req_t, 16);

enum { AWB_FLASH_PREFERENCE_NUM = 19 };

/* The two gains that a flash picture's gain is mixed from. */
typedef struct awb_fwb_cal_input_t {
    uint32_t pure_flash_weight; /* percent */
    awb_gain_t preview_flash_gain;
    awb_gain_t pure_flash_gain;
    awb_gain_t preference[AWB_FLASH_PREFERENCE_NUM]; /* for the pure gain, at light values 0, 10, ... 180 */
} awb_fwb_cal_input_t;
AWB_ASSERT_SIZE(awb_fwb_cal_input_t, 256);

#endif
