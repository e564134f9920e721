/* The stored form of the second generation's look-up tables. A LUT is a constant (0D), a piecewise-linear curve (1D),
 * a curve of curves (2D) or a curve of 2D tables (3D). */
#ifndef CHROMA_EQ_TUNING_GEN2_LUTS_H
#define CHROMA_EQ_TUNING_GEN2_LUTS_H

#include "chroma_eq/types.h"

enum {
    AWB2_LUT_DATA_WORDS = 8192,
    AWB2_LUT_RECORD_WORDS = 4096,
    AWB2_LUT_MAX_1D = 2048,
    AWB2_LUT_MAX_2D = 256,
    AWB2_LUT_MAX_3D = 32,
    AWB2_LUT_MAX_LUTS = 1024,
};

enum awb2_lut_type { AWB2_LUT_0D = 0, AWB2_LUT_1D = 1, AWB2_LUT_2D = 2, AWB2_LUT_3D = 3 };

/* A curve. Its indices count the floats of awb_lutdata_Param. */
typedef struct awb2_lut_1d_t {
    uint16_t count;
    uint16_t key_index; /* of `count` ascending keys */
    uint16_t value_index;
} awb2_lut_1d_t;
AWB_ASSERT_SIZE(awb2_lut_1d_t, 6);

/* A table: for each key, one of `count` consecutive records of the next lower dimension. */
typedef struct awb2_lut_table_t {
    uint16_t count;
    uint16_t key_index; /* of `count` ascending keys */
    uint16_t first_record;
} awb2_lut_table_t;
AWB_ASSERT_SIZE(awb2_lut_table_t, 6);

typedef awb2_lut_table_t awb2_lut_2d_t;
typedef awb2_lut_table_t awb2_lut_3d_t;

/* A LUT. Its id is its position among the descriptors. */
typedef struct awb2_lut_desc_t {
    uint16_t type;          /* enum awb2_lut_type */
    uint16_t record;        /* among the records of its type; a 0D LUT gives its own id */
    uint16_t default_index; /* of the value of a 0D LUT, and of any other whose inputs are not valid */
} awb2_lut_desc_t;
AWB_ASSERT_SIZE(awb2_lut_desc_t, 6);

/* `words` holds the 1D records, the 2D records, the 3D records and the descriptors, back to back. */
typedef struct awb_lutdescription_Param {
    uint8_t reserved0[4];
    uint16_t end_1d; /* where each section ends, in words */
    uint16_t end_2d;
    uint16_t end_3d;
    uint16_t end_luts;
    uint8_t reserved1[24];
    uint16_t words[AWB2_LUT_RECORD_WORDS];
} awb_lutdescription_Param;
AWB_ASSERT_SIZE(awb_lutdescription_Param, 8228);

/* The keys, values and defaults of all LUTs. */
typedef struct awb_lutdata_Param {
    float words[AWB2_LUT_DATA_WORDS];
} awb_lutdata_Param;
AWB_ASSERT_SIZE(awb_lutdata_Param, 32768);

#endif
