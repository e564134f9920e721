/* The HDR white balance of a frame, in the form that each ISP generation is programmed with.
 *
 * Up to the start node a pixel takes the long exposure's gain, from the stop node on the short exposure's, and between
 * them the gain changes by the slopes for every 4096 levels. */
#ifndef CHROMA_EQ_HDR_REGISTERS_H
#define CHROMA_EQ_HDR_REGISTERS_H

#include "chroma_eq/types.h"

typedef struct awb_slopes_t {
    int32_t r;
    int32_t g;
    int32_t b;
} awb_slopes_t;

/* ISP 7.0 has five segments, of which the second is used. */
typedef struct awb_hdr_regs_v7_0_t {
    uint32_t valid;
    uint32_t state;
    awb_gain_t le_gain[2];
    awb_gain_t se_gain[4];
    int32_t start_node;
    int32_t stop_node;
    int32_t upper_nodes[2]; /* beyond any level */
    awb_slopes_t lower_slopes;
    awb_slopes_t slopes;
    awb_slopes_t upper_slopes[3];
} awb_hdr_regs_v7_0_t;
AWB_ASSERT_OFFSET(awb_hdr_regs_v7_0_t, slopes, 108);

typedef struct awb_hdr_regs_v7_s_t {
    uint32_t valid;
    uint32_t state;
    awb_gain_t le_gain[2];
    awb_gain_t se_gain[2];
    int32_t start_node;
    int32_t stop_node;
    awb_slopes_t lower_slopes;
    awb_slopes_t slopes;
    awb_slopes_t upper_slopes;
    uint32_t derived[8]; /* sums of the gains, slopes and nodes that this ISP expects with them */
} awb_hdr_regs_v7_s_t;
AWB_ASSERT_OFFSET(awb_hdr_regs_v7_s_t, derived, 100);

/* ISP 8.0 takes a 3 x 3 matrix, row by row, in place of each gain. */
typedef struct awb_hdr_regs_v8_0_t {
    uint32_t valid;
    uint32_t state;
    int32_t le_matrix[9];
    int32_t se_matrix[9];
    int32_t start_node;
    int32_t stop_node;
    int32_t slopes[9];
} awb_hdr_regs_v8_0_t;
AWB_ASSERT_OFFSET(awb_hdr_regs_v8_0_t, slopes, 88);

/* ISP generations before 7.0 leave it as it is. */
typedef union awb_hw_info_t {
    uint32_t words[100];
    awb_hdr_regs_v7_0_t v7_0;
    awb_hdr_regs_v7_s_t v7_s;
    awb_hdr_regs_v8_0_t v8_0;
} awb_hw_info_t;
AWB_ASSERT_SIZE(awb_hw_info_t, 400);

/* A frame's registers, to be rescaled for a picture of another bit depth and HDR ratio. */
typedef struct awb_ai_remap_input_t {
    awb_hw_info_t hw_info;
    int32_t hdr_ratio;           /* percent, from 100 to 100 << (bit_depth - 12) */
    int32_t bit_depth;           /* 12 to 31 */
    struct awb_dbg_info_t* exif; /* the host's copy of the frame's debug information, updated in place; may be null */
} awb_ai_remap_input_t;
AWB_ASSERT_SIZE(awb_ai_remap_input_t, 416);

#endif
