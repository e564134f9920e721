/* The records of the multi-camera sync. The host owns them all and shares some between its cameras, so it sends
 * AWB_ALGO_CTRL_SYNC_MAIN for one camera after the other. */
#ifndef CHROMA_EQ_SYNC_H
#define CHROMA_EQ_SYNC_H

#include "chroma_eq/frame.h"
#include "chroma_eq/hdr_registers.h"
#include "chroma_eq/types.h"

/* What the host prepared for the sync. Two words are read, during the call. */
typedef struct awb_sync_init_data_t {
    uint32_t sync_scenario; /* 0 or 1 */
    uint8_t reserved[52728];
    uint32_t core_word; /* handed to every sync */
} awb_sync_init_data_t;
AWB_ASSERT_SIZE(awb_sync_init_data_t, 52736);

typedef struct awb_sync_init_in_t {
    uint8_t reserved[8];
    const awb_sync_init_data_t* data;
} awb_sync_init_in_t;
AWB_ASSERT_SIZE(awb_sync_init_in_t, 16);

/* The head of awb_hw_info_t, which holds all that the sync changes. */
typedef union awb_sync_isp_record_t {
    uint32_t words[40];
    awb_hdr_regs_v7_0_t v7_0;
    awb_hdr_regs_v7_s_t v7_s;
    awb_hdr_regs_v8_0_t v8_0;
} awb_sync_isp_record_t;
AWB_ASSERT_SIZE(awb_sync_isp_record_t, 160);

/* A camera's colour matrices and the gains that go with them. Matrix words are 13-bit two's complement. */
typedef struct awb_sync_ccm_t {
    awb_hdr_ccm_t matrices;
    awb_gain_t se_gain; /* the camera's own short-exposure gain */
    awb_gain_t se_gain_copy;
    awb_gain_t standby_gain_copy;
} awb_sync_ccm_t;
AWB_ASSERT_SIZE(awb_sync_ccm_t, 108);

/* One camera's part in the sync. The host keeps it from frame to frame and sets the members marked H; the library
 * writes the others. The gain to program is standby_gain. */
typedef struct awb_standby_info_t {
    awb_gain_t apply_gain;
    awb_gain_t output_gain;
    int32_t output_cct;
    awb_gain_t raw_pregain;
    awb_gain_t final_apply_gain;
    int32_t light_value;
    int32_t cct;
    int32_t light_prob_p0[AWB_LIGHT_NUM]; /* zeros on the second generation */
    int32_t light_prob[AWB_LIGHT_NUM];
    awb_gain_t free_run_gain; /* what the camera would apply on its own */
    uint32_t prediction_state;
    uint32_t reserved0[2];
    awb_xy_t current_xy;
    awb_xy_t lock_xy;     /* the white point when the camera last took a synchronised gain */
    uint32_t zoom_ratio;  /* H */
    int32_t sync_option;  /* the tuned way of smoothing */
    uint32_t preview_cam; /* H, in every frame */
    uint32_t now_master;  /* H, in every frame */
    uint32_t reserved1;
    uint32_t sync_3a_on;   /* H: 1 synchronises with the other camera */
    uint32_t standby_mode; /* H: 1 runs standby sync */
    awb_gain_t standby_gain;
    awb_gain_t stored_sync_gain;
    awb_gain_t previous_standby_gain;
    awb_gain_t standby_se_gain;
    awb_gain_t stored_se_sync_gain;
    awb_gain_t previous_se_gain;
    uint32_t reserved2[3];
    awb_sync_isp_record_t isp_standby; /* with the standby gains: the one to program */
    uint32_t reserved3[60];
    awb_gain_t synced_gain_copy;
    int32_t synced_cct;
    awb_xy_t lock_candidate;
    awb_gain_t synced_gain;
    uint32_t now_preview;
    uint32_t sync_type;
    awb_sync_isp_record_t isp_synced;
    uint32_t zero0[78];
    awb_gain_t synced_se_gain;
    uint32_t zero1[6];
    awb_sync_isp_record_t isp_current; /* as the camera's last frame made it */
    uint32_t reserved4[60];
    awb_sync_ccm_t ccm;
    awb_gain_t final_gain_copy;
    awb_gain_t se_standby_gain_copy;
    uint32_t isz_ratio; /* H: the in-sensor zoom; below 2 means none */
} awb_standby_info_t;
AWB_ASSERT_SIZE(awb_standby_info_t, 1764);
AWB_ASSERT_OFFSET(awb_standby_info_t, free_run_gain, 124);
AWB_ASSERT_OFFSET(awb_standby_info_t, standby_gain, 192);
AWB_ASSERT_OFFSET(awb_standby_info_t, isp_standby, 276);
AWB_ASSERT_OFFSET(awb_standby_info_t, synced_gain_copy, 676);
AWB_ASSERT_OFFSET(awb_standby_info_t, synced_se_gain, 1192);
AWB_ASSERT_OFFSET(awb_standby_info_t, ccm, 1628);

/* A camera's statistics windows, in sensor pixels. */
typedef struct awb_sync_stat_window_t {
    uint32_t width;
    uint32_t height;
    uint32_t offset_x;
    uint32_t offset_y;
    uint32_t pitch_x;
    uint32_t pitch_y;
    uint32_t num_x;
    uint32_t num_y;
} awb_sync_stat_window_t;
AWB_ASSERT_SIZE(awb_sync_stat_window_t, 32);

typedef struct awb_sync_rect_t {
    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
} awb_sync_rect_t;

/* The statistics that the sync compares. Each array is row by row, in both cameras with the master's row length. */
#define AWB_SYNC_AAO_MEMBERS(header_size, blocks)                                                                      \
    uint8_t reserved[header_size];                                                                                     \
    uint32_t sum[3][blocks];   /* of red, green and blue */                                                            \
    uint16_t count[3][blocks]; /* the pixels in each sum */                                                            \
    uint16_t over_exposed[blocks]

/* Up to ISP platform 7. */
typedef struct awb_sync_aao_t {
    AWB_SYNC_AAO_MEMBERS(0x30010, 128 * 128);
} awb_sync_aao_t;
AWB_ASSERT_SIZE(awb_sync_aao_t, 524304);

typedef struct awb_sync_aao_v8_t {
    AWB_SYNC_AAO_MEMBERS(0x8A060, 128 * 96);
} awb_sync_aao_v8_t;
AWB_ASSERT_SIZE(awb_sync_aao_v8_t, 811104);

#undef AWB_SYNC_AAO_MEMBERS

/* A camera's entry in the shared input. The host sets the members marked H. */
typedef struct awb_sync_cam_block_t {
    awb_standby_info_t standby;
    uint32_t reserved0[5];
    const void* aao;        /* H: awb_sync_aao_t or awb_sync_aao_v8_t, read by either camera's sync of that frame */
    awb_gain_t otp_gain[3]; /* not read: the library uses the camera's raw pregains */
    float ccm[9];           /* H for the slave, where all zeros leave the matrices out; the master's is filled in */
    uint32_t method;        /* H: 3 asks for CCT mapping */
    uint32_t reserved1[2];
    awb_sync_rect_t master_area; /* H, in the master's entry: what both cameras see, in the master's pixels */
    uint32_t reserved2[3];
    awb_sync_rect_t slave_area; /* H: and in the slave's */
    uint32_t reserved3[5];
    uint32_t isz_ratio;
} awb_sync_cam_block_t;
AWB_ASSERT_SIZE(awb_sync_cam_block_t, 1944);
AWB_ASSERT_OFFSET(awb_sync_cam_block_t, aao, 1784);
AWB_ASSERT_OFFSET(awb_sync_cam_block_t, master_area, 1876);
AWB_ASSERT_OFFSET(awb_sync_cam_block_t, slave_area, 1904);

/* One for all cameras. The host sets the members marked H. Cameras are named by their sensor index. */
typedef struct awb_sync_shared_in_t {
    uint32_t feature_type; /* H */
    uint32_t display_cam;  /* H: the camera in preview */
    uint32_t zoom_ratio;
    uint32_t standby_mode; /* H */
    uint32_t reserved0[2];
    awb_sync_stat_window_t windows[AWB_MAX_SENSORS];
    uint32_t reserved1[12];
    awb_sync_cam_block_t cams[AWB_MAX_SENSORS];
    uint32_t cam_list[AWB_MAX_SENSORS]; /* H: the cameras that take part */
    uint32_t cam_count;                 /* H */
    uint32_t master_cam;                /* H, in every frame: a background sync overwrites it */
    uint32_t sync_type;                 /* H: 0 and 3 are offline */
    awb_hdr_ccm_t matrices;             /* H */
    uint32_t current_cam;
} awb_sync_shared_in_t;
AWB_ASSERT_SIZE(awb_sync_shared_in_t, 39760);
AWB_ASSERT_OFFSET(awb_sync_shared_in_t, cams, 712);
AWB_ASSERT_OFFSET(awb_sync_shared_in_t, master_cam, 39676);

typedef struct awb_sync_cam_result_t {
    awb_gain_t gain;
    int32_t cct;
} awb_sync_cam_result_t;

/* One for all cameras, by sensor index. */
typedef struct awb_sync_shared_out_t {
    awb_sync_cam_result_t cams[AWB_MAX_SENSORS];
    awb_hw_info_t isp[AWB_MAX_SENSORS]; /* written for a camera in HDR */
    awb_gain_t se_gain;                 /* of the last HDR sync */
} awb_sync_shared_out_t;
AWB_ASSERT_SIZE(awb_sync_shared_out_t, 8332);

typedef struct awb_sync_hdr_info_t {
    uint32_t hdr_ratio[AWB_MAX_SENSORS];    /* percent */
    uint32_t midtone_gain[AWB_MAX_SENSORS]; /* 1024 = 1.0 */
} awb_sync_hdr_info_t;
AWB_ASSERT_SIZE(awb_sync_hdr_info_t, 160);

/* All are used during the call only. */
typedef struct awb_sync_main_in_t {
    awb_sync_shared_in_t* shared_in;
    awb_sync_shared_out_t* shared_out;
    awb_standby_info_t* standby;         /* the calling camera's */
    const awb_sync_hdr_info_t* hdr_info; /* may be null */
} awb_sync_main_in_t;
AWB_ASSERT_SIZE(awb_sync_main_in_t, 32);

/* Selects a set of sync parameters. */
typedef struct awb_sync_param_key_t {
    int32_t custom;
    int32_t project;
    int32_t sensor;
    int32_t action;
    int32_t sensor_mode;
    int32_t app;
    int32_t camera_module;
} awb_sync_param_key_t;
AWB_ASSERT_SIZE(awb_sync_param_key_t, 28);

/* A position in a camera's grid of statistics blocks. */
typedef struct awb_sync_corner_t {
    uint32_t x;
    uint32_t y;
} awb_sync_corner_t;

typedef struct awb_sync_area_t {
    awb_sync_corner_t left_upper;
    awb_sync_corner_t right_upper;
    awb_sync_corner_t left_lower;
    awb_sync_corner_t right_lower;
    uint32_t reserved[32];
} awb_sync_area_t;

/* The blocks of either camera that show the same part of the scene. */
typedef struct awb_sync_fov_map_t {
    awb_sync_area_t master;
    awb_sync_area_t slave;
} awb_sync_fov_map_t;
AWB_ASSERT_SIZE(awb_sync_fov_map_t, 320);

enum { AWB_SYNC_SCENE_SLOTS = 8 };

/* The scenes that a camera sees, as awb_scene_detect_info_t reports them. */
typedef struct awb_sync_scene_info_t {
    uint32_t detected[AWB_SYNC_SCENE_SLOTS];
    uint32_t probability[AWB_SYNC_SCENE_SLOTS];
} awb_sync_scene_info_t;

/* Lets the master follow a camera that runs in the background. */
typedef struct awb_sync_bg_info_t {
    uint32_t enable;
    int32_t bg_cam;
    awb_sync_scene_info_t scene_info;
} awb_sync_bg_info_t;
AWB_ASSERT_SIZE(awb_sync_bg_info_t, 72);

#endif
