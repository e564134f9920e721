/* The parts of the debug information that the first generation writes itself. */
#ifndef CHROMA_EQ_DEBUG_GEN1_INFO_H
#define CHROMA_EQ_DEBUG_GEN1_INFO_H

#include "chroma_eq/tuning/common.h"
#include "chroma_eq/types.h"

enum {
    AWB1_DBG_SUN_ASSIST_ENABLED = 1 << 0,
    AWB1_DBG_MAP_ASSIST_SUPPORTED = 1 << 1,
    AWB1_DBG_AIFA_ENABLED = 1 << 2,

    AWB1_DBG_EXTRA_COLOR_SLOTS = 6,
};

/* One light of the estimate. Probabilities are in percent. */
typedef struct awb1_dbg_light_t {
    int32_t pb_count;
    awb_xy_t xy;
    int32_t p0; /* by its share of the parent blocks */
    int32_t p1; /* by the light value */
    int32_t p2; /* by its distance from the locus */
    int32_t map_assist_p;
    int32_t color_sensor_p;
    int32_t p;
    awb_gain_t gain;
} awb1_dbg_light_t;

typedef struct awb1_dbg_frame_t {
    uint32_t utility_revision;
    uint32_t database_date; /* MMDDhhmm, 0 without a database */
    uint32_t assist_flags;  /* AWB1_DBG_SUN_ASSIST_ENABLED and so on */
    uint32_t stat_kind;
    uint32_t stat_number_aifa;
    uint32_t stat_number_fd_map;
    uint32_t request_number_aisa;
    uint32_t request_number_aima;
    uint32_t request_number_aifa;
    uint32_t request_number_fd;

    /* As the host gets them. */
    awb_gain_t output_gain;
    awb_gain_t target_gain;
    awb_gain_t full_wb_gain;
    awb_gain_t smoothed_gain[4]; /* by statistics kind, divided by StatCal */
    awb_gain_t sim_target_gain;
    int32_t f_idx;
    int32_t df_idx;
    int32_t full_wb_cct;
    uint32_t stable;

    awb_otpvalue_Param otpvalue;
    awb_gain_t d65_gain;
    awb_xy_t calibration_xy[AWB_LIGHT_NUM];
    awb_rotation_t rotation;

    uint32_t frame_sum[3]; /* R, G, B */
    uint32_t error_blocks;
    int32_t neutral_pb_count;
    int32_t reliable_pb_count; /* the fewest neutral parent blocks that make a reliable estimate */
    awb1_dbg_light_t lights[AWB_LIGHT_NUM];

    int32_t panel_sat_ratio;
    int32_t panel_converge_speed;
    int32_t panel_xy_distance;

    uint32_t reserved[509];
} awb1_dbg_frame_t;
AWB_ASSERT_SIZE(awb1_dbg_frame_t, 2788);

/* How one extra-colour condition judged the frame. Ratios are 1024 for the whole grid, confidences in percent. */
typedef struct awb1_dbg_extra_color_t {
    int32_t condition; /* 0 to 39, -1 for an empty slot */
    int32_t window_count[3];
    int32_t mean_count;
    int32_t total_count;
    int32_t window_ratio[3];
    int32_t mean_ratio;
    int32_t total_ratio;
    awb_xy_t window_xy[3];
    int32_t detection_count;
    int32_t detection_ratio;
    int32_t source_distance[3]; /* face, map assist, colour sensor */
    int32_t fused_distance;
    int32_t spread;
    int32_t light_value_weight;
    int32_t stat_confidence;
    int32_t area_confidence;
    int32_t distance_confidence;
    int32_t source_confidence;
    int32_t combined_confidence;
    int32_t frame_confidence;
    int32_t limited_confidence;
    int32_t gated_confidence;
    int32_t filtered_confidence;
    int32_t gain_weight;
    int32_t p2_weight;
    int32_t pb_weight;
    int32_t counter;
} awb1_dbg_extra_color_t;
AWB_ASSERT_SIZE(awb1_dbg_extra_color_t, 152);

/* Where the assists put the light of a condition that listens to them; zero for any other condition. */
typedef struct awb1_dbg_fused_point_t {
    awb_xy_t xy;
    float r_over_g; /* of a grey at that point */
    float b_over_g;
} awb1_dbg_fused_point_t;

typedef struct awb1_dbg_extra_colors_t {
    int32_t count;
    awb1_dbg_extra_color_t weighted[AWB1_DBG_EXTRA_COLOR_SLOTS];
    awb1_dbg_fused_point_t fused[AWB1_DBG_EXTRA_COLOR_SLOTS];
    awb1_dbg_extra_color_t watched; /* the last condition of mode -1 that has no weight */
    uint32_t reserved[30];
} awb1_dbg_extra_colors_t;
AWB_ASSERT_SIZE(awb1_dbg_extra_colors_t, 1284);

/* The scene changes that a detector of the scheduler saw. */
typedef struct awb1_dbg_detector_t {
    uint32_t detected_ratio; /* g << 16 | rg << 8 | bg */
    uint32_t valid_ratio;    /* likewise */
    uint32_t info;           /* see below; counts stop at 255 */
} awb1_dbg_detector_t;

/* Written on every frame while a detector is enabled. */
typedef struct awb1_dbg_scheduler_t {
    uint32_t cycles; /* normal << 24 | cache << 16 | limited << 8 | current */
    uint32_t core_state_monitor;
    awb1_dbg_detector_t cache;   /* info: hit << 16 | hit frames << 8 | start-up frames */
    awb1_dbg_detector_t latency; /* info: hit << 24 | detect << 16 | one-shot entries << 8 | start-up frames */
} awb1_dbg_scheduler_t;

#endif
