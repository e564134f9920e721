/* What tuning and simulation tools ask of an instance. */
#ifndef CHROMA_EQ_DEBUG_H
#define CHROMA_EQ_DEBUG_H

#include "chroma_eq/types.h"

/* The requests of awb_algo_dbg_ctrl. */
typedef enum awb_algo_dbg_ctrl_id_t {
    /* No image mode is served: asking for any image fails. In: awb_dbg_image_req_t. With the log on, each of the
     * first 16 images asked for has its line, and one more line says how many more were asked for. */
    AWB_ALGO_DBG_CTRL_GET_IMAGE = 0x10001,
    /* Out: a pointer to the map assist's debug area, which lives as long as the assist. */
    AWB_ALGO_DBG_CTRL_GET_MA_DBG = 0x10002,
    /* Out: awb_avg_xryr_point_t. */
    AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT = 0x10003,
    /* Out: the debug record of the instance's face version, as face_debug.h declares it. */
    AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO = 0x10004,
    /* Second generation. Out: awb_face2_dbg_info_t. */
    AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO = 0x10006,
    /* Second generation. In: awb_tempo_sim_info_t, or shorter. */
    AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO = 0x10007,
    /* Switches simulation for the whole process, even without an instance. In: uint8_t, of which bit 0 counts. */
    AWB_ALGO_DBG_CTRL_SET_SIM_MODE = 0x10008,
} awb_algo_dbg_ctrl_id_t;

typedef struct awb_dbg_image_req_t {
    int32_t count;
    uint8_t reserved[12];
} awb_dbg_image_req_t;
AWB_ASSERT_SIZE(awb_dbg_image_req_t, 16);

enum { AWB_DBG_EXTRA_COLOR_SLOTS = 6 };

/* The points of the last estimate, for plotting in the XY domain. */
typedef struct awb_avg_xryr_point_t {
    awb_xy_t light[AWB_LIGHT_NUM]; /* 0, 0 for a light without blocks */
    awb_xy_t target;
    awb_xy_t map_assist;   /* not written without the assist */
    awb_xy_t color_sensor; /* likewise */
    awb_xy_t face;
    awb_xy_t extra_color[AWB_DBG_EXTRA_COLOR_SLOTS]; /* of the conditions in the debug information */
} awb_avg_xryr_point_t;
AWB_ASSERT_SIZE(awb_avg_xryr_point_t, 144);

/* The history that a simulation of one captured frame starts from. */
typedef struct awb_tempo_sim_info_t {
    awb_gain_t gain;
    int16_t light_value;
    int8_t queue_head; /* where the frame stood in the queue of reliable gains */
    int8_t queue_tail;
    uint8_t apply_stat_cal; /* non-zero: the gain is still to be multiplied by the D65 gain */
} awb_tempo_sim_info_t;
AWB_ASSERT_SIZE(awb_tempo_sim_info_t, 20);

/* Where the debug blocks go. A null destination is skipped. */
typedef struct awb_dbg_info_req_t {
    struct awb_dbg_info_t* info;
    struct awb_dbg_data_t* data;
} awb_dbg_info_req_t;
AWB_ASSERT_SIZE(awb_dbg_info_req_t, 16);

/* Values for an on-screen display. The reserved bytes stay the caller's. */
typedef struct awb_rtdbg_info_t {
    int32_t light_value;
    awb_gain_t awb_gain;
    int32_t cct;
    int32_t f_idx;
    int32_t df_idx;
    uint32_t awb_mode;
    uint32_t stable;
    int32_t neutral_pb_total;
    int32_t p0[AWB_LIGHT_NUM];
    int32_t p[AWB_LIGHT_NUM];
    int32_t sky_weight;
    int32_t sky_confidence;
    uint32_t face_detected;
    uint32_t reserved0;
    uint32_t face_assist_enable;
    uint32_t reserved1[3];
    uint32_t face_size_ratio;
    uint32_t reserved2[2];
    int32_t p_final[AWB_LIGHT_NUM];
    uint32_t reserved3[10];
} awb_rtdbg_info_t;
AWB_ASSERT_SIZE(awb_rtdbg_info_t, 220);
AWB_ASSERT_OFFSET(awb_rtdbg_info_t, sky_weight, 104);
AWB_ASSERT_OFFSET(awb_rtdbg_info_t, p_final, 148);

#endif
