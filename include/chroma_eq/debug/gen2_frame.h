/* The second generation's debug record of the frame as a whole. */
#ifndef CHROMA_EQ_DEBUG_GEN2_FRAME_H
#define CHROMA_EQ_DEBUG_GEN2_FRAME_H

#include "chroma_eq/tuning/common.h"
#include "chroma_eq/types.h"

/* The scene changes that a detector of the scheduler saw: green, G/R and G/B. Counts stop at 65535. */
typedef struct awb2_dbg_detector_t {
    uint16_t detected_ratio[3];
    uint16_t valid_ratio[3];
    uint16_t hit;
    uint16_t detect;      /* latency detector only */
    uint16_t entry_count; /* the cache detector's hit frames, or the latency detector's quick shots */
    uint16_t startup_frames;
} awb2_dbg_detector_t;

/* Written on every frame while a detector is enabled. */
typedef struct awb2_dbg_scheduler_t {
    uint16_t normal_cycle;
    uint16_t cache_cycle;
    uint16_t limited_cycle;
    uint16_t current_cycle;
    uint32_t core_state_monitor;
    awb2_dbg_detector_t cache;
    awb2_dbg_detector_t latency;
} awb2_dbg_scheduler_t;

typedef struct awb2_dbg_frame_t {
    int32_t low_threshold[3]; /* from here on: of the statistics configuration */
    int32_t high_threshold[3];
    int32_t pre_gain[3];
    int32_t post_gain[3];
    int32_t err_thr;
    int32_t err_shift_bit;
    awb_rotation_t rotation;
    awb_linearaao_Param linearaao;
    awb_xy_t calibration_xy[AWB_LIGHT_NUM];
    awb_gain_t d65_gain;
    uint32_t frame_sum[3]; /* R, G, B */
    uint32_t utility_revision;
    uint32_t database_date; /* MMDDhhmm, 0 without a database */
    awb2_dbg_scheduler_t scheduler;
    uint32_t reserved[11];
} awb2_dbg_frame_t;
AWB_ASSERT_SIZE(awb2_dbg_frame_t, 264);

#endif
