/* Tuning records of face white balance, version 1.
 *
 * A size ratio is a face's share of the frame, 100000 for all of it. Colour ratios are in 1/1000, hue in 1/1000 degree
 * and saturation in 1/100000. Levels marked "8-bit" are compared with the 12-bit statistics after a shift by four. */
#ifndef CHROMA_EQ_TUNING_FACE_V1_H
#define CHROMA_EQ_TUNING_FACE_V1_H

#include "chroma_eq/tuning/gen1/curves.h"
#include "chroma_eq/types.h"

enum {
    AWB_FACE_SHIFT_POINTS = 11, /* a table over the Y distances 0, 25, ..., 250 */
    AWB_FACE_LEVEL_NODES = 3,
    AWB_FACE_REF_ENTRIES = 16,
    AWB_FACE_REF_NODES = 8,
    AWB_FACE_XY_ENTRIES = 150,
};

/* Bits of awb_facecmn_Param.avoid_face_en: which blocks stay out of the light estimation. */
enum {
    AWB_AVOID_FACE_WINDOWS = 1, /* those under a face window */
    AWB_AVOID_FACE_SKIN = 2,    /* those that a version 6 segmentation map marks */
};

/* y0 up to x0, y1 from x1 on, and a straight line between. */
typedef struct awb_face_ramp_t {
    int32_t x0;
    int32_t x1;
    int32_t y0;
    int32_t y1;
} awb_face_ramp_t;

/* A weight (0..128, 128 = 1.0) from the segmentation's confidence byte. */
typedef struct awb_face_conf_ramp_t {
    int16_t x0;
    int16_t x1;
    int16_t y0;
    int16_t y1;
} awb_face_conf_ramp_t;

/* Two straight lines through three points. */
typedef struct awb_face_curve3_t {
    int32_t x[3];
    int32_t y[3];
} awb_face_curve3_t;

/* A smoothing value: the default, which the preference uses, and the assist's own (0: the default). */
typedef struct awb_face_smoothing_t {
    uint8_t dft;
    uint8_t ast;
    uint8_t reserved[2];
} awb_face_smoothing_t;

/* How faces are measured, for the assist and the preference alike. */
typedef struct awb_facecmn_Param {
    int32_t avoid_face_en;      /* AWB_AVOID_FACE_ bits */
    int32_t win_ratio;          /* size of the measured window in percent of the face box, 50..400; 0: 100 */
    int32_t central_weight;     /* of the window's middle, in multiples of the whole window's weight */
    int32_t landmark_weight;    /* of the facial features, likewise; 0 leaves the landmarks unused */
    int32_t stat_mode;          /* 0 plain means; 1 filtered by colour; 2 and 3 also by level, with a confidence */
    int32_t luma_ratio;         /* a block's G may differ from the window's mean by this factor, 0..255 */
    int32_t chroma_thr;         /* and its colour ratios from the reference colour's by less than this */
    awb_face_ramp_t lm_wt;      /* landmark confidence to the landmarks' share in percent */
    awb_face_curve3_t cv_curve; /* measuring error to statistics confidence in percent */
    int32_t luma_lo;            /* bounds of every channel, 8-bit */
    int32_t luma_hi;
    awb_face_smoothing_t speed;    /* only logged, but NVRAM tuning takes the two records' speeds from here */
    awb_face_smoothing_t step;     /* smallest move per frame */
    awb_face_smoothing_t conf_dec; /* percent lost per frame after the face has gone */
    int32_t ast_gone_lv_thr;       /* a larger change of light value ends the hold of a face that has gone */
    int32_t pref_gone_gain_thr;    /* so does a larger squared change of the R and B gains, for the preference */
    uint8_t face_limit;            /* most faces used; 0: all */
    uint8_t size_reduce_en;        /* lower the weight of faces unlike the largest */
    uint8_t ast_outlier_full;      /* the distance up to which such a face keeps its weight */
    uint8_t ast_outlier_zero;      /* and that at which none is left */
    int16_t aifa_en;
    int16_t skin_chroma_thr; /* chroma_thr for faces measured through the segmentation map */
    awb_face_conf_ramp_t unused_conf_wt;
    int16_t unused_map_en;
    int16_t reserved;
    awb_face_conf_ramp_t conf_wt;
} awb_facecmn_Param;
AWB_ASSERT_OFFSET(awb_facecmn_Param, luma_lo, 68);
AWB_ASSERT_OFFSET(awb_facecmn_Param, aifa_en, 100);
AWB_ASSERT_SIZE(awb_facecmn_Param, 124);

typedef struct awb_hue_sat_t {
    int32_t hue;
    int32_t sat;
} awb_hue_sat_t;

/* The X and Y of the face point at which one light's value gives way to its neighbour's. */
typedef struct awb_face_zones_t {
    awb_bounds_t scene_lv; /* over these light values every light gives way to shade */
    int32_t hm_xr;         /* daylight from here up */
    int32_t hm_xl;         /* fluorescent from here down */
    int32_t ml_xr;         /* to here */
    int32_t ml_xl;         /* tungsten from here down */
    int32_t y_up;          /* T, F and D from here up */
    int32_t y_down;        /* WF, CWF and DF from here down */
} awb_face_zones_t;

/* A confidence in percent: `inside` from lo to hi, falling to `outside` over `width` on either side. */
typedef struct awb_face_range_t {
    int32_t lo;
    int32_t hi;
    int32_t width;
    int32_t outside;
    int32_t inside;
} awb_face_range_t;

/* The face preference: moves the gain so that skin gets a preferred hue and saturation. */
typedef struct awb_facepref_Param {
    int32_t enable;
    int32_t pref_sat_target_en;                /* 1: aim at a saturation too */
    int32_t pref_g_node[AWB_FACE_LEVEL_NODES]; /* face G, 8-bit */
    awb_hue_sat_t pref_light_target[AWB_LIGHT_NUM][AWB_FACE_LEVEL_NODES];
    int32_t pref_smooth;    /* weight of the previous target and face colour against 1 for the new */
    awb_face_zones_t zones; /* all 0: mix the lights by their probabilities instead */

    int32_t pref_converge_en; /* allow less correction as the face nears its target */
    int32_t pref_hue_tol;
    int32_t pref_sat_tol;
    int32_t pref_hue_span; /* distance from the tolerance that allows the full correction, per 10 of restriction */
    int32_t pref_sat_span;

    /* How far, in percent, to reach the hue by lowering the saturation rather than by raising it. */
    awb_face_ramp_t pref_os_lv;      /* by light value */
    awb_face_ramp_t pref_os_high_ct; /* by the probability of D, S and DF */
    awb_face_ramp_t pref_os_mid_ct;  /* of F and CWF */
    awb_face_ramp_t pref_os_low_ct;  /* of T and WF */

    /* A pale face: from the first saturation down to the second, it is no longer made paler and gets the new
     * restriction. This holds between two light values and fades out over a tolerance beyond them. */
    int32_t pref_under_sat_hi;
    int32_t pref_under_sat_low;
    int32_t pref_new_restrict;
    awb_bounds_t pref_tc_lv;
    int32_t pref_tc_lv_tol;

    int32_t pref_restrict_tab[AWB_ALGO_LV_CURVE_POINTS]; /* largest change of the R and B gains, in 1/1000 */
    awb_gain_t pref_gain_tab[AWB_LV_CURVE_POINTS];       /* a further gain; 0 means 1.0 */

    /* The confidences, in percent, whose product is the preference's strength. */
    awb_face_ramp_t pref_p0_curve; /* by size ratio */
    int32_t pref_p1_tab[AWB_LIGHT_NUM][AWB_LV_CURVE_POINTS];
    awb_face_range_t pref_rg_range;
    awb_face_range_t pref_bg_range;
    awb_face_range_t pref_g_range; /* 8-bit */

    /* The share of the spatial gain, for a face that leaves few neutral blocks. */
    awb_face_ramp_t pref_spatial_p0_curve; /* by size ratio */
    awb_face_ramp_t pref_spatial_p1_curve; /* by neutral parent blocks */
    awb_bounds_t pref_spatial_lv;          /* from the first spatial gain to the second */

    int32_t ast_portrait_mode; /* 1 heeds the detector's portrait verdict; beyond 0 and 1 a held result never fades */
    int32_t reserved1[2];
    int32_t pref_portrait_delay; /* only logged */

    int32_t pref_gender_en; /* 1: a female face changes the target */
    awb_hue_sat_t pref_gender_ofs;
    int32_t pref_gender_oversat; /* factor on the share of lowered saturation, in 1/1000 */

    uint8_t speed; /* percent of the remaining distance per frame; also the assist's default */
    uint8_t reserved2[3];
} awb_facepref_Param;
AWB_ASSERT_OFFSET(awb_facepref_Param, pref_converge_en, 248);
AWB_ASSERT_OFFSET(awb_facepref_Param, pref_restrict_tab, 356);
AWB_ASSERT_OFFSET(awb_facepref_Param, pref_rg_range, 1300);
AWB_ASSERT_OFFSET(awb_facepref_Param, ast_portrait_mode, 1400);
AWB_ASSERT_SIZE(awb_facepref_Param, 1436);

/* Factors on the R and B gains, 512 = 1.0. */
typedef struct awb_face_mult_t {
    int32_t r;
    int32_t b;
} awb_face_mult_t;

/* Trust (256 = 1.0) in a colour that lies off the reference skin colours, by its distance in Y. */
typedef struct awb_face_shift_tables_t {
    int32_t above[AWB_FACE_SHIFT_POINTS];
    int32_t below[AWB_FACE_SHIFT_POINTS]; /* also for a distance of 0 */
} awb_face_shift_tables_t;

enum awb_face_light_group {
    AWB_FACE_GROUP_DAYLIGHT = 0,    /* STB, D, S and DF */
    AWB_FACE_GROUP_FLUORESCENT = 1, /* F and CWF */
    AWB_FACE_GROUP_TUNGSTEN = 2,    /* T and WF */
    AWB_FACE_GROUP_NUM = 3,
};

/* Which point of a light is compared with the face's neutral. */
enum awb_face_p3_point {
    AWB_FACE_P3_POINT_EQUIVALENT = 0, /* also for any other value */
    AWB_FACE_P3_POINT_CURRENT = 1,
    AWB_FACE_P3_POINT_NO_PREFERENCE = 2,
};

/* What chooses between a reference's two neutral tables. */
enum awb_face_blend_mode {
    AWB_FACE_BLEND_NONE = 0,
    AWB_FACE_BLEND_OUTDOOR = 1,
    AWB_FACE_BLEND_IR = 2,
};

/* A reference of the race mode: a skin colour and the neutral that goes with it. Points are indices of xy_table. */
typedef struct awb_face_ref_entry_t {
    uint8_t enable; /* 1: in use */
    uint8_t tol;
    uint8_t reserved;
    uint8_t blend_mode;
    awb_bounds_t blend_range;
    uint8_t face_xy;
    uint8_t race_xy[2]; /* of the races 0 and 1 */
    uint8_t node_num;
    int32_t lv_node[AWB_FACE_REF_NODES]; /* strictly rising */
    uint8_t neutral_a[AWB_FACE_REF_NODES];
    uint8_t neutral_b[AWB_FACE_REF_NODES];
} awb_face_ref_entry_t;
AWB_ASSERT_SIZE(awb_face_ref_entry_t, 64);

/* The face assist: predicts the neutral point from the colour of skin. */
typedef struct awb_faceast_Param {
    int32_t enable;
    int32_t ast_tol[AWB_LIGHT_NUM]; /* a face this near to a light's skin colour leaves its neutral unshifted */
    uint8_t ast_weight_method;      /* 1: weigh the lights by distance; else the two neighbours along the locus */
    uint8_t ast_interp_by_lv;       /* 1: ast_node holds light values; else face G, 8-bit */
    uint8_t reserved1[2];
    int32_t ast_w_d2; /* weight of the inverse squared distance */
    int32_t ast_w_d;  /* and of the inverse distance */
    int32_t ast_node[AWB_FACE_LEVEL_NODES];
    awb_xy_t ast_ref_face_xy[AWB_LIGHT_NUM][AWB_FACE_LEVEL_NODES]; /* skin under each light */
    awb_face_mult_t ast_mult[AWB_LIGHT_NUM];

    /* The confidences, in percent, whose product is the trust in the prediction. */
    awb_face_ramp_t ast_p0_curve; /* by size ratio */
    int32_t ast_p1_nonneu_tab[AWB_LV_CURVE_POINTS];
    int32_t ast_p1_tab[AWB_LIGHT_NUM][AWB_LV_CURVE_POINTS];
    awb_face_shift_tables_t ast_shift_wt_tbl[AWB_FACE_GROUP_NUM];
    awb_face_ramp_t ast_p3_curve; /* by the count of stable frames */
    awb_face_ramp_t ast_p4_curve; /* by the share of the face's blocks that were used, in 1/1000 */

    /* How much of a light's probability goes to the face. */
    awb_bounds_t ast_calcp3_conf;     /* the confidences at which none and all of the next curve applies */
    awb_face_curve3_t ast_calcp3_tab; /* percent by the light's distance from the face's neutral */

    int32_t ast_xy_smooth;      /* weight of the previous face point against 1 for the new */
    int32_t ast_stable_tol;     /* frames for which a changed face colour is doubted */
    int32_t p3_point;           /* an awb_face_p3_point */
    int32_t tol_amp;            /* factor from the tolerance to the stability limit, 128 = 1.0 */
    int32_t light_area_enlarge; /* how far the outer light areas reach further for a predicted neutral */
    int32_t gm_offset_disable;  /* 1: the face gain gets no green-magenta part of the colour preference */
    int32_t calcp3_y_wei;       /* weight of Y in a light's distance, percent */
    int32_t pose_pen_mode;      /* 1: the penalty for unsure landmarks is squared */
    uint8_t pose_pen_gain;      /* and scaled by this, 16..64; 0: 32 */
    uint8_t unused_interp_by_lv;
    uint8_t speed; /* percent of the remaining distance per frame; 0: the preference's */
    uint8_t reserved2;

    /* Race mode: the tuned references take the place of the lights. */
    uint16_t ast_multi_face;   /* 1: on */
    uint16_t ast_min_ref_dist; /* a nearer reference counts as this far */
    awb_xy_t xy_table[AWB_FACE_XY_ENTRIES];
    awb_face_ref_entry_t refs[AWB_FACE_REF_ENTRIES];
    uint8_t further_race_xy[2][AWB_FACE_REF_ENTRIES]; /* of the races 2 and 3, by reference */
    awb_bounds_t race_cv_range[4]; /* race confidences over which a face moves to its race's skin colour */
    uint8_t race_wt[4];
    uint16_t size_ratio_thr[4]; /* a face's share of the blocks in 1/1000, rising */
    uint8_t size_wt[4];         /* its weight at those shares */
    uint8_t fd_map_en;          /* 1: predict for each face by itself */
    uint8_t fd_map_mode;        /* not used */
    uint8_t reserved3[2];

    uint8_t aifa_no_fallback; /* non-zero: a face that the segmentation map fails on gets no colour */
    uint8_t ratio_by_area;    /* 1: the share of used blocks is that of the face's whole box, not of its skin */
    uint8_t reserved4;
    uint8_t ast_p5_en; /* a further confidence, by the neutral's X */
    int32_t ast_p5_x[6];
    int32_t ast_p5_val[6];
} awb_faceast_Param;
AWB_ASSERT_OFFSET(awb_faceast_Param, ast_p0_curve, 316);
AWB_ASSERT_OFFSET(awb_faceast_Param, ast_p3_curve, 1280);
AWB_ASSERT_OFFSET(awb_faceast_Param, gm_offset_disable, 1364);
AWB_ASSERT_OFFSET(awb_faceast_Param, refs, 2584);
AWB_ASSERT_OFFSET(awb_faceast_Param, aifa_no_fallback, 3692);
AWB_ASSERT_SIZE(awb_faceast_Param, 3744);

#endif
