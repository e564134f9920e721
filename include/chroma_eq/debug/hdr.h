/* What HDR white balance leaves in the debug blocks of the two generations. Confidences are 256 = full. */
#ifndef CHROMA_EQ_DEBUG_HDR_H
#define CHROMA_EQ_DEBUG_HDR_H

#include "chroma_eq/types.h"

typedef struct awb1_dbg_hdr_light_t {
    int32_t limit;               /* always 0 */
    int32_t trusted_probability; /* percent, before the light's block count is considered */
    int32_t eqv_probability;
    int32_t day_probability;
    int32_t eqv_probability_copy;
    awb_xy_t spatial_point;
    awb_xy_t current_point;
    awb_xy_t eqv_point;
    uint32_t current_gain_r;
} awb1_dbg_hdr_light_t;

typedef struct awb1_dbg_hdr_t {
    uint32_t method_flags; /* the method; bit 4: single-exposure HDR is tuned on; bit 9: prescaled, else bit 8 */
    uint32_t state_flags;  /* the tuned output state; bit 16: standing down for weight control */
    uint32_t prefer_flags; /* 2: no light was found; from bit 8 the custom enable, from bit 16 its confidence */
    awb_gain_t protected_gain;
    awb_gain_t estimated_gain;
    awb_gain_t target;
    uint32_t target_no_pref_r;
    uint32_t target_no_pref_b;
    int32_t p0[AWB_LIGHT_NUM];
    int32_t p1[AWB_LIGHT_NUM];
    int32_t p2[AWB_LIGHT_NUM];
    int32_t p[AWB_LIGHT_NUM];
    awb1_dbg_hdr_light_t lights[AWB_LIGHT_NUM];
    int32_t block_counts[AWB_LIGHT_NUM];
    int32_t total_block_count;
    int32_t reserved0[36];
    int32_t le_ccm[9];
    int32_t se_ccm[9];
    struct {
        uint32_t r;
        uint32_t b;
    } prefer_gains[AWB_LIGHT_NUM];
    int32_t start_node;
    int32_t stop_node;
    int32_t le_weight_enable;
    int32_t le_start_weight;
    int32_t le_end_weight;
    awb_xy_t reference_point;
    awb_xy_t estimated_point;
    int32_t distance;
    int32_t counted_blocks; /* those of the estimate, which the shares divide */
    int32_t warm_share;     /* percent */
    int32_t daylight_share;
    int32_t daylight_lead;
    int32_t conf1[2]; /* 64 bits, the low word first */
    int32_t conf2[2];
    int32_t conf3;
    int32_t light_value_confidence;
    int32_t confidence;
    uint32_t protection_flags;
    int32_t se_light_value;
    int32_t se_lv_offset;
    int32_t conf4_to_7[4];
    int32_t custom_confidence;
    int32_t extra_color_amount;
    int32_t outdoor_probability;
    int32_t group_counts[3]; /* blocks of warm light, fluorescent light and daylight */
    int32_t largest_daylight_x;
    int32_t smallest_warm_x;
    int32_t reserved1[12];
    uint32_t remap_bit_depth; /* these two are written into the host's copy by AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT */
    uint32_t remap_hdr_ratio;
} awb1_dbg_hdr_t;
AWB_ASSERT_SIZE(awb1_dbg_hdr_t, 1084);
AWB_ASSERT_OFFSET(awb1_dbg_hdr_t, block_counts, 6848 - 6280);
AWB_ASSERT_OFFSET(awb1_dbg_hdr_t, le_ccm, 7028 - 6280);
AWB_ASSERT_OFFSET(awb1_dbg_hdr_t, light_value_confidence, 7240 - 6280);

typedef struct awb_xy16_t {
    int16_t x;
    int16_t y;
} awb_xy16_t;

typedef struct awb2_dbg_hdr_results_t {
    uint8_t method;
    uint8_t se_hdr_configured;
    uint8_t roi_enable;
    uint8_t output_state;
    uint8_t le_weight_enable;
    uint8_t scaling; /* 2: prescaled, else 1 */
    uint8_t prefer_state;
    uint8_t custom_enable;
    uint8_t protection_flags;
    uint8_t light_value;
    uint16_t hdr_ratio;
    uint16_t hdr_mode;
    uint16_t le_start_weight;
    uint16_t le_end_weight;
    uint16_t custom_confidence_input;
    awb_gain16_t protected_gain;
    awb_gain16_t estimated_gain;
    awb_gain16_t target;
    uint16_t target_no_pref_r;
    uint16_t target_no_pref_b;
    uint16_t total_block_count;
    uint16_t start_node;
    uint16_t stop_node;
    uint16_t reserved0[2];
    awb_xy16_t reference_point;
    uint16_t largest_light;
    uint16_t largest_light_count;
    awb_xy16_t estimated_point;
    uint16_t distance;
    uint16_t warm_share;
    uint16_t daylight_share;
    uint16_t daylight_lead;
    uint16_t conf1_to_7[7];
    uint16_t custom_confidence;
    uint16_t confidence;
    uint16_t outdoor_probability;
    uint16_t reserved1[2];
} awb2_dbg_hdr_results_t;
AWB_ASSERT_SIZE(awb2_dbg_hdr_results_t, 96);

typedef struct awb2_dbg_hdr_summary_t {
    awb2_dbg_hdr_results_t results;
    uint16_t reserved[22];
    int32_t le_ccm[9];
    int32_t se_ccm[9];
} awb2_dbg_hdr_summary_t;
AWB_ASSERT_SIZE(awb2_dbg_hdr_summary_t, 212);

typedef struct awb2_dbg_hdr_light_t {
    uint16_t p0;
    uint16_t p1;
    uint16_t p2;
    uint16_t p;
    uint16_t limit;
    uint16_t trusted_probability;
    uint16_t eqv_probability;
    uint16_t day_probability;
    uint16_t eqv_probability_copy;
    awb_xy16_t spatial_point;
    awb_xy16_t current_point;
    awb_xy16_t eqv_point;
    uint16_t current_gain_r;
    awb_gain16_t prefer_gain;
    uint16_t block_count;
} awb2_dbg_hdr_light_t;
AWB_ASSERT_SIZE(awb2_dbg_hdr_light_t, 40);

/* The same fields as a simulation from debug data alone hands them back. */
typedef struct awb_hdr_exif_t {
    awb2_dbg_hdr_results_t results;
    int32_t le_ccm[9];
    int32_t se_ccm[9];
    awb2_dbg_hdr_light_t lights[AWB_LIGHT_NUM];
} awb_hdr_exif_t;
AWB_ASSERT_SIZE(awb_hdr_exif_t, 488);

#endif
