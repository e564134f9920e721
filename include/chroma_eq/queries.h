/* What a host can ask about the last frame and the tuning in force. The host owns every destination. */
#ifndef CHROMA_EQ_QUERIES_H
#define CHROMA_EQ_QUERIES_H

#include "chroma_eq/nvram.h"
#include "chroma_eq/types.h"

enum { AWB_VERSION_TEXT_SIZE = 20 }; /* with its terminator; the buffer must be larger */

/* For scene detection. The gains are scaled to 128 = 1.0. */
typedef struct awb_asd_info_t {
    int32_t output_r;
    int32_t output_b;
    int32_t d65_r;
    int32_t d65_b;
    int32_t cwf_r;
    int32_t cwf_b;
    int32_t stable;
} awb_asd_info_t;
AWB_ASSERT_SIZE(awb_asd_info_t, 28);

enum { AWB_SCENE_DETECT_SLOTS = 8 };

/* Whether the scenes that awb_misc_Param names were seen. */
typedef struct awb_scene_detect_info_t {
    uint32_t detected[AWB_SCENE_DETECT_SLOTS];
    int32_t confidence[AWB_SCENE_DETECT_SLOTS]; /* percent; the condition's weight on the first generation */
} awb_scene_detect_info_t;
AWB_ASSERT_SIZE(awb_scene_detect_info_t, 64);

/* Undoes the compensation that a light's statistics had for the module's calibration. */
typedef struct awb_inv_comp_gain_t {
    uint32_t light; /* awb_light_code */
    awb_gain_t input;
    awb_gain_t output;
} awb_inv_comp_gain_t;
AWB_ASSERT_SIZE(awb_inv_comp_gain_t, 28);

/* What the last estimate made of each light, for a host that mixes a gain of its own. */
typedef struct awb_cust_info_t {
    uint32_t pb_total;
    uint32_t pb_count[AWB_LIGHT_NUM];
    uint32_t average_r[AWB_LIGHT_NUM];
    uint32_t average_g[AWB_LIGHT_NUM];
    uint32_t average_b[AWB_LIGHT_NUM];
    awb_gain_t stat_gain[AWB_LIGHT_NUM]; /* makes the average grey */
    awb_gain_t pref_gain[AWB_LIGHT_NUM];
    awb_gain_t spat_gain[AWB_LIGHT_NUM];
    awb_gain_t hdr_gain[AWB_LIGHT_NUM]; /* written only while HDR white balance is on */
} awb_cust_info_t;
AWB_ASSERT_SIZE(awb_cust_info_t, 516);

typedef struct awb_out_info_t {
    awb_gain_t awb_gain;
    awb_gain_t target_gain;
} awb_out_info_t;
AWB_ASSERT_SIZE(awb_out_info_t, 24);

/* The neutral blocks of all lights together. */
typedef struct awb_frm_info_t {
    uint32_t error_rate; /* percent of the statistics blocks that were invalid */
    uint32_t average_r;
    uint32_t average_g;
    uint32_t average_b;
    awb_gain_t gain; /* makes the average grey */
} awb_frm_info_t;
AWB_ASSERT_SIZE(awb_frm_info_t, 28);

/* The raw pregains at the high, middle and low colour temperature. */
typedef struct awb_post_gain_t {
    awb_gain_t high;
    awb_gain_t mid;
    awb_gain_t low;
} awb_post_gain_t;
AWB_ASSERT_SIZE(awb_post_gain_t, 36);

/* What to program before the first frame. */
typedef struct awb_default_setting_t {
    awb_gain_t gain;
    uint32_t cct;
    uint32_t panel_xy_distance; /* 0 */
    uint32_t panel_sat_ratio;   /* 100 */
    uint8_t reserved[160];
} awb_default_setting_t;
AWB_ASSERT_SIZE(awb_default_setting_t, 184);

enum { AWB_INFO_CONVERT_CCT_TO_GAIN = 0 };

typedef struct awb_info_convert_t {
    uint32_t type; /* any other than AWB_INFO_CONVERT_CCT_TO_GAIN converts nothing */
    uint32_t value;
} awb_info_convert_t;
AWB_ASSERT_SIZE(awb_info_convert_t, 8);

/* The tuning that a host can read back, with the size that it must ask for. */
enum awb_param_index {
    AWB_PARAM_AWB_AREA = 1,            /* awb_awbarea_Param */
    AWB_PARAM_PRESET_AREAS = 2,        /* awb_box_t[8] of awb_pwb_Param */
    AWB_PARAM_REFERENCE_AREA = 3,      /* awb_box_t of awb_pwb_Param */
    AWB_PARAM_HW_CONFIG = 4,           /* awb_hwconfig_Param for the current ISO and HDR exposure */
    AWB_PARAM_ROTATION = 5,            /* the three rotation words of awb_calibrate_Param */
    AWB_PARAM_LIGHT_POINTS = 6,        /* awb_xy_t[8] of awb_calibrate_Param */
    AWB_PARAM_SUN_ASSIST_VERSION = 7,  /* awb_assist_version_t */
    AWB_PARAM_MAP_ASSIST_VERSION = 8,  /* awb_assist_version_t */
    AWB_PARAM_FEATURES = 9,            /* awb_feature_tuning_t */
    AWB_PARAM_CONVERGENCY = 10,        /* any size: up to 12 bytes of awb_convergency_Param */
    AWB_PARAM_PREFER_COLOR = 11,       /* the rows of awb_prefercolorv20_Param */
    AWB_PARAM_PREFER_COLOR_SIM = 12,   /* awb_prefer_trace_t */
    AWB_PARAM_PREFER_COLOR_EXTRA = 13, /* the extra points of awb_prefercolorv20_Param */
    AWB_PARAM_EXTRA_COLOR = 14,        /* awb_extra_color_summary_t[40] */
    AWB_PARAM_DB_ROTATION = 15,        /* int32_t[3]: the tuned angle and two words of the database's record */
    AWB_PARAM_HW_PARAM = 16,           /* any size: awb_hwparam_Param for the current ISO */
};

typedef struct awb_param_req_t {
    uint32_t index; /* awb_param_index */
    void* data;
    uint32_t size; /* bytes */
} awb_param_req_t;
AWB_ASSERT_SIZE(awb_param_req_t, 24);

/* The scene features, as the main NVRAM block holds them. */
typedef struct awb_feature_tuning_t {
    awb_sunset_Param sunset;
    awb_subwinf_Param subwinf;
    awb_subwincwf_Param subwincwf;
    awb_nvram_extracolor_t extracolor;
    awb_excludecolor_Param excludecolor;
    awb_sky_Param sky;
} awb_feature_tuning_t;
AWB_ASSERT_SIZE(awb_feature_tuning_t, 2484);

typedef struct awb_prefer_trace_node_t {
    awb_xy_t xy;
    int32_t weight;
    int32_t share; /* percent of all weights */
    awb_gain_t factor;
} awb_prefer_trace_node_t;

enum { AWB_PREFER_TRACE_NODES = 25 };

/* The nodes from which prefer colour 2.0 last took its factors. It is kept in simulation only. */
typedef struct awb_prefer_trace_t {
    awb_xy_t point;
    awb_prefer_trace_node_t nodes[AWB_PREFER_TRACE_NODES];
} awb_prefer_trace_t;
AWB_ASSERT_SIZE(awb_prefer_trace_t, 708);

/* The windows of one extra-colour condition, for a tool to draw. */
typedef struct awb_extra_color_summary_t {
    int32_t mode; /* awb_extra_color_mode */
    int32_t detection_enable;
    awb_box_t detection_window;
    int32_t window_enable[3];
    awb_box_t windows[3];
    int32_t reserved;
} awb_extra_color_summary_t;
AWB_ASSERT_SIZE(awb_extra_color_summary_t, 88);

/* Which tuning an assist has, and which model it was made for. */
typedef struct awb_assist_version_t {
    uint32_t enable;
    uint32_t header;   /* the first word of its tuning record */
    uint32_t model[4]; /* the bytes of the version in awb_info_Param, highest first; the second is times 100 */
} awb_assist_version_t;
AWB_ASSERT_SIZE(awb_assist_version_t, 24);

#endif
