/* What a host posts to the scene assists, and what it can read back from them. */
#ifndef CHROMA_EQ_ASSISTS_H
#define CHROMA_EQ_ASSISTS_H

#include "chroma_eq/types.h"

/* The key of a map or sun assist tuning that is not scrambled. */
#define NVRAM_KEY_PLAIN UINT32_C(0xFFFFFFFF)

/* ---- AI colour map ---- */

enum {
    AWB_MA_MAP_WIDTH = 16,
    AWB_MA_MAP_HEIGHT = 12,
    AWB_MA_MAP_CELLS = AWB_MA_MAP_WIDTH * AWB_MA_MAP_HEIGHT,
    AWB_MA_GRID_WIDTH = 32, /* the map is resized to at most this many blocks */
    AWB_MA_GRID_HEIGHT = 24,
};

typedef struct awb_ma_color_t {
    int16_t r;
    int16_t g;
    int16_t b;
} awb_ma_color_t;

/* The colour of the light as the host's network sees it in each cell of the frame, row by row. */
typedef struct awb_ma_map_t {
    awb_ma_color_t color[AWB_MA_MAP_CELLS];
    int16_t variance[AWB_MA_MAP_CELLS];
} awb_ma_map_t;
AWB_ASSERT_SIZE(awb_ma_map_t, 1536);

typedef struct awb_ma_info_t {
    int32_t light_value; /* tenths */
    uint32_t reserved;
    const awb_ma_map_t* map; /* the host's; it is copied before the call returns */
    uint64_t map_size;       /* bytes; only recordings use it */
    uint32_t is_new;         /* the library's own mark; a host leaves it 0 */
    uint32_t magic_number;   /* of the request that the map belongs to */
} awb_ma_info_t;
AWB_ASSERT_SIZE(awb_ma_info_t, 32);

/* Settings of the host's network. The tuning carries them and the library only passes them on. */
typedef struct awb_ma_config_t {
    uint32_t enable;
    uint32_t settings[27];
} awb_ma_config_t;
AWB_ASSERT_SIZE(awb_ma_config_t, 112);

/* One block of the resized map. */
typedef struct awb_ma_block_t {
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t variance;
} awb_ma_block_t;

/* The map assist's view of the last frame. Each array has width x height entries, row by row. They are the library's,
 * live as long as the instance, and are null until the assist has run. */
typedef struct awb_ma_debug_t {
    const awb_xy_t* block_points;
    const awb_xy_t* target_points; /* where the assist moved each block of the statistics */
    const awb_ma_block_t* blocks;
    const uint32_t* block_lights;
    uint32_t width;
    uint32_t height;
    awb_xy_t mean_point; /* of the summed map colour */
} awb_ma_debug_t;
AWB_ASSERT_SIZE(awb_ma_debug_t, 48);

/* ---- Sun and sky ---- */

/* The object classes of a segmentation map that have a meaning of their own. */
enum awb_sa_class {
    SA_CLASS_GREY = 7, /* objects that serve as grey references */
    SA_CLASS_SKY = 16,
    SA_CLASS_NUM = 22,
    SA_CLASS_NONE = 22,
};

/* A scene segmentation map: a plane of confidences (0 to 255), then a plane of classes. Each plane has one byte per
 * statistics window, row by row, with the axes exchanged at 90 and 270 degrees.
 *
 * The map is not copied. The first estimate with the assist switched on reads it, so one that is posted while the
 * assist is off must live until then too, or until the next is posted. */
typedef struct awb_sa_info_t {
    int32_t light_value;   /* tenths */
    uint32_t magic_number; /* of the request that the map belongs to */
    uint32_t orientation;  /* 0, 90, 180 or 270 degrees */
    uint32_t reserved0;
    const uint8_t* map; /* the host's */
    uint32_t map_size;  /* bytes; taken as at least two planes of the windows in force */
    uint32_t sensor_width;
    uint32_t sensor_height;
    uint32_t reserved1;
    uint32_t crop_x; /* what the map shows, in sensor output pixels */
    uint32_t crop_y;
    uint32_t crop_width; /* 0: the whole sensor output */
    uint32_t crop_height;
    uint32_t is_new;      /* the library's own mark; a host leaves it 0 */
    uint32_t map_version; /* versions 3, 10 and 15 hold codes 0 to 9 in place of classes */
    uint8_t auto_align;   /* non-zero: the sensor output has the size that the statistics were taken from */
    uint8_t reserved2[7];
} awb_sa_info_t;
AWB_ASSERT_SIZE(awb_sa_info_t, 72);
AWB_ASSERT_OFFSET(awb_sa_info_t, crop_x, 40);

/* ---- Colour sensors ---- */

enum awb_cs_direction {
    AWB_CS_FRONT = 0,   /* sensor CS */
    AWB_CS_INVERSE = 1, /* sensor CSinv, which looks the other way */
    AWB_CS_NUM = 2,
};

/* One reading of an ambient colour sensor. */
typedef struct awb_cs_info_t {
    int32_t light_value; /* of the scene, tenths */
    float cct;           /* kelvin */
    float r;
    float g;
    float b;
    float c; /* clear channel */
    float w; /* wide channel */
    float ir_ratio;
    float x; /* CIE 1931 */
    float y;
    float lux;
    float duv; /* only logged; the library works out its own from x and y */
    uint32_t reserved[2];
    uint32_t direction; /* an awb_cs_direction */
} awb_cs_info_t;
AWB_ASSERT_SIZE(awb_cs_info_t, 60);

#endif
