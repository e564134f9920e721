/* Block statistics: the one form that the raw statistics of every ISP generation are brought into, and the blocks that
 * the algorithm makes of them. Block i is row * width + column. */
#ifndef CHROMA_EQ_BLOCK_STATISTICS_H
#define CHROMA_EQ_BLOCK_STATISTICS_H

#include "chroma_eq/types.h"

/* The ISP platform ids. */
enum hw_adapt_platform {
    HW_ADAPT_PLF_V4_6_PACKED = 1,
    HW_ADAPT_PLF_V4_6 = 2,
    HW_ADAPT_PLF_V5_0 = 3,
    HW_ADAPT_PLF_V6_0 = 4,
    HW_ADAPT_PLF_V6_S = 5,
    HW_ADAPT_PLF_V7_0 = 6,
    HW_ADAPT_PLF_V7_S = 7,
    HW_ADAPT_PLF_V8_0 = 8,
};

enum {
    HLS_MAX_BLOCKS = 128 * 128,
    HLS_V8_MAX_BLOCKS = 128 * 96,
};

typedef struct hls_header_t {
    uint8_t width; /* blocks */
    uint8_t height;
    uint8_t bit_depth;  /* of the averages */
    uint8_t extra_bits; /* 4 from ISP 7s, whose plain depth is 16 bits; else 0 */
    uint8_t multi_exposure;
    uint8_t hdr_mode;
    uint16_t hdr_ratio; /* percent */
} hls_header_t;
AWB_ASSERT_SIZE(hls_header_t, 8);

/* One exposure, as one array for each quantity and channel (R, G, B). Where an ISP gives only averages, the sums equal
 * them and the counts are 1. */
typedef struct hls_exposure_t {
    uint32_t average[3][HLS_MAX_BLOCKS];
    uint32_t sum[3][HLS_MAX_BLOCKS];       /* of the unsaturated pixels */
    uint16_t count[3][HLS_MAX_BLOCKS];     /* of those pixels */
    uint16_t over_exposed[HLS_MAX_BLOCKS]; /* pixels left out of the sums */
    uint8_t light[HLS_MAX_BLOCKS];         /* the ISP's awb_light_code */
} hls_exposure_t;

typedef struct hls_v8_exposure_t {
    uint32_t average[3][HLS_V8_MAX_BLOCKS];
    uint32_t sum[3][HLS_V8_MAX_BLOCKS];
    uint16_t count[3][HLS_V8_MAX_BLOCKS];
    uint16_t over_exposed[HLS_V8_MAX_BLOCKS];
    uint8_t light[HLS_V8_MAX_BLOCKS];
} hls_v8_exposure_t;

/* A single exposure, up to ISP platform 7. */
typedef struct hls_stat_t {
    hls_header_t header;
    hls_exposure_t le;
} hls_stat_t;
AWB_ASSERT_SIZE(hls_stat_t, 540680);

/* A long and a short exposure, up to ISP platform 7. */
typedef struct hls_multi_stat_t {
    hls_header_t header;
    hls_exposure_t le;
    hls_exposure_t se;
    uint8_t reserved[131072];
} hls_multi_stat_t;
AWB_ASSERT_SIZE(hls_multi_stat_t, 1212424);

/* ISP platform 8. A buffer that holds a single exposure may end before `se` does. */
typedef struct hls_v8_stat_t {
    hls_header_t header;
    uint8_t reserved[56];
    hls_v8_exposure_t le;
    hls_v8_exposure_t se;
} hls_v8_stat_t;
AWB_ASSERT_SIZE(hls_v8_stat_t, 811072);
AWB_ASSERT_OFFSET(hls_v8_stat_t, se, 405568);

enum { AWB_HISTOGRAM_BINS = 1024 };

/* The head of the exposure histogram buffer (AAHO). A bin of `luminance` counts the pixels of four 12-bit levels. */
typedef struct awb_aaho_t {
    uint32_t reserved0[AWB_HISTOGRAM_BINS];
    uint32_t luminance[AWB_HISTOGRAM_BINS]; /* left empty, the library writes its own here */
    uint32_t reserved1[5 * AWB_HISTOGRAM_BINS];
    uint32_t short_exposure[AWB_HISTOGRAM_BINS];
} awb_aaho_t;
AWB_ASSERT_SIZE(awb_aaho_t, 32768);

/* A block as the algorithm sees it. The channels have 12 bits; 16 with full-bit statistics. */
typedef struct awb_blk_stat_t {
    uint16_t r;
    uint16_t g;
    uint16_t b;
    uint16_t flag; /* bits 0-3 the awb_light_code, bits 4-7 how much of the block is over-exposed */
} awb_blk_stat_t;
AWB_ASSERT_SIZE(awb_blk_stat_t, 8);

#endif
