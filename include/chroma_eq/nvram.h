/* The NVRAM blocks: the tuning as a host pushes it when there is no parameter database. */
#ifndef CHROMA_EQ_NVRAM_H
#define CHROMA_EQ_NVRAM_H

#include "chroma_eq/tuning.h"

/* The NVRAM form is older than the database's and ends some records early. Each type below is the leading part of
 * the record that it is named after, where its fields are described. */

typedef struct awb_nvram_calibrate_t {
    uint8_t reserved[64];
    awb_xy_t xy[AWB_LAMP_NUM];
    awb_gain_t gain[AWB_LAMP_NUM];
    awb_tuned_rotation_t rotation;
    int32_t slope_numerator;
    int32_t slope_denominator;
} awb_nvram_calibrate_t;
AWB_ASSERT_SIZE(awb_nvram_calibrate_t, offsetof(awb_calibrate_Param, rotation_extra));

typedef struct awb_nvram_extracolor_t {
    uint32_t words[480];
} awb_nvram_extracolor_t;
AWB_ASSERT_SIZE(awb_nvram_extracolor_t, 1920);

typedef struct awb_nvram_convergency_t {
    int32_t speed;
    int32_t stable_threshold;
    int32_t min_step;
} awb_nvram_convergency_t;
AWB_ASSERT_SIZE(awb_nvram_convergency_t, offsetof(awb_convergency_Param, relative_enable));

typedef struct awb_nvram_mwb_t {
    awb_xy_t half_range;
} awb_nvram_mwb_t;
AWB_ASSERT_SIZE(awb_nvram_mwb_t, offsetof(awb_mwb_Param, flash_half_range));

typedef struct awb_nvram_misc_t {
    uint32_t vgamma_en;
    uint32_t cct_source;
    int32_t strobe_crop_x;
    int32_t strobe_crop_y;
} awb_nvram_misc_t;
AWB_ASSERT_SIZE(awb_nvram_misc_t, offsetof(awb_misc_Param, cache_enable));

/* The leading parts of the three face records, with a few later fields packed into their spare bytes. */
typedef struct awb_nvram_face_t {
    uint8_t common[96];
    uint8_t preference[1432];
    uint8_t assist[1376];
} awb_nvram_face_t;
AWB_ASSERT_SIZE(awb_nvram_face_t, 2904);

/* The main block. It is refused unless the slope denominator, the D65 gain and all of `spatgain` are non-zero and
 * the rotation unit of `chip` is 256. */
typedef struct awb_nvram_main_t {
    awb_otpgain_Param otpgain;
    awb_tuningunitgain_Param tuningunitgain;
    awb_d65gain_Param d65gain;
    awb_otpvalue_Param otpvalue;
    awb_nvram_calibrate_t calibrate;
    awb_spatgain_Param spatgain;
    awb_awbarea_Param awbarea;
    awb_pwb_Param pwb;
    awb_cct_Param cct;
    awb_nonbayer_Param nonbayer; /* not taken: the sensor information has the flag, and the matrices are identities */
    awb_linearaao_Param linearaao;
    awb_prefergain_Param prefergain;
    awb_spatpredictor_Param spatpredictor;
    awb_temporalpredictor_Param temporalpredictor;
    awb_noisereduce_Param noisereduce;
    awb_sunset_Param sunset;
    awb_subwinf_Param subwinf;
    awb_subwincwf_Param subwincwf;
    awb_nvram_extracolor_t extracolor;
    awb_excludecolor_Param excludecolor;
    awb_sky_Param sky;
    awb_nonneutral_Param nonneutral;
    awb_dayprob_Param dayprob;
    awb_p1_Param p1;
    awb_nvram_convergency_t convergency;
    awb_prefercolor_Param prefercolor;
    awb_refinement_Param refinement;
    awb_statlimit_Param statlimit;
    awb_nvram_face_t face;
    awb_statsmooth_Param statsmooth;
    awb_paneldamping_Param paneldamping;
    awb_chip_Param chip;
    awb_pbweight_Param pbweight;
    awb_oneshot_Param oneshot;
    awb_nvram_mwb_t mwb;
    awb_nvram_misc_t misc;
    awb_info_Param info;
} awb_nvram_main_t;
AWB_ASSERT_SIZE(awb_nvram_main_t, 14416);
AWB_ASSERT_OFFSET(awb_nvram_main_t, spatgain, 436);
AWB_ASSERT_OFFSET(awb_nvram_main_t, noisereduce, 3348);
AWB_ASSERT_OFFSET(awb_nvram_main_t, convergency, 8072);
AWB_ASSERT_OFFSET(awb_nvram_main_t, face, 10968);
AWB_ASSERT_OFFSET(awb_nvram_main_t, chip, 14040);

/* The second block: the leading part of awb_colorsensor_Param, behind a revision. */
typedef struct awb_nvram_color_sensor_t {
    uint32_t revision;
    awb_cs_basic_tuning_t tuning;
} awb_nvram_color_sensor_t;
AWB_ASSERT_SIZE(awb_nvram_color_sensor_t, 22344);

/* The blocks of one push. Each may be null, and is copied before the call returns. */
typedef struct awb_tune_param_t {
    const awb_nvram_main_t* main;
    const awb_nvram_color_sensor_t* color_sensor;
    const awb_hwconfig_Param* hwconfig;
    const awb_aimanvram_Param* map_assist;
    const awb_aisanvram_Param* sun_assist;
} awb_tune_param_t;
AWB_ASSERT_SIZE(awb_tune_param_t, 40);

#endif
