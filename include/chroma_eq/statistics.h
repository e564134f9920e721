/* How the ISP gathers its white-balance statistics, and how a host hands them over and reads them back. */
#ifndef CHROMA_EQ_STATISTICS_H
#define CHROMA_EQ_STATISTICS_H

#include "chroma_eq/types.h"

enum {
    AWB_MAX_STAT_WINDOWS = 128,    /* statistics windows (blocks) in either direction */
    AWB_MAX_PB_NUM_X = 32,         /* parent blocks across */
    AWB_MAX_PB_NUM_Y = 24,         /* parent blocks down */
    AWB_LIGHT_AREA_ENTRIES = 10,   /* the first AWB_LIGHT_NUM are read */
    AWB_WORKING_BUF_SIZE = 131072, /* bytes of the converted statistics of the largest window */
    AWB_AAHO_MIN_SIZE = 49200,     /* bytes of the exposure histogram buffer */
};

/* The light areas as the ISP takes them: one array per bound, indexed by light code. */
typedef struct awb_light_bounds_t {
    int32_t x_max[AWB_LIGHT_AREA_ENTRIES];
    int32_t x_min[AWB_LIGHT_AREA_ENTRIES];
    int32_t y_min[AWB_LIGHT_AREA_ENTRIES];
    int32_t y_max[AWB_LIGHT_AREA_ENTRIES];
} awb_light_bounds_t;
AWB_ASSERT_SIZE(awb_light_bounds_t, 160);

/* The settings of the ISP's statistics unit. Lengths are in sensor pixels. */
typedef struct awb_stat_config_t {
    int32_t win_size_x;
    int32_t win_size_y;
    int32_t pitch_x;
    int32_t pitch_y;
    int32_t origin_x;
    int32_t origin_y;
    int32_t win_num_x; /* 0 to AWB_MAX_STAT_WINDOWS */
    int32_t win_num_y;
    /* The thresholds are the ISP's business. Only the auto-test check looks at their ranges. */
    int32_t low_threshold[3];  /* up to 4096; a signed 25-bit value on ISP platform 8 */
    int32_t high_threshold[3]; /* up to 4096; 24 bits on ISP platform 8 */
    int32_t aux_threshold[6];  /* up to 4096 */
    int32_t reserved0[6];
    int32_t pre_gain_r;
    int32_t pre_gain_g;
    int32_t pre_gain_b;
    int32_t post_gain_r;
    int32_t post_gain_g;
    int32_t post_gain_b;
    int32_t valid_data_width;
    int32_t hdr_support;
    int32_t stat_mode;
    int32_t output_format_shift;
    int32_t err_thr;
    int32_t mo_err_thr;
    int32_t err_shift_bit;
    awb_rotation_t rotation; /* of every XY conversion of the instance */
    awb_light_bounds_t light_bounds;
    int32_t reserved1[4];
} awb_stat_config_t;
AWB_ASSERT_SIZE(awb_stat_config_t, 340);
AWB_ASSERT_OFFSET(awb_stat_config_t, pre_gain_r, 104);
AWB_ASSERT_OFFSET(awb_stat_config_t, rotation, 156);

/* A new statistics configuration. Unless both sides of the sensor are positive, they are derived from the windows. */
typedef struct awb_stat_conf_input_t {
    const awb_stat_config_t* config; /* copied during the call */
    int32_t sensor_width;
    int32_t sensor_height;
} awb_stat_conf_input_t;
AWB_ASSERT_SIZE(awb_stat_conf_input_t, 16);

/* One frame's raw statistics, in the layout of the ISP generation. */
typedef struct awb_stat_info_t {
    uint32_t magic_number; /* tags the statistics */
    const void* aao;       /* win_num_y lines, converted during the call; null drops the frame */
    uint32_t line_size;    /* bytes; too few for a line of the ISP's statistics, and the frame's are dropped */
    uint32_t reserved0;
    uint32_t hdr_ratio; /* percent; 100 is a single exposure */
    uint32_t hdr_mode;  /* 0 and 8 are a single exposure */
    /* Read by AWB_ALGO_CTRL_TEST_HLS_CONVERT only. */
    uint32_t vgamma_tp;
    uint32_t vgamma_ct;
    uint32_t adaptor_info;
    uint32_t reserved1;
} awb_stat_info_t;
AWB_ASSERT_SIZE(awb_stat_info_t, 48);
AWB_ASSERT_OFFSET(awb_stat_info_t, hdr_ratio, 24);

/* The channel sums of a whole frame, from which the detectors tell whether the scene has changed. */
typedef struct awb_frame_sums_t {
    uint64_t r;
    uint64_t gr;
    uint64_t gb;
    uint64_t b;
} awb_frame_sums_t;

/* Statistics that are block statistics (hls_stat_t) already. They outrank posted statistics from then on, and the
 * library works in both buffers in later frames: the host keeps them alive until it hands over others. */
typedef struct awb_hls_buf_info_t {
    void* aao;         /* AWBO from ISP platform 8 on */
    uint32_t aao_size; /* at least 1,212,424 bytes; 811,072 from ISP platform 8 on */
    void* aaho;        /* the exposure histogram */
    uint32_t aaho_size;
    uint32_t hdr_ratio;
    uint32_t hdr_mode; /* 100 marks the statistics as full-bit */
    awb_frame_sums_t sums;
} awb_hls_buf_info_t;
AWB_ASSERT_SIZE(awb_hls_buf_info_t, 72);
AWB_ASSERT_OFFSET(awb_hls_buf_info_t, hdr_ratio, 28);

/* How statistics blocks are grouped into parent blocks. */
typedef struct awb_pb_config_t {
    int16_t num_x;    /* 0 to AWB_MAX_PB_NUM_X */
    int16_t num_y;    /* 0 to AWB_MAX_PB_NUM_Y */
    uint8_t filter_x; /* statistics blocks to a parent block */
    uint8_t filter_y;
} awb_pb_config_t;
AWB_ASSERT_SIZE(awb_pb_config_t, 6);

/* A parent block: the sums over those of its blocks that lie in its dominant light's area. */
typedef struct awb_pb_stat_t {
    uint32_t R;
    uint32_t G;
    uint32_t B;
    int32_t count;
    uint32_t light; /* awb_light_code */
    int32_t Xr;
    int32_t Yr;
} awb_pb_stat_t;
AWB_ASSERT_SIZE(awb_pb_stat_t, 28);

/* Where the parent blocks of the last frame go. With any pointer null, nothing is written. */
typedef struct awb_pb_stat_req_t {
    awb_pb_stat_t* blocks; /* room for num_x * num_y, packed row by row */
    int32_t* num_x;
    int32_t* num_y;
} awb_pb_stat_req_t;
AWB_ASSERT_SIZE(awb_pb_stat_req_t, 24);

/* Where the converted statistics blocks of the last frame go: four u16 each, R, G, B and flags. */
typedef struct awb_cb_stat_req_t {
    void* blocks;
    int32_t capacity;   /* bytes; nothing is copied unless all blocks fit */
    uint32_t win_num_x; /* written by the library */
    uint32_t win_num_y;
} awb_cb_stat_req_t;
AWB_ASSERT_SIZE(awb_cb_stat_req_t, 24);

/* The two grids in force. */
typedef struct awb_stat_blk_conf_t {
    uint32_t win_num_x;
    uint32_t win_num_y;
    int32_t pb_num_x;
    int32_t pb_num_y;
    uint8_t filter_x;
    uint8_t filter_y;
} awb_stat_blk_conf_t;
AWB_ASSERT_SIZE(awb_stat_blk_conf_t, 20);

/* A block record as awb_algo_get_stat_ext hands it out, and as it reads it. */
typedef struct awb_stat_ext_block_t {
    uint8_t payload[24];
} awb_stat_ext_block_t;

typedef struct awb_stat_ext_padded_block_t {
    awb_stat_ext_block_t block;
    uint8_t reserved[8];
} awb_stat_ext_padded_block_t;
AWB_ASSERT_SIZE(awb_stat_ext_padded_block_t, 32);

typedef struct awb_stat_ext_source_t {
    const awb_stat_ext_padded_block_t* blocks;
} awb_stat_ext_source_t;

#endif
