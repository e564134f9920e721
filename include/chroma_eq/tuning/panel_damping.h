/* Tuning of panel damping, which calms the white balance in front of a display whose picture keeps changing. */
#ifndef CHROMA_EQ_TUNING_PANEL_DAMPING_H
#define CHROMA_EQ_TUNING_PANEL_DAMPING_H

#include "chroma_eq/types.h"

/* The two ends of a linear ramp. */
typedef struct awb_panel_ramp_t {
    int32_t from;
    int32_t to;
} awb_panel_ramp_t;

/* Values are in percent unless said otherwise, and are limited to their ranges when they are taken. */
typedef struct awb_paneldamping_Param {
    int32_t enable;
    awb_panel_ramp_t neutral_share; /* falling share of neutral parent blocks over which P0 rises from 0 to 100 */
    awb_panel_ramp_t error_share;   /* share of invalid blocks over which P0 falls back to 0 */
    awb_panel_ramp_t level;         /* damping level P1 over which P0 stops mattering */
    int32_t max_light_value;        /* from here on the damping only decays; 0 to 180 */
    int32_t trigger_swing;          /* luma swing, 0 to 255, that arms the damping and then starts it */
    int32_t trigger_red_rise;       /* rise of the frame's red gain that must come with the arming swing */
    int32_t sustain_swing;          /* luma swing, 0 to 255, that keeps the damping up */
    awb_panel_ramp_t distance;      /* XY distance of the frame from daylight over which the next three run */
    awb_panel_ramp_t strength;      /* pull of the target toward the frame's own gain */
    awb_panel_ramp_t speed;         /* pull of the convergence speed toward the fastest */
    awb_panel_ramp_t sat_ratio;     /* saturation ratio reported at full damping */
    awb_panel_ramp_t sat_range;     /* panel probability P over which the saturation ratio leaves 100 */
    int32_t reserved[7];
} awb_paneldamping_Param;
AWB_ASSERT_SIZE(awb_paneldamping_Param, 112);

#endif
