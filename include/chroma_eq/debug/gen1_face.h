/* The face rows of the first generation's debug information. The main face is the largest. */
#ifndef CHROMA_EQ_DEBUG_GEN1_FACE_H
#define CHROMA_EQ_DEBUG_GEN1_FACE_H

#include "chroma_eq/face.h"
#include "chroma_eq/tuning/face_v1.h"

typedef struct awb1_dbg_face_bounds_t {
    int32_t right;
    int32_t left;
    int32_t top;
    int32_t bottom;
} awb1_dbg_face_bounds_t;

/* In 1/1000. */
typedef struct awb1_dbg_face_ratio_t {
    int32_t rg;
    int32_t bg;
} awb1_dbg_face_ratio_t;

/* 8-bit. */
typedef struct awb1_dbg_face_rgb_t {
    int32_t r;
    int32_t g;
    int32_t b;
} awb1_dbg_face_rgb_t;

typedef struct awb1_dbg_other_face_t {
    awb1_dbg_face_bounds_t area;
    int32_t race;
} awb1_dbg_other_face_t;

/* The main face as it was detected. */
typedef struct awb1_dbg_face_detection_t {
    int32_t face_num; /* faces that got a window */
    awb1_dbg_face_bounds_t area;
    awb_face_rect_t landmark[3]; /* the two points of the eyes and the mouth */
    awb_xy_t nose;
    int32_t race;                   /* 1000 x the race index + its confidence */
    awb1_dbg_other_face_t other[2]; /* of the race mode's list */
    int32_t fd_word7;
    int32_t landmark_cv;
    int32_t win_ratio;
    awb1_dbg_face_bounds_t window; /* in blocks, before that ratio */
    int32_t face_detect;
} awb1_dbg_face_detection_t;

/* How the main face was measured, and the average of all. */
typedef struct awb1_dbg_face_stats_t {
    int32_t stat_mode;
    int32_t chroma_thr;
    int32_t tuned_central_weight;
    int32_t tuned_landmark_weight;
    int32_t dist_var;
    int32_t cand_score;
    int32_t chroma_dist;
    int32_t stat_cv;
    int32_t lat_wt;
    int32_t lat_adj;
    int32_t disp_score;
    int32_t avg_color_ratio_raw;
    int32_t central_weight;
    int32_t landmark_weight;
    int32_t whole_weight;
    int32_t final_size_sum;
    int32_t max_size;
    int32_t max_size_idx;
    int32_t face_stat_type; /* 0 from its window, 2 through the segmentation map */
    awb1_dbg_face_rgb_t face_area_rgb;
    awb1_dbg_face_rgb_t central_rgb;
    awb1_dbg_face_rgb_t ref_rgb;
    awb1_dbg_face_ratio_t ref_ratio;
    awb1_dbg_face_ratio_t face_area_ratio;
    int32_t face_area_rb;
    awb_xy_t face_avg_xy;
    /* 0 in use, 1 off, 2 a buffer missing, 3 statistics too short, 4 wrong map size or version, 6 no face, 7 no face
     * on the map */
    int32_t aifa_status;
    uint32_t aifa_faces; /* a bit for each detector face that the segmentation names */
} awb1_dbg_face_stats_t;

/* The preference's factors on the R and B gains, after the tuning that limits them. */
typedef struct awb1_dbg_face_correction_t {
    int32_t sat_target_en;
    int32_t converge_en;
    int32_t under_sat_hi;
    int32_t under_sat_low;
    int32_t new_restrict;
    awb_bounds_t tc_lv;
    int32_t tc_lv_tol;
    awb_hue_sat_t span;
    int32_t tuned_restrict;
    int32_t wanted_restrict;
    int32_t curr_restrict;
    awb1_dbg_face_ratio_t add_sat_ratio;
    awb1_dbg_face_ratio_t reduce_sat_ratio;
    int32_t oversat[7]; /* KeepSat, Sat, LV, HiCT, MidCT, LowCT and Final, as in the log */
    int32_t curr_oversat;
    awb1_dbg_face_ratio_t gain_ratio;
} awb1_dbg_face_correction_t;

/* The face's hue or its saturation. */
typedef struct awb1_dbg_face_aim_t {
    int32_t current;
    int32_t target;
    int32_t tolerance;
    int32_t reached;
} awb1_dbg_face_aim_t;

typedef struct awb1_dbg_face_solve_t {
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t h[3];
    int32_t h_ctrl;
    int32_t smoothed_h_ctrl;
} awb1_dbg_face_solve_t;

typedef struct awb1_dbg_face_pref_t {
    awb1_dbg_face_ratio_t curr_face;
    awb_face_zones_t zones;
    int32_t light_prob[AWB_LIGHT_NUM]; /* DF comes before S */
    int32_t ref_hue;
    int32_t reserved1;
    awb1_dbg_face_correction_t correction;
    awb_gain_t lv_gain;
    awb_gain_t face_gain;
    int32_t size_ratio;
    int32_t strength;
    int32_t neutral_num;
    int32_t spatial_prob;
    awb_gain_t spatial_gain;
    awb_gain_t ori_gain;
    uint32_t target_gain_r;
    uint32_t target_gain_g;
    int32_t reserved2[4];
    awb1_dbg_face_ratio_t out_face;
    awb1_dbg_face_aim_t hue;
    awb1_dbg_face_aim_t sat;
    awb1_dbg_face_solve_t solve;
} awb1_dbg_face_pref_t;

typedef struct awb1_dbg_listed_face_t {
    int32_t face_wei; /* in units of 10000 */
    int32_t size_ratio;
    int32_t weight;
    int32_t top_refs[4]; /* 1000 x the reference's place among those in use + its weight */
    awb_xy_t face_xy;
    awb_xy_t neut_xy;
} awb1_dbg_listed_face_t;

/* The race mode's list, with the face of the greatest weight first. */
typedef struct awb1_dbg_face_list_t {
    int32_t ref_wei[8]; /* of that face: 10000 x the reference's tuning entry + its weight */
    awb1_dbg_listed_face_t face[3];
    awb_xy_t avg_xy;
} awb1_dbg_face_list_t;

typedef struct awb1_dbg_face_assist_t {
    int32_t conf_smooth_ratio;
    int32_t gain_smooth_ratio;
    int32_t enable;
    int32_t outdoor_prob; /* race mode only */
    int32_t size_ratio;
    int32_t avg_color_ratio;
    awb_xy_t face_xy_orig;
    awb_xy_t face_xy;
    awb_xy_t target_xy;
    int32_t nearest_distance;
    int32_t nearest_light;
    int32_t ref_wei[AWB_LIGHT_NUM];
    awb1_dbg_face_list_t list;
    int32_t tol;
    awb_xy_t neut_xy;
    awb_face_mult_t pred_gain;
    awb_face_mult_t mult;
    awb_face_mult_t face_gain;  /* smoothed */
    awb_face_mult_t tempo_gain; /* to be held */
    int32_t reserved1[2];
    int32_t stable_status; /* 1 stable; else bit 1 just appeared, bit 2 colour unsteady */
    int32_t shift_y;
    int32_t pred_light;
    int32_t p0;
    int32_t p1_nonneu;
    int32_t p1[AWB_LIGHT_NUM];
    int32_t p2;
    int32_t p3;
    int32_t p4;
    int32_t nonneu_distance;
    int32_t light_distance[AWB_LIGHT_NUM]; /* from the neutral; 65535 for a light that was not asked about */
    int32_t nonneu_share;
    int32_t reserved2[43];
    awb_face_mult_t average_gain; /* of the recent frames */
} awb1_dbg_face_assist_t;

typedef struct awb1_dbg_face_t {
    int32_t pref_tuned_en;
    int32_t pref_enable;
    int32_t avoid_face_en;
    awb1_dbg_face_detection_t detection;
    awb1_dbg_face_stats_t stats;
    int32_t reserved[4];
    awb1_dbg_face_pref_t pref;
    awb1_dbg_face_assist_t assist;
} awb1_dbg_face_t;
/* As offsets in awb_dbg_info_t, where these rows start at 3156. */
AWB_ASSERT_OFFSET(awb1_dbg_face_t, stats, 3320 - 3156);
AWB_ASSERT_OFFSET(awb1_dbg_face_t, pref, 3484 - 3156);
AWB_ASSERT_OFFSET(awb1_dbg_face_t, pref.lv_gain, 3672 - 3156);
AWB_ASSERT_OFFSET(awb1_dbg_face_t, assist, 3832 - 3156);
AWB_ASSERT_OFFSET(awb1_dbg_face_t, assist.tol, 4092 - 3156);
AWB_ASSERT_OFFSET(awb1_dbg_face_t, assist.p2, 4196 - 3156);
AWB_ASSERT_SIZE(awb1_dbg_face_t, 1272);

#endif
