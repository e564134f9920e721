/* What a host tells the library about faces, and what it can ask back.
 *
 * Detector coordinates run from -1000 to 1000 across the full field of view, on both axes. */
#ifndef CHROMA_EQ_FACE_H
#define CHROMA_EQ_FACE_H

#include "chroma_eq/types.h"

enum {
    AWB_MAX_FACES = 16,
    AWB_MAX_AIFA_FACES = 8,
    AWB_MAX_PERSONS = 16,
    AWB_FACE_RACE_NUM = 4,    /* skin types that the detector tells apart */
    AWB_FACE_RACE_NONE = 255, /* any index outside 0..3 is taken for this */
    AWB_FACE_ATTR_FEMALE = 2,
};

typedef struct awb_face_rect_t {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} awb_face_rect_t;

enum awb_landmark_group {
    AWB_LANDMARK_LEFT_EYE = 0,
    AWB_LANDMARK_RIGHT_EYE = 1,
    AWB_LANDMARK_MOUTH = 2,
    AWB_LANDMARK_NOSE = 3, /* a single point: only x1 and y1 count */
    AWB_LANDMARK_NUM = 4,
};

/* The points of one facial feature. A value outside -999..999 voids all the landmarks of its face. */
typedef struct awb_landmark_t {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    int32_t further_points[4]; /* shown in the debug records only */
} awb_landmark_t;

/* One detected face, in detector coordinates. */
typedef struct awb_fd_face_t {
    awb_face_rect_t area;
    int32_t size;
    int32_t fd_word5; /* the detector's own, like the three after `id`: only carried along */
    int32_t id;
    int32_t fd_word7;
    int32_t fd_word8;
    int32_t fd_word9;
    awb_landmark_t landmark[AWB_LANDMARK_NUM];
    int32_t landmark_cv;  /* confidence in percent, 0 without landmarks */
    int32_t landmark_rip; /* rotation in plane */
    int32_t landmark_rop; /* rotation out of plane */
    int32_t face_attr;    /* AWB_FACE_ATTR_FEMALE or another value */
} awb_fd_face_t;
AWB_ASSERT_SIZE(awb_fd_face_t, 184);

/* The detector's verdict on a portrait scene. It counts only in the portrait mode of the face preference. */
typedef struct awb_fd_frame_info_t {
    uint32_t fd_flag;  /* 1: the other fields are valid */
    uint32_t fd_value; /* non-zero: the frame's faces are not to be used */
    float fd_val_a;
    float fd_val_b;
} awb_fd_frame_info_t;

/* The face detector's result for one frame. */
typedef struct awb_fd_info_t {
    awb_fd_face_t face[AWB_MAX_FACES];
    uint32_t face_num; /* more than AWB_MAX_FACES counts as none */
    awb_fd_frame_info_t frame_info;
    uint32_t frame_word;
    uint32_t reserved;
    uint32_t race_idx[AWB_MAX_FACES];
    uint32_t race_cv[AWB_MAX_FACES][AWB_FACE_RACE_NUM]; /* confidence of each race in percent */
    /* How many of the leading faces have these data. A count outside 1..15 means all of them. */
    uint32_t gender_num;
    uint32_t pose_num;
    uint32_t landmark_num;
} awb_fd_info_t;
AWB_ASSERT_OFFSET(awb_fd_info_t, face_num, 2944);
AWB_ASSERT_OFFSET(awb_fd_info_t, race_idx, 2972);
AWB_ASSERT_SIZE(awb_fd_info_t, 3304);

typedef awb_fd_info_t awb_fd_area_t;

/* A face that the segmentation found. */
typedef struct face_aifa_face_t {
    uint16_t valid;      /* non-zero: in use */
    uint16_t face_idx;   /* the same face in the detector's result */
    awb_face_rect_t box; /* in statistic blocks, all four bounds included */
    uint8_t reserved[128];
} face_aifa_face_t;
AWB_ASSERT_SIZE(face_aifa_face_t, 148);

/* An object that the segmentation found. */
typedef struct awb_person_t {
    awb_face_rect_t area; /* in sensor pixels */
    int32_t reserved;
    int32_t person_class;
} awb_person_t;

typedef struct awb_person_list_t {
    uint32_t count;
    awb_person_t person[AWB_MAX_PERSONS];
    uint32_t version; /* of the class numbering */
} awb_person_list_t;
AWB_ASSERT_SIZE(awb_person_list_t, 392);

/* Where a grid lies on the sensor, in pixels. */
typedef struct awb_face_grid_t {
    int32_t off_x;
    int32_t off_y;
    int32_t pitch_x;
    int32_t pitch_y;
} awb_face_grid_t;

/* Where the segmentation map lies on the sensor. With any size at 0 the map lies on the statistics grid. */
typedef struct awb_aifa_geometry_t {
    int32_t aifa_grid_w; /* cells across and down */
    int32_t aifa_grid_h;
    int32_t aifa_tg_off_x; /* the crop that the map covers, in pixels before binning */
    int32_t aifa_tg_off_y;
    int32_t aifa_tg_w;
    int32_t aifa_tg_h;
    int32_t tg_w; /* the sensor's output before binning */
    int32_t tg_h;
    int32_t bin_w; /* and after it */
    int32_t bin_h;
} awb_aifa_geometry_t;

/* The AI face-area (AIFA) segmentation of one frame, with the statistics and the detector result of that same frame.
 * Both buffers stay the host's and are read only during the call. */
typedef struct awb_aifa_info_t {
    uint32_t aifa_magic; /* request number of the map */
    uint32_t orient;
    const uint8_t* aifa_map; /* a confidence plane, then a label plane: one byte per statistic block each */
    uint32_t aifa_map_size;
    uint32_t aifa_count;      /* entries of aifa_face */
    uint32_t inference_count; /* only logged */
    face_aifa_face_t aifa_face[AWB_MAX_AIFA_FACES];
    uint32_t stat_magic; /* request number of the statistics */
    const void* aao_buf; /* an hls_stat_t */
    uint32_t aao_size;
    awb_fd_info_t fd_info;
    uint32_t map_version; /* skin is label 1 in versions 0 and 2, label 7 in versions 4 and 6 */
    awb_face_grid_t stat_tg;
    awb_person_list_t det;
    awb_aifa_geometry_t geometry;
    int32_t hdr_ratio;    /* percent */
    int32_t midtone_gain; /* 1024 = 1.0 */
} awb_aifa_info_t;
AWB_ASSERT_OFFSET(awb_aifa_info_t, aao_buf, 1216);
AWB_ASSERT_OFFSET(awb_aifa_info_t, map_version, 4532);
AWB_ASSERT_OFFSET(awb_aifa_info_t, geometry, 4944);
AWB_ASSERT_SIZE(awb_aifa_info_t, 4992);

/* The outcome of a face run that the host asked for, for the camera unit at hand. */
typedef struct face_cust_result_t {
    uint32_t face_r;
    uint32_t face_g;
    uint32_t face_b;
    float neut_x; /* R/G of the neutral, 512 = 1.0 */
    float neut_y; /* B/G */
    awb_gain_t gain;
    uint32_t cct;
    float size_ratio; /* these three: 1024 = 1.0 */
    float stat_conf;
    float stable_conf;
} face_cust_result_t;
AWB_ASSERT_SIZE(face_cust_result_t, 48);

#endif
