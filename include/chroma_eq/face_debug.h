/* Face records for tuning tools: what is drawn on a debug image, and what a simulation replays from EXIF data. */
#ifndef CHROMA_EQ_FACE_DEBUG_H
#define CHROMA_EQ_FACE_DEBUG_H

#include "chroma_eq/face.h"

enum {
    AWB_FACE_MAX_REFS = 16,
    AWB_FACE_DBG_FACES = 3,
    AWB_FACE_DBG_MAP_SIZE = 16384,
    AWB_FACE_DBG_NODES = 32,
    AWB_FACE_SIM_FACES = 5,
};

/* One statistic block of the first generation's skin map. */
typedef struct face_skin_cell_t {
    uint32_t skin; /* 1 on skin; 2 to 4 on other parts of a person */
    uint8_t conf;
    uint32_t r;
    uint32_t g;
    uint32_t b;
} face_skin_cell_t;
AWB_ASSERT_SIZE(face_skin_cell_t, 20);

/* The first generation's debug-image record. Its pointers are the library's and hold until the next call. */
typedef struct face_v1_dbg_img_t {
    awb_box_t light_box[AWB_LIGHT_NUM];
    awb_xy_t face_xy;
    awb_xy_t neut_xy;
    awb_xy_t target_xy;
    int32_t tol;
    int32_t ref_num; /* the references: the seven lights, or in race mode the tuned entries */
    int32_t ref_idx[AWB_FACE_MAX_REFS];
    int32_t ref_wei[AWB_FACE_MAX_REFS];
    awb_xy_t ref_face_xy[AWB_FACE_MAX_REFS];
    awb_xy_t ref_neut_xy[AWB_FACE_MAX_REFS];
    awb_xy_t light_face_xy[AWB_LIGHT_NUM - 1]; /* skin under the lights T to DF */
    uint32_t aifa_valid;
    const face_skin_cell_t* skin_map; /* null until a segmentation map has come */
    const uint8_t* dbg_map_a;         /* AWB_FACE_DBG_MAP_SIZE bytes each, blank */
    const uint8_t* dbg_map_b;
    int32_t face_num;
    awb_face_rect_t face_box[AWB_FACE_DBG_FACES]; /* in statistic blocks */
    int32_t race_idx[AWB_FACE_DBG_FACES];
    int32_t race_cv[AWB_FACE_DBG_FACES];
    uint8_t reserved[12];
} face_v1_dbg_img_t;
AWB_ASSERT_OFFSET(face_v1_dbg_img_t, skin_map, 608);
AWB_ASSERT_SIZE(face_v1_dbg_img_t, 720);

/* The face boxes of the second generation, in statistic blocks. */
typedef struct face_v2_dbg_boxes_t {
    int32_t first_column[AWB_MAX_FACES];
    int32_t last_column[AWB_MAX_FACES];
    int32_t first_row[AWB_MAX_FACES];
    int32_t last_row[AWB_MAX_FACES];
} face_v2_dbg_boxes_t;

/* One byte per statistic block. The pointer is the library's and holds until the next call. */
typedef struct face_v2_dbg_image_t {
    int32_t win_num_x;
    int32_t win_num_y;
    uint32_t size;
    const uint8_t* dbg_img;
} face_v2_dbg_image_t;

/* The grid of the table that maps a face point to a neutral point, at the current light value. */
typedef struct face_v2_dbg_nodes_t {
    int32_t count;
    awb_xy_t key[AWB_FACE_DBG_NODES];
    awb_xy_t point[AWB_FACE_DBG_NODES];
} face_v2_dbg_nodes_t;

/* The second generation's debug-image record, as AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO gives it. */
typedef struct face_v2_dbg_img_t {
    uint32_t dbg_img_valid;
    int32_t face_num;
    int32_t race_idx[AWB_MAX_FACES];
    face_v2_dbg_boxes_t boxes;
    face_v2_dbg_image_t image;
    face_v2_dbg_nodes_t nodes;
} face_v2_dbg_img_t;
AWB_ASSERT_OFFSET(face_v2_dbg_img_t, nodes, 352);
AWB_ASSERT_SIZE(face_v2_dbg_img_t, 872);

/* The same, as AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO gives it. */
typedef struct awb_face2_dbg_info_t {
    uint32_t dbg_img_valid;
    int32_t face_num;
    face_v2_dbg_boxes_t boxes;
    int32_t race_idx[AWB_MAX_FACES];
    face_v2_dbg_image_t image;
    face_v2_dbg_nodes_t nodes;
} awb_face2_dbg_info_t;
AWB_ASSERT_OFFSET(awb_face2_dbg_info_t, race_idx, 264);
AWB_ASSERT_SIZE(awb_face2_dbg_info_t, 872);

/* A face as it was detected and measured when the picture was taken. */
typedef struct face_v2_sim_face_t {
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
    int16_t landmark_rop;
    int16_t landmark_rip;
    uint16_t reserved;
    uint16_t face_attr;
    uint16_t race_cv;
    uint16_t race_idx;
    uint16_t landmark_cv;
    int16_t left_eye[8];
    int16_t right_eye[8];
    int16_t nose[2];
    int16_t mouth[4];
    uint16_t proc_type;
    uint16_t proc_status;
    int16_t glevel;
    int16_t rg_ratio;
    int16_t bg_ratio;
    uint16_t blk_ratio_inv;
    uint16_t variance;
    uint16_t size_ratio;
    uint16_t stat_conf;
    uint16_t aifa_conf;
    uint16_t final_weight;
} face_v2_sim_face_t;
AWB_ASSERT_SIZE(face_v2_sim_face_t, 88);

/* The person that was chosen when the picture was taken. */
typedef struct face_v2_sim_person_t {
    uint8_t sim_pd_flag;
    uint8_t sim_person_num;
    int8_t sim_person_idx; /* negative: none */
    uint8_t max_face_idx;
    uint16_t left; /* in sensor pixels */
    uint16_t right;
    uint16_t top;
    uint16_t bottom;
    uint16_t sim_person_size;
} face_v2_sim_person_t;

/* The face item of an EXIF-only simulation. */
typedef struct awb_face_exif_t {
    uint16_t reserved;
    uint16_t sim_face_num;
    face_v2_sim_face_t sim_face[AWB_FACE_SIM_FACES];
    face_v2_sim_person_t person;
} awb_face_exif_t;
AWB_ASSERT_SIZE(awb_face_exif_t, 458);

#endif
