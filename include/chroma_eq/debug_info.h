/* The two debug blocks that AWB_ALGO_CTRL_GET_DBG_INFO hands out. Hosts put them into the EXIF data of a capture.
 * They are rewritten whenever an estimate completes. */
#ifndef CHROMA_EQ_DEBUG_INFO_H
#define CHROMA_EQ_DEBUG_INFO_H

#include "chroma_eq/debug/assists.h"
#include "chroma_eq/debug/gen1_face.h"
#include "chroma_eq/debug/gen1_info.h"
#include "chroma_eq/debug/hdr.h"
#include "chroma_eq/tuning/common.h"
#include "chroma_eq/types.h"

enum {
    AWB_DBG_EXIF_VERSION = 0x0040000A,
    AWB_DBG_REPLAY_SIZE = 2744, /* leading bytes of awb_dbg_info_t that the replay files carry */
    AWB_DBG_RECORDS_SIZE = 7548,
    AWB_DBG_PB_NUM = 32 * 24,
    AWB_DBG_SMALL_GRID_COLUMNS = 24,
    AWB_DBG_SMALL_GRID_ROWS = 18,
    AWB_DBG_SMALL_GRID_PB_NUM = AWB_DBG_SMALL_GRID_COLUMNS * AWB_DBG_SMALL_GRID_ROWS,
    AWB_DBG_LARGE_GRID_PB_NUM = 864,
};

typedef struct awb_dbg_versions_t {
    uint32_t build;
    uint32_t interface_version;
    uint32_t exif;
    uint32_t param;
    uint32_t nvram;
} awb_dbg_versions_t;

/* The statistics windows, in sensor pixels. */
typedef struct awb_dbg_window_t {
    int32_t size_x;
    int32_t size_y;
    int32_t pitch_x;
    int32_t pitch_y;
    int32_t origin_x;
    int32_t origin_y;
    int32_t num_x;
    int32_t num_y;
} awb_dbg_window_t;

/* The keys of the loaded parameter set. Without one, `sensor` is -1 and the others are 0. */
typedef struct awb_dbg_keys_t {
    int32_t sensor;
    int32_t sensor_mode;
    int32_t project;
    int32_t app;
    int32_t custom;
    int32_t action;
} awb_dbg_keys_t;

/* What both generations report alike. */
typedef struct awb_dbg_header_t {
    uint32_t exif_version; /* AWB_DBG_EXIF_VERSION */
    uint32_t awb_mode;
    uint32_t hdr_mode;
    int32_t light_value;
    int32_t param_id;
    uint32_t request_number;
    uint32_t stat_number;
    uint32_t tuning_date;
    awb_gain_t custom_gain;   /* the host's, from the main input */
    awb_gain_t estimate_gain; /* the estimate before any preference */
    awb_gain_t temporal_gain; /* second generation: the gain of the reliable frames before, divided by StatCal */
    awb_gain_t custom_target; /* custom_gain divided by OutputCal */
    int32_t cct;
    uint32_t prediction_state; /* 0 reliable, 1 partly reliable, 2 not reliable */
    uint32_t isp_platform;
    int32_t rgbw_ratio; /* as it was at initialisation, 1024 = 1.0 */
    uint32_t reserved[5];
    awb_dbg_versions_t versions;
    uint32_t latest_hdr_ratio;
    uint32_t hdr_ratio;    /* percent */
    uint32_t midtone_gain; /* 1024 = 1.0 */
    int32_t groupnormal2_param_id;
    uint32_t sensor_size; /* width << 16 | height */
    uint32_t version_tag; /* the host's, from awb_init_param_t */
    uint32_t initialised; /* 1 */
    awb_dbg_window_t window;
    int32_t stat_mode;
    uint32_t gain_set_num;
    awb_gain_t pregain_high;
    awb_gain_t pregain_mid;
    awb_gain_t pregain_low;
    awb_otpgain_Param otpgain;
    uint32_t zoom_offset; /* x << 16 | y */
    uint32_t zoom_size;   /* width << 16 | height */
    awb_dbg_keys_t keys;
} awb_dbg_header_t;
AWB_ASSERT_SIZE(awb_dbg_header_t, 344);
AWB_ASSERT_OFFSET(awb_dbg_header_t, versions, 116);
AWB_ASSERT_OFFSET(awb_dbg_header_t, window, 164);

/* Written into the host's copy by AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO. */
typedef struct awb_dbg_sync_t {
    int32_t param_id;
    uint32_t database_date; /* MMDDhhmm */
    awb_gain_t standby_gain;
    int32_t sync_weight;
} awb_dbg_sync_t;

typedef struct awb1_dbg_body_t {
    awb1_dbg_frame_t frame;
    awb1_dbg_face_t face;
    awb1_dbg_extra_colors_t extra_colors;
    awb1_dbg_map_assist_t map_assist;
    awb1_dbg_sun_assist_t sun_assist;
    awb1_dbg_hdr_t hdr;
    awb1_dbg_color_sensor_t color_sensor;
    awb1_dbg_scheduler_t scheduler;
    uint32_t reserved[44];
} awb1_dbg_body_t;

typedef struct awb2_dbg_body_t {
    uint32_t format;                       /* 1 */
    uint8_t records[AWB_DBG_RECORDS_SIZE]; /* tagged records, then zeros */
} awb2_dbg_body_t;

/* The last AWB_ALGO_CTRL_CAL_FWB_GAIN. */
typedef struct awb_dbg_flash_t {
    uint32_t algorithm_version;
    uint32_t calibration_version;
    awb_gain16_t pure_gain;
    awb_gain16_t preview_gain;
    awb_gain16_t preference_gain;
    uint16_t pure_weight; /* percent */
    awb_gain16_t result_gain;
    uint16_t reserved[3];
} awb_dbg_flash_t;

/* The debug-information block. */
typedef struct awb_dbg_info_t {
    awb_dbg_header_t header;
    awb_dbg_sync_t sync;
    union {
        awb1_dbg_body_t gen1;
        awb2_dbg_body_t gen2;
    };
    awb_dbg_flash_t flash;
} awb_dbg_info_t;
AWB_ASSERT_SIZE(awb_dbg_info_t, 7960);
AWB_ASSERT_OFFSET(awb_dbg_info_t, sync, 344);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen1.face, 3156);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen1.map_assist, 5712);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen1.sun_assist, 5984);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen1.hdr, 6280);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen1.color_sensor, 7364);
AWB_ASSERT_OFFSET(awb_dbg_info_t, gen2.records, 372);

/* Where the parent blocks of awb_dbg_data_t lie in the picture. */
typedef struct awb_dbg_grid_t {
    uint32_t size;      /* of awb_dbg_data_t */
    uint32_t automatic; /* 1 in the automatic AWB modes */
    uint32_t strobe;
    uint32_t columns;
    uint32_t rows;
    uint32_t sensor_width;
    uint32_t sensor_height;
    int32_t origin_x;
    int32_t origin_y;
    int32_t pb_width; /* pixels */
    int32_t pb_height;
    awb_rotation_t rotation;
} awb_dbg_grid_t;

/* The mean 12-bit colours of a grid of at most 24 x 18 parent blocks, row by row. */
typedef struct awb1_dbg_small_grid_t {
    uint32_t r[AWB_DBG_SMALL_GRID_PB_NUM];
    uint32_t g[AWB_DBG_SMALL_GRID_PB_NUM];
    uint32_t b[AWB_DBG_SMALL_GRID_PB_NUM];
    uint8_t light[AWB_DBG_SMALL_GRID_PB_NUM];
    uint8_t count[AWB_DBG_SMALL_GRID_PB_NUM]; /* blocks of that light */
} awb1_dbg_small_grid_t;

/* The same for any larger grid. */
typedef struct awb1_dbg_large_grid_t {
    uint16_t r[AWB_DBG_LARGE_GRID_PB_NUM];
    uint16_t g[AWB_DBG_LARGE_GRID_PB_NUM];
    uint16_t b[AWB_DBG_LARGE_GRID_PB_NUM];
    uint8_t light[AWB_DBG_LARGE_GRID_PB_NUM];
} awb1_dbg_large_grid_t;

typedef struct awb1_dbg_blocks_t {
    union {
        awb1_dbg_small_grid_t small_grid;
        awb1_dbg_large_grid_t large_grid;
    };
    awb_awbarea_Param light_areas;
    uint32_t reserved[2];
} awb1_dbg_blocks_t;

/* A parent block of the second generation: the low 16 bits of each sum, then what else is known of it. */
typedef struct awb2_dbg_pb_t {
    uint16_t r;
    uint16_t g;
    uint16_t b;
    uint16_t info; /* bits 0-4 block count, 5-8 light code, 9-15 weight in percent */
} awb2_dbg_pb_t;

typedef struct awb2_dbg_blocks_t {
    awb2_dbg_pb_t parent_blocks[AWB_DBG_PB_NUM]; /* row by row */
    uint16_t light_area_info[4];                 /* of the statistics processor */
    uint32_t reserved[8];
} awb2_dbg_blocks_t;

/* The debug-data block: the parent blocks of the estimate. */
typedef struct awb_dbg_data_t {
    awb_dbg_grid_t grid;
    union {
        awb1_dbg_blocks_t gen1;
        awb2_dbg_blocks_t gen2;
    };
} awb_dbg_data_t;
AWB_ASSERT_SIZE(awb_dbg_data_t, 6236);
AWB_ASSERT_OFFSET(awb_dbg_data_t, gen2.parent_blocks, 52);
AWB_ASSERT_OFFSET(awb_dbg_data_t, gen2.light_area_info, 6196);

#endif
