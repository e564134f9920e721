/* The records that choose a generation, initialise an instance and load its tuning. */
#ifndef CHROMA_EQ_LIFE_CYCLE_H
#define CHROMA_EQ_LIFE_CYCLE_H

#include "chroma_eq/frame.h"
#include "chroma_eq/nvram.h"
#include "chroma_eq/statistics.h"
#include "chroma_eq/tuning.h"
#include "chroma_eq/types.h"

typedef enum awb_algo_state_t {
    AWB_ALGO_STATE_NONE = 0,
    AWB_ALGO_STATE_CREATED = 1,
    AWB_ALGO_STATE_INIT_DONE = 2,
    AWB_ALGO_STATE_PROCESSING = 3, /* in the middle of an estimate */
    AWB_ALGO_STATE_PROCESSED = 4,  /* the last frame completed one */
} awb_algo_state_t;

/* The platform numbers, which choose the generation. */
enum awb_platform {
    AWB_PLATFORM_GEN1_650 = 650,
    AWB_PLATFORM_GEN1 = 700, /* the default */
    AWB_PLATFORM_GEN1_750 = 750,
    AWB_PLATFORM_GEN2 = 751,
};

/* The host's printers and property hooks. A null entry takes the default. They are called until the instance is
 * destroyed, from whichever thread calls the library. */
typedef struct awb_algo_ext_func_t {
    awb_print_fn print;
    awb_print_err_fn print_err;
    awb_property_get_fn property_get;
    awb_property_set_fn property_set;
    awb_print_fn print2; /* takes the place of print while "vendor.debug.awb.log.type" is 1 */
} awb_algo_ext_func_t;
AWB_ASSERT_SIZE(awb_algo_ext_func_t, 40);

/* The two database files. The texts are read during the call only. */
typedef struct awb_db_paths_t {
    const char* key_map;
    const char* parameters;
} awb_db_paths_t;
AWB_ASSERT_SIZE(awb_db_paths_t, 16);

typedef struct awb_select_input_t {
    awb_db_paths_t db_paths; /* a null path means the default one */
    uint8_t reserved0[8];
    int32_t sensor_key;
    uint8_t reserved1[52];
} awb_select_input_t;
AWB_ASSERT_SIZE(awb_select_input_t, 80);

/* The NVRAM blocks count only while no database tuning is loaded. */
typedef struct awb_init_input_t {
    awb_nvram_main_t nvram;
    awb_nvram_color_sensor_t color_sensor_nvram;
    uint8_t reserved0[112];
    awb_aimanvram_Param map_assist_nvram;
    awb_aisanvram_Param sun_assist_nvram;
    awb_stat_config_t stat_config;
    uint32_t awb_mode;
    uint32_t non_bayer; /* non-zero: the sensor has no Bayer pattern */
    uint8_t reserved1[44];
    uint32_t calib_light_num; /* lights that the module was calibrated under, 1 to 3 */
    uint8_t reserved2[48];
    uint32_t rc_cnv; /* see awb_sensor_info_t */
    int32_t sensor_width;
    int32_t sensor_height;
    awb_gain_t sim_target_gain; /* taken in simulation only */
    uint32_t awb_ParamID;       /* reported while no database tuning is loaded */
    awb_print_func_t printers;  /* a null member keeps the default */
    uint32_t algo_rate;         /* estimates per second; 0 for one in every frame */
    int32_t log_level;          /* below 1 keeps the instance's */
    uint32_t isp_platform;      /* 1 to 8; 0 keeps the default, 5 */
    uint32_t reserved3;
} awb_init_input_t;
AWB_ASSERT_SIZE(awb_init_input_t, 49720);
AWB_ASSERT_OFFSET(awb_init_input_t, color_sensor_nvram, 14416);
AWB_ASSERT_OFFSET(awb_init_input_t, map_assist_nvram, 36872);
AWB_ASSERT_OFFSET(awb_init_input_t, sun_assist_nvram, 41208);
AWB_ASSERT_OFFSET(awb_init_input_t, stat_config, 49216);
AWB_ASSERT_OFFSET(awb_init_input_t, calib_light_num, 49608);
AWB_ASSERT_OFFSET(awb_init_input_t, rc_cnv, 49660);
AWB_ASSERT_OFFSET(awb_init_input_t, printers, 49688);
AWB_ASSERT_OFFSET(awb_init_input_t, isp_platform, 49712);

/* Where initialisation puts the gains to start with. The host owns all four; a null one is skipped, and so are all
 * four of a record that AWB_ALGO_CTRL_INIT_DONE is given shorter than its 32 bytes. */
typedef struct awb_init_output_t {
    awb_output_t* output;
    awb_gain_t* raw_pregain_h; /* at the high, middle and low colour temperature */
    awb_gain_t* raw_pregain_m;
    awb_gain_t* raw_pregain_l;
} awb_init_output_t;
AWB_ASSERT_SIZE(awb_init_output_t, 32);

/* The first step of an initialisation from the database. */
typedef struct awb_init_param_t {
    uint32_t awb_mode;
    int32_t log_level; /* below 1 keeps the instance's */
    awb_gain_t sim_target_gain;
    uint32_t isp_platform;   /* 0 keeps the instance's */
    awb_db_paths_t db_paths; /* a null path means the default one */
    uint32_t version_tag;    /* shown in the debug information */
} awb_init_param_t;
AWB_ASSERT_SIZE(awb_init_param_t, 48);
AWB_ASSERT_OFFSET(awb_init_param_t, db_paths, 24);

/* Gains to start from, such as those of the camera that was in use before. */
typedef struct awb_init_gain_t {
    uint32_t init_gain_mode; /* 1: take the gains, unless one of their channels is 0 */
    awb_gain_t init_awb_gain;
    awb_gain_t init_full_gain;
    awb_gain_t init_no_pref_gain;
} awb_init_gain_t;
AWB_ASSERT_SIZE(awb_init_gain_t, 40);

/* Selects a parameter set by its key values. */
typedef struct awb_param_map_key_t {
    int8_t refresh; /* non-zero: put the set to use at once, not at the next AWB_ALGO_CTRL_INIT_DONE */
    int32_t project;
    int32_t sensor;
    int32_t sensor_mode;
    int32_t app;
    int32_t custom;
    int32_t action;
    uint32_t reload; /* non-zero: ignore the keys and load the current set again */
    int32_t camera_module;
    int32_t sensor_feature;
    int32_t custom_feature;
    int32_t feature;
    int32_t custom_feature2;
    int32_t flash;
    int32_t standard;
} awb_param_map_key_t;
AWB_ASSERT_SIZE(awb_param_map_key_t, 60);
AWB_ASSERT_OFFSET(awb_param_map_key_t, reload, 28);

/* Selects a parameter set by its IDs. */
typedef struct awb_param_id_input_t {
    int8_t refresh;
    int32_t awb_ParamID; /* 1 or more */
    int32_t awb_groupnormal2_ParamID;
} awb_param_id_input_t;
AWB_ASSERT_SIZE(awb_param_id_input_t, 12);

typedef struct awb_param_load_result_t {
    uint32_t changed; /* 1: a parameter set was applied */
    int32_t previous_id;
    int32_t current_id;
} awb_param_load_result_t;
AWB_ASSERT_SIZE(awb_param_load_result_t, 12);

#endif
