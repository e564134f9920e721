/* The curves and ranges that the first generation's tuning is made of.
 *
 * "Light value" is the host's, in tenths of a stop. The "algorithm light value" is that plus 40, so that its curves
 * reach into darker scenes. A "G level" is the mean green of a parent block's blocks, 0 to 255. */
#ifndef CHROMA_EQ_TUNING_GEN1_CURVES_H
#define CHROMA_EQ_TUNING_GEN1_CURVES_H

#include "chroma_eq/types.h"

enum {
    AWB_LV_CURVE_STEP = 10,       /* light values between two points of a curve */
    AWB_LV_CURVE_POINTS = 19,     /* light values 0 to 180 */
    AWB_ALGO_LV_CURVE_POINTS = 23 /* algorithm light values 0 to 220 */
};

/* The two ends of a range or of a ramp. */
typedef struct awb_bounds_t {
    int32_t low;
    int32_t high;
} awb_bounds_t;

/* A weight over the light value: `inside` between the bounds, falling to `outside` over `ramp` on either side. With a
 * ramp of 0 it is a plain slope from `outside` at the lower bound to `inside` at the upper. */
typedef struct awb_lv_trapezoid_t {
    int32_t ramp;
    awb_bounds_t lv;
    int32_t outside;
    int32_t inside;
} awb_lv_trapezoid_t;

#endif
