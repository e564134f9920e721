/* Tuning of face white balance, version 2.
 *
 * Weights, confidences, ratios and sizes have 1024 for 1.0; a size is a share of the frame. A pair of arrays `_x` and
 * `_y` is a curve of four ascending knots, which holds its end values beyond them. */
#ifndef CHROMA_EQ_TUNING_FACE_V2_H
#define CHROMA_EQ_TUNING_FACE_V2_H

#include "chroma_eq/face.h"

enum {
    AWB_FACE_KNOTS = 4,
    AWB_FACE_GROUPS = 1 + AWB_FACE_RACE_NUM, /* faces of any race or none, then one group for each race */
};

enum awb_face_ref_type { AWB_FACE_REF_COMMON = 0, AWB_FACE_REF_BY_RACE = 1 };
enum awb_face_ast_type { AWB_FACE_AST_NONE = 0, AWB_FACE_AST_OUTDOOR_PROB = 1, AWB_FACE_AST_IR_RATIO = 2 };

enum awb_face_lut_out {
    AWB_FACE_LUT_GAINS = 0,
    AWB_FACE_LUT_XY = 1, /* every LUT named is then taken for a 3D one, which follows the face beyond its outer keys */
};

/* The ids of two LUTs over the face's Y, its X and the light value. They give the neutral's R and B gains, or its X
 * and Y. */
typedef struct awb_face_lut_pair_t {
    uint16_t first;
    uint16_t second;
} awb_face_lut_pair_t;

/* A smoothed value heads for the mean of itself and its target under these weights. */
typedef struct awb_face_smooth_weights_t {
    uint16_t prev;
    uint16_t cur;
} awb_face_smooth_weights_t;

typedef struct awb_faceawb_Param {
    uint8_t enable;
    uint8_t aifa_enable; /* use the host's face segmentation */
    uint8_t pd_en;       /* look for the main person in the segmentation */

    /* A block's weight over a quarter of its G level. Knots and values grow with the HDR ratio. */
    uint8_t luma_w_en;
    uint16_t luma_w_x[AWB_FACE_KNOTS];
    uint16_t luma_w_y[AWB_FACE_KNOTS];

    /* Blocks further than this from the face's reference colour are left out. */
    uint16_t luma_rej_en;
    uint16_t luma_rej_tol; /* in G; grows with the HDR ratio */
    uint16_t chroma_rej_en;
    uint16_t chroma_rej_tol; /* in R/G and B/G */

    uint16_t proc_weight[3]; /* of a plain box, a box with landmarks and a segmented face */
    uint16_t reserved_34;

    /* Without landmarks the reference colour is a blend of the whole box and its centre. */
    uint16_t center_ratio; /* the centre's share of each side */
    uint16_t box_blend_w;
    uint16_t center_blend_w;
    uint16_t reserved_42;

    /* The trust in a face's colour. */
    uint16_t lm_conf_x[AWB_FACE_KNOTS]; /* by the landmarks' confidence */
    uint16_t lm_conf_y[AWB_FACE_KNOTS];
    uint16_t var_conf_x[AWB_FACE_KNOTS]; /* by the chroma's spread; with conf_mode 0, by the box's unused share */
    uint16_t var_conf_y[AWB_FACE_KNOTS];
    uint16_t aifa_conf_x[AWB_FACE_KNOTS]; /* by the segmentation's confidence */
    uint16_t aifa_conf_y[AWB_FACE_KNOTS];
    uint16_t reserved_92;

    uint16_t size_by_count;            /* non-zero: a face is as large as its used blocks, not its box */
    uint16_t size_w_x[AWB_FACE_KNOTS]; /* the weight of a face, of a group and of the result by size */
    uint16_t size_w_y[AWB_FACE_KNOTS];
    uint16_t reserved_112;

    /* Stability is full after `stable_div` calm frames. Its confidence runs from 0 through two knots to 1024. */
    uint16_t stable_div;
    uint16_t stable_x1; /* frames */
    uint16_t stable_x2;
    uint16_t stable_y1;
    uint16_t stable_y2;
    uint16_t res_w_prev; /* smoothing weights of the result */
    uint16_t res_w_cur;
    uint16_t reserved_128[2];
    uint16_t stride_x0; /* a frame whose smoothed gain moves this little is calm */
    uint16_t stride_x1; /* one where it moves this much undoes a calm one */

    uint8_t conf_mode;
    uint8_t chroma_w_en;                /* weigh faces and groups by where their neutral lies */
    int16_t chroma_x_x[AWB_FACE_KNOTS]; /* by its X */
    uint16_t chroma_x_y[AWB_FACE_KNOTS];
    uint16_t reserved_154;

    uint8_t ref_type;      /* enum awb_face_ref_type */
    uint8_t ast_type;      /* enum awb_face_ast_type: what blends the two sides below */
    uint8_t lut_out_mode;  /* enum awb_face_lut_out */
    uint8_t aifa_erode_en; /* the rim of the skin is not skin; for map versions 4 and 6 */

    /* Side 0 alone counts at nav_x0, side 1 alone at nav_x1. The blend goes on beyond both. */
    int32_t nav_x0;
    int32_t nav_x1;
    awb_face_lut_pair_t lut_id_s0[AWB_FACE_GROUPS];
    awb_face_lut_pair_t lut_id_s1[AWB_FACE_GROUPS];

    uint16_t race_weight[AWB_FACE_RACE_NUM];
    /* The share of a race's own LUTs by the race's confidence: an unbounded line through two points. */
    uint16_t race_conf_x0[AWB_FACE_RACE_NUM];
    uint16_t race_conf_x1[AWB_FACE_RACE_NUM];
    uint16_t race_conf_y0[AWB_FACE_RACE_NUM];
    uint16_t race_conf_y1[AWB_FACE_RACE_NUM];

    /* The confidence that a person is the subject: a ramp over the largest face's size, and one over the person's. */
    uint16_t face_size_x0;
    uint16_t face_size_x1;
    uint16_t face_size_y0;
    uint16_t face_size_y1;
    uint16_t person_size_x0;
    uint16_t person_size_x1;
    uint16_t person_size_y0;
    uint16_t person_size_y1;
    uint16_t pd_w_prev;
    uint16_t pd_w_cur;

    int16_t chroma_y_x[AWB_FACE_KNOTS]; /* by the neutral's Y */
    uint16_t chroma_y_y[AWB_FACE_KNOTS];

    uint16_t ext_ratio;      /* widens a box to take in its background; 0 counts as 1024 */
    uint16_t bright_bg_luma; /* G above which that background is backlight; grows with the HDR ratio */

    uint16_t ratio_conf_x[AWB_FACE_KNOTS]; /* the trust by the box's used share, unless conf_mode is 0 */
    uint16_t ratio_conf_y[AWB_FACE_KNOTS];

    awb_face_smooth_weights_t grp_w[AWB_FACE_GROUPS];

    /* How far a smoothed value moves in a frame; 0 sets no limit. */
    uint16_t xy_step_min;
    uint16_t xy_step_max;
    uint16_t gain_step_min;
    uint16_t gain_step_max;
    uint16_t size_step_min;
    uint16_t size_step_max;
    uint16_t conf_step_min;
    uint16_t conf_step_max;
} awb_faceawb_Param;
AWB_ASSERT_OFFSET(awb_faceawb_Param, size_w_x, 96);
AWB_ASSERT_OFFSET(awb_faceawb_Param, conf_mode, 136);
AWB_ASSERT_OFFSET(awb_faceawb_Param, nav_x0, 160);
AWB_ASSERT_OFFSET(awb_faceawb_Param, face_size_x0, 248);
AWB_ASSERT_OFFSET(awb_faceawb_Param, grp_w, 304);
AWB_ASSERT_SIZE(awb_faceawb_Param, 340);

#endif
