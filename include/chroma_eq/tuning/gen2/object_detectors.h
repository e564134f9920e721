/* The second generation's object detectors. Each marks the parent blocks of one range of colours. */
#ifndef CHROMA_EQ_TUNING_GEN2_OBJECT_DETECTORS_H
#define CHROMA_EQ_TUNING_GEN2_OBJECT_DETECTORS_H

#include "chroma_eq/tuning/gen2/properties.h"

enum { AWB2_OD_BOX_NUM = 4, AWB2_OD_MODIFIER_NUM = 4 };

/* A box of the XY domain, bounds included. Each bound is a LUT over the two properties. */
typedef struct awb2_od_box_t {
    uint8_t enable;
    uint8_t reserved[3];
    uint16_t x_min_lut;
    uint16_t x_max_lut;
    uint16_t y_min_lut;
    uint16_t y_max_lut;
    awb2_prop_id_t prop_p;
    awb2_prop_id_t prop_q;
} awb2_od_box_t;
AWB_ASSERT_SIZE(awb2_od_box_t, 16);

/* Narrows a detector by a property map. */
typedef struct awb2_od_modifier_t {
    uint8_t enable;
    uint8_t reserved[3];
    uint16_t map;        /* enum awb2_prop_map */
    uint16_t weight_lut; /* over the map's value; not for a map of labels */
    uint32_t label_mask; /* for a map of labels: one bit for each label that passes */
} awb2_od_modifier_t;
AWB_ASSERT_SIZE(awb2_od_modifier_t, 12);

typedef struct awb2_od_param_t {
    uint8_t enable;
    uint8_t soft_edge_x; /* width of the ramp inside the boxes' edges; 0 is a hard edge */
    uint8_t soft_edge_y;
    uint8_t reserved;
    awb2_od_box_t boxes[AWB2_OD_BOX_NUM];
    awb2_od_modifier_t modifiers[AWB2_OD_MODIFIER_NUM];
} awb2_od_param_t;
AWB_ASSERT_SIZE(awb2_od_param_t, 116);

typedef struct awb_objectdetector_Param {
    awb2_od_param_t detectors[AWB2_OD_NUM];
} awb_objectdetector_Param;
AWB_ASSERT_SIZE(awb_objectdetector_Param, 5800);

#endif
