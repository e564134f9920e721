/* The small types that records of every kind are made of. */
#ifndef CHROMA_EQ_TYPES_H
#define CHROMA_EQ_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define AWB_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define AWB_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif

/* Hosts and stored files rely on every layout in these headers, so the compiler holds them. */
#define AWB_ASSERT_SIZE(type, size) AWB_STATIC_ASSERT(sizeof(type) == (size), "size of " #type)
#define AWB_ASSERT_OFFSET(type, member, offset)                                                                        \
    AWB_STATIC_ASSERT(offsetof(type, member) == (offset), "offset of " #type "." #member)

/* Marks a function that the library exports. */
#define AWB_EXPORT __attribute__((visibility("default")))

enum {
    AWB_MAX_SENSORS = 20,         /* sensor indices run from 0 to 19 */
    AWB_GAIN_UNIT = 512,          /* a gain of 1.0 */
    AWB_PROPERTY_VALUE_SIZE = 92, /* bytes of a property value, with its terminator */
};

/* Channel gains, 512 = 1.0. Only their ratios matter, and the library scales them in one of two ways. The gains that a
 * frame gives the ISP (pv_awb_gain and cp_awb_gain, their copies in awb_info_t and awb_sync_input_dx2_t, and the
 * target gain) have their smallest channel at awb_chip_Param.gain_unit and none above its gain_max. So g is at the
 * unit only while green is the strongest channel of a grey; where red is stronger, as under tungsten on some sensors,
 * r is at the unit and g above it. The full-WB, no-preference and pregain-removed gains, those of
 * AWB_ALGO_CTRL_DO_INFO_CONVERT and those that make a statistics average grey (stat_gain of awb_cust_info_t and gain
 * of awb_frm_info_t) have g = 512. */
typedef struct awb_gain_t {
    uint32_t r;
    uint32_t g;
    uint32_t b;
} awb_gain_t;
AWB_ASSERT_SIZE(awb_gain_t, 12);

/* A gain as the debug records keep it. */
typedef struct awb_gain16_t {
    uint16_t r;
    uint16_t g;
    uint16_t b;
} awb_gain16_t;

/* A chromaticity in the rotated log domain, 256 to the octave. X runs from warm to cool light, Y from green to
 * magenta. */
typedef struct awb_xy_t {
    int32_t x;
    int32_t y;
} awb_xy_t;
AWB_ASSERT_SIZE(awb_xy_t, 8);

/* The rotation of the XY domain, 256 = 1.0. */
typedef struct awb_rotation_t {
    int32_t cos;
    int32_t sin;
} awb_rotation_t;
AWB_ASSERT_SIZE(awb_rotation_t, 8);

/* An area of the XY domain. It holds a point when x_min <= x < x_max and y_min <= y < y_max. */
typedef struct awb_box_t {
    int32_t x_max;
    int32_t x_min;
    int32_t y_max;
    int32_t y_min;
} awb_box_t;
AWB_ASSERT_SIZE(awb_box_t, 16);

/* The light classes, and the codes of a block that belongs to none. */
enum awb_light_code {
    AWB_LIGHT_STB = 0, /* strobe */
    AWB_LIGHT_T = 1,   /* tungsten */
    AWB_LIGHT_WF = 2,  /* warm fluorescent */
    AWB_LIGHT_F = 3,   /* fluorescent */
    AWB_LIGHT_CWF = 4, /* cool white fluorescent */
    AWB_LIGHT_D = 5,   /* daylight */
    AWB_LIGHT_S = 6,   /* shade */
    AWB_LIGHT_DF = 7,  /* daylight fluorescent */
    AWB_LIGHT_NUM = 8, /* entries of a per-light table */
    AWB_LIGHT_NONNEU = 8,
    AWB_LIGHT_INVALID = 14,
    AWB_LIGHT_OUTSIDE = 15, /* in no light area */
};

/* Two colour matrices, row by row. */
typedef struct awb_color_matrices_t {
    int32_t enable;
    int32_t m1[9];
    int32_t m2[9];
} awb_color_matrices_t;
AWB_ASSERT_SIZE(awb_color_matrices_t, 76);

/* The printers and property hooks that a host may replace. A printer prints nothing at level 0. A getter fills
 * AWB_PROPERTY_VALUE_SIZE bytes at most and returns the length of the value, 0 for an absent property. */
typedef int (*awb_print_fn)(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
typedef int (*awb_print_err_fn)(const char* format, ...) __attribute__((format(printf, 1, 2)));
typedef int (*awb_property_get_fn)(const char* name, char* value);
typedef int (*awb_property_set_fn)(const char* name, const char* value);

typedef struct awb_print_func_t {
    awb_print_fn print;
    awb_print_err_fn print_err;
} awb_print_func_t;

#endif
