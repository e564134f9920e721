/* The second generation's gain predictors ("IGs"). Each has a confidence and up to three jobs: it predicts a gain,
 * takes weight from the parent blocks of an object, or takes weight from a range of colours. */
#ifndef CHROMA_EQ_TUNING_GEN2_INTEGRATOR_H
#define CHROMA_EQ_TUNING_GEN2_INTEGRATOR_H

#include "chroma_eq/tuning/gen2/properties.h"

enum {
    AWB2_IG_NUM = 36,
    AWB2_IG_GROUP_NUM = 4,
    AWB2_IG_CONF_NODE_NUM = 8,
    AWB2_IG_SCALE_NODE_NUM = 4,
    AWB2_IG_SOURCE_NUM = 8,
};

/* How two values of a graph are combined. Any other code keeps the first. */
enum awb2_ig_op { AWB2_IG_OP_ADD = 0, AWB2_IG_OP_MUL = 1, AWB2_IG_OP_MIN = 2, AWB2_IG_OP_MAX = 3 };

/* Any other code predicts a gain of 1.0. */
enum awb2_ig_gain_source { AWB2_IG_GAIN_FROM_LUTS = 0, AWB2_IG_GAIN_FROM_PROPS = 1 };

/* An object source is a property map from 1 to 8, a detector from 1 to 49, or the skin map. Any other id is none. */
enum awb2_ig_source { AWB2_IG_SOURCE_DETECTOR = 9 /* add the detector's index */, AWB2_IG_SOURCE_SKIN = 59 };

/* One input of a graph: a LUT over two properties. The nodes of a group are combined first, then the groups. */
typedef struct awb2_ig_node_t {
    uint8_t enable;
    uint8_t group;
    uint16_t lut;
    awb2_prop_id_t prop_x;
    awb2_prop_id_t prop_y;
} awb2_ig_node_t;
AWB_ASSERT_SIZE(awb2_ig_node_t, 8);

typedef struct awb2_ig_conf_param_t {
    awb2_ig_node_t nodes[AWB2_IG_CONF_NODE_NUM];
    uint8_t group_ops[AWB2_IG_GROUP_NUM]; /* enum awb2_ig_op */
    uint8_t final_op;
    uint8_t temporal_enable;
    uint16_t ramp_length; /* estimates over which the confidence fades in and out; 0 for none */
    float iir_alpha;      /* weight of the new value; outside (0, 1] the confidence is 0 */
} awb2_ig_conf_param_t;
AWB_ASSERT_SIZE(awb2_ig_conf_param_t, 76);

typedef struct awb2_ig_gain_param_t {
    uint8_t enable;
    uint8_t iir_enable;
    uint8_t source;      /* enum awb2_ig_gain_source */
    uint8_t debug_group; /* the debug record sums the predictors' weights by it */
    float conf_weight;
    awb2_prop_id_t prop_x; /* the R and B gains themselves, or the inputs of their LUTs */
    awb2_prop_id_t prop_y;
    uint16_t r_lut;
    uint16_t b_lut;
    float r_scale;
    float b_scale;
    float iir_alpha; /* weight of the new gain */
} awb2_ig_gain_param_t;
AWB_ASSERT_SIZE(awb2_ig_gain_param_t, 28);

typedef struct awb2_ig_object_param_t {
    uint8_t enable;
    uint8_t reserved[3];
    float weight_scale;                   /* share of its weight that the object loses at confidence 1 */
    uint16_t sources[AWB2_IG_SOURCE_NUM]; /* enum awb2_ig_source */
} awb2_ig_object_param_t;
AWB_ASSERT_SIZE(awb2_ig_object_param_t, 24);

/* A 2D LUT over (Yr, Xr) of the percentage of weight that a colour keeps. It is stretched by two graphs and centred on
 * two properties. */
typedef struct awb2_ig_exclusion_param_t {
    uint8_t enable;
    uint8_t scale_final_op;
    uint16_t lut;
    float strength_scale;
    uint8_t scale_group_ops[AWB2_IG_GROUP_NUM];
    uint8_t reserved[4];
    awb2_prop_id_t prop_yr;
    awb2_prop_id_t prop_xr;
    awb2_ig_node_t x_scale_nodes[AWB2_IG_SCALE_NODE_NUM];
    awb2_ig_node_t y_scale_nodes[AWB2_IG_SCALE_NODE_NUM];
} awb2_ig_exclusion_param_t;
AWB_ASSERT_SIZE(awb2_ig_exclusion_param_t, 84);

typedef struct awb2_ig_param_t {
    awb2_ig_conf_param_t conf;
    awb2_ig_gain_param_t gain;
    awb2_ig_object_param_t object;
    awb2_ig_exclusion_param_t exclusion;
} awb2_ig_param_t;
AWB_ASSERT_SIZE(awb2_ig_param_t, 212);

typedef struct awb_integrator_Param {
    awb2_ig_param_t predictors[AWB2_IG_NUM];
} awb_integrator_Param;
AWB_ASSERT_SIZE(awb_integrator_Param, 7632);

#endif
