/* What goes into the per-frame call and what comes out. */
#ifndef CHROMA_EQ_FRAME_H
#define CHROMA_EQ_FRAME_H

#include "chroma_eq/hdr_registers.h"
#include "chroma_eq/types.h"

enum awb_mode {
    AWB_MODE_OFF = 0,
    AWB_MODE_AUTO = 1,
    AWB_MODE_PRESET_FIRST = 2, /* modes 2 to 9 take the preset gains of awb_pwb_Param, in order */
    AWB_MODE_PRESET_LAST = 9,
    AWB_MODE_MWB = 10, /* manual, by colour temperature */
    AWB_MODE_MWB2 = 11 /* automatic, drawn toward a colour temperature */
};

enum {
    AWB_SPEED_MODE_ONE_SHOT = 0, /* a whole estimate in this call, without smoothing */
    AWB_SPEED_MODE_SMOOTH = 1,
};

/* Each statistics kind converges on its own. All but the last are previews. */
enum {
    AWB_STAT_KIND_PREVIEW = 0,
    AWB_STAT_KIND_CAPTURE = 3,
    AWB_STAT_KIND_NUM = 4,
};

/* The crop of a digital zoom, in sensor pixels. A width of 0 means none. */
typedef struct awb_zoom_t {
    uint32_t reserved;
    uint32_t offset_x;
    uint32_t offset_y;
    uint32_t width;
    uint32_t height;
} awb_zoom_t;

/* The colour matrices of an HDR frame's long and short exposure, row by row, 512 = 1.0. */
typedef struct awb_hdr_ccm_t {
    int32_t le[9];
    int32_t se[9];
} awb_hdr_ccm_t;
AWB_ASSERT_SIZE(awb_hdr_ccm_t, 72);

typedef struct awb_main_input_t {
    void* stat;          /* the frame's raw statistics, read during the call; null when they were posted */
    uint32_t line_size;  /* bytes of one line of them */
    uint32_t speed_mode; /* AWB_SPEED_MODE_ONE_SHOT, or anything else for smoothing */
    uint32_t exposure_us;
    int32_t frame_rate;  /* frames per second x 1000 */
    int32_t light_value; /* 10 to the stop */
    uint32_t reserved0;
    uint32_t stat_kind;    /* below AWB_STAT_KIND_NUM */
    uint32_t strobe_fired; /* non-zero: the strobe lit this frame */
    uint32_t reserved1[2];
    awb_gain_t custom_gain; /* counts when no channel is 0 */
    uint32_t hdr_ratio;     /* percent */
    uint32_t hdr_mode;
    uint32_t vgamma_tp;    /* turning point of the virtual gamma */
    uint32_t vgamma_ct;    /* its upper end */
    uint32_t adaptor_info; /* handed to the statistics conversion, which reports it back */
    uint32_t magic_number; /* the request number, which tags the outputs */
    int32_t log_level;     /* below 1 keeps the instance's */
    awb_zoom_t zoom;
    uint32_t dynamic_cycle_enable; /* 1: spread an estimate over dynamic_cycle frames */
    uint32_t dynamic_cycle;
    uint32_t full_scale_level; /* of the statistics; taken as at least 4096 */
    uint32_t stat_magic_number;
    uint32_t midtone_gain; /* 1024 = 1.0 */
    awb_hdr_ccm_t ccm;
} awb_main_input_t;
AWB_ASSERT_SIZE(awb_main_input_t, 200);
AWB_ASSERT_OFFSET(awb_main_input_t, stat_kind, 32);
AWB_ASSERT_OFFSET(awb_main_input_t, hdr_ratio, 60);
AWB_ASSERT_OFFSET(awb_main_input_t, magic_number, 80);
AWB_ASSERT_OFFSET(awb_main_input_t, ccm, 128);

/* How likely each light is, in percent, by light code. The first generation estimates them. */
typedef struct awb_light_prob_t {
    int32_t p0[AWB_LIGHT_NUM];      /* by its share of the neutral blocks */
    int32_t p1[AWB_LIGHT_NUM];      /* by the light value */
    int32_t p2[AWB_LIGHT_NUM];      /* by where its blocks lie in its area */
    int32_t p[AWB_LIGHT_NUM];       /* all things considered */
    int32_t p3[AWB_LIGHT_NUM];      /* how well it agrees with the faces */
    int32_t p_final[AWB_LIGHT_NUM]; /* the share of p that goes to the light's own gain */
    int32_t p_face[AWB_LIGHT_NUM];  /* and the share that goes to the face gain */
} awb_light_prob_t;
AWB_ASSERT_SIZE(awb_light_prob_t, 224);

/* The neutral parent blocks of a frame, summed by light code. */
typedef struct awb_light_stat_t {
    int32_t sum_r[AWB_LIGHT_NUM];
    int32_t sum_g[AWB_LIGHT_NUM];
    int32_t sum_b[AWB_LIGHT_NUM];
    int32_t block_count[AWB_LIGHT_NUM];    /* statistics blocks, weighted like the sums */
    int32_t pb_count[AWB_LIGHT_NUM];       /* parent blocks */
    int32_t weighted_count[AWB_LIGHT_NUM]; /* weighted by luminance too */
    int32_t limited_r[AWB_LIGHT_NUM];      /* the sums held to the light locus */
    int32_t limited_g[AWB_LIGHT_NUM];
    int32_t limited_b[AWB_LIGHT_NUM];
    int32_t xr[AWB_LIGHT_NUM];
    int32_t yr[AWB_LIGHT_NUM];
    int32_t limited_xr[AWB_LIGHT_NUM];
    int32_t limited_yr[AWB_LIGHT_NUM];
    int32_t reserved[3][AWB_LIGHT_NUM];
} awb_light_stat_t;
AWB_ASSERT_SIZE(awb_light_stat_t, 512);

/* What the rest of the pipeline may want to know about a frame's white balance. */
typedef struct awb_info_t {
    awb_light_prob_t light_prob;
    awb_light_stat_t light_stat;
    awb_gain_t calibration_gains[8]; /* those of awb_calibrate_Param, in its order */
    awb_gain_t pregain_removed_gain;
    awb_gain_t awb_gain;
    awb_gain_t full_wb_gain;
    uint32_t neutral_pb_total;
    int32_t cct;    /* kelvin */
    int32_t f_idx;  /* fluorescent index, -100 to 100 */
    int32_t df_idx; /* daylight-fluorescent index */
    int32_t light_value;
    uint32_t awb_mode;
    uint32_t stable; /* 1: the gain has arrived at its target */
    awb_gain_t raw_pregain;
    uint32_t non_bayer;
    int32_t non_bayer_matrix[9]; /* 1024 = 1.0 */
    uint32_t reserved0;
    awb_gain_t output_gain; /* equals awb_gain */
    awb_gain_t no_pref_gain;
    uint32_t panel_xy_distance;
    uint32_t panel_sat_ratio; /* percent */
    uint8_t reserved1[64];
} awb_info_t;
AWB_ASSERT_SIZE(awb_info_t, 1048);
AWB_ASSERT_OFFSET(awb_info_t, pregain_removed_gain, 832);
AWB_ASSERT_OFFSET(awb_info_t, cct, 872);
AWB_ASSERT_OFFSET(awb_info_t, raw_pregain, 896);
AWB_ASSERT_OFFSET(awb_info_t, output_gain, 952);

/* What a host that synchronises cameras takes from each camera's frame. */
typedef struct awb_sync_input_dx2_t {
    awb_gain_t pregain_removed_gain;
    awb_gain_t awb_gain;
    awb_gain_t target_gain;
    int32_t cct;
    uint32_t state;
    int32_t light_value;
    awb_light_prob_t light_prob;
    awb_gain_t no_pref_gain;
    uint8_t reserved[17584];
} awb_sync_input_dx2_t;
AWB_ASSERT_SIZE(awb_sync_input_dx2_t, 17868);
AWB_ASSERT_OFFSET(awb_sync_input_dx2_t, no_pref_gain, 272);

/* Room for the host's synchronised gains. The library only resets them to unity. */
typedef struct awb_sync_output_dx2_t {
    awb_gain_t gains[2];
    uint32_t reserved[4];
} awb_sync_output_dx2_t;
AWB_ASSERT_SIZE(awb_sync_output_dx2_t, 40);

typedef struct awb_cache_result_t {
    uint32_t enabled; /* the cache detector ran in this frame */
    int32_t hit;      /* it found the scene still and stretched the cycle */
    uint32_t reserved[12];
} awb_cache_result_t;
AWB_ASSERT_SIZE(awb_cache_result_t, 56);

/* A frame writes only the gains of its own kind, so a host passes the same record every time. */
typedef struct awb_output_t {
    awb_gain_t pv_awb_gain; /* preview */
    awb_gain_t pv_strobe_awb_gain;
    awb_gain_t pv_full_wb_gain;
    awb_gain_t cp_awb_gain; /* capture */
    awb_gain_t cp_full_wb_gain;
    awb_gain_t pv_raw_pregain2; /* the preview gain without the module's calibration */
    awb_gain_t pv_strobe_raw_pregain2;
    awb_info_t awb_info;
    awb_sync_input_dx2_t awb_sync_input_dx2;
    awb_sync_output_dx2_t awb_sync_output_dx2;
    awb_hw_info_t private_info[1];
    awb_cache_result_t cache_result;
    /* The request and statistics numbers of the inputs that the gains were estimated from. */
    uint32_t req_num_awb_main;
    uint32_t req_num_aisa_info;
    uint32_t req_num_aima_info;
    uint32_t req_num_aifa_info;
    uint32_t req_num_fd_info;
    uint32_t stt_num_awb;
    uint32_t stt_num_aifa;
    uint32_t stt_num_fdmap;
    /* The short exposure of an HDR frame. */
    awb_gain_t se_protected_gain;
    awb_gain_t se_output_gain;
    uint32_t hdr_start_node; /* the levels between which the gain passes from long to short exposure */
    uint32_t hdr_stop_node;
    uint32_t hdr_option;
} awb_output_t;
AWB_ASSERT_SIZE(awb_output_t, 19564);
AWB_ASSERT_OFFSET(awb_output_t, awb_sync_input_dx2, 1132);
AWB_ASSERT_OFFSET(awb_output_t, private_info, 19040);
AWB_ASSERT_OFFSET(awb_output_t, req_num_awb_main, 19496);
AWB_ASSERT_OFFSET(awb_output_t, se_protected_gain, 19528);

/* A frame run for one of several white balances of the same picture. */
typedef struct awb_custom_multi_wb_config_t {
    uint32_t control; /* the gain that the short exposure follows: 0 the frame's, 1 the output's pv_awb_gain */
    uint32_t enable;
    awb_main_input_t* input; /* both are used during the call only */
    awb_output_t* output;
    uint8_t skip_algo; /* non-zero: run no estimate */
} awb_custom_multi_wb_config_t;
AWB_ASSERT_SIZE(awb_custom_multi_wb_config_t, 32);

#endif
