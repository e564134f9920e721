/* The requests of awb_algo_ctrl.
 *
 * Each takes the input record named after "In" and the output record named after "Out", with exactly their sizes.
 * Where an input record may be shorter, the missing bytes count as 0, and so does an address that it cuts: part of an
 * address is none. An output record of another size is refused unless its line says otherwise; where it may be
 * shorter, only the bytes that it has are written, so a member that it cuts keeps the rest of its bytes. A record
 * itself is not used after the call; its declaration says how long what it points to must live. A refused request
 * changes nothing. */
#ifndef CHROMA_EQ_CONTROL_IDS_H
#define CHROMA_EQ_CONTROL_IDS_H

typedef enum awb_algo_ctrl_id_t {
    /* --- Life cycle. A host that tunes from the database sends INIT, selects a parameter set, then sends INIT_DONE. */

    /* Like awb_algo_create, for the generation of a platform number. In: uint32_t awb_platform, optional. */
    AWB_ALGO_CTRL_CREATE_INST = 72,
    /* Like awb_algo_destroy. */
    AWB_ALGO_CTRL_DESTROY_INST = 73,
    /* Like awb_algo_main. In: awb_main_input_t. Out: awb_output_t. Either may be longer. */
    AWB_ALGO_CTRL_ALGO_MAIN = 74,
    /* Installs printers and property hooks. In: awb_algo_ext_func_t, or its leading entries. The entries that it leaves
     * out or cuts stay as they are, so a record too short for one entry installs nothing; a size of 0 is refused. */
    AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION = 32,
    /* Opens the database and builds the modules. In: awb_init_param_t, or shorter. */
    AWB_ALGO_CTRL_INIT = 39,
    /* Puts the tuning to use and seeds the gains. In: awb_init_gain_t, optional. Out: awb_init_output_t, or shorter;
     * a shorter one counts as one without addresses, so no gains are written, and the bytes that it has are zeroed. */
    AWB_ALGO_CTRL_INIT_DONE = 48,
    /* Allocates the statistics buffers and reads the debug properties. Frames need it after each init. */
    AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF = 29,
    /* Frees the working buffers, drops pending assist inputs and restarts the estimate. */
    AWB_ALGO_CTRL_FREE_WORKING_BUF = 30,
    /* The life-cycle state. Out: uint32_t awb_algo_state_t. */
    AWB_ALGO_CTRL_GET_AWB_STATE = 15,
    /* The algorithm's version as text. Out: more than AWB_VERSION_TEXT_SIZE bytes. */
    AWB_ALGO_CTRL_GET_VERSION = 16,

    /* --- Tuning. */

    /* Reopens the database; the next selection loads from it. In: awb_db_paths_t, neither null. */
    AWB_ALGO_CTRL_SET_DB_PATH = 44,
    /* Loads the parameter set of these keys. In: awb_param_map_key_t, or shorter. Out: awb_param_load_result_t,
     * optional, or shorter; a longer one gets nothing. */
    AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG = 45,
    /* Loads a parameter set by ID. In: awb_param_id_input_t, or shorter. Out: awb_param_load_result_t, optional, or
     * shorter; a longer one gets nothing. */
    AWB_ALGO_CTRL_SET_PARAM_ID = 57,
    /* Takes NVRAM blocks, unless database tuning is loaded. In: awb_tune_param_t, or shorter. */
    AWB_ALGO_CTRL_SET_TUNE_PARAM = 43,
    /* Takes tuning and configuration anew; first generation only. In: awb_init_input_t. */
    AWB_ALGO_CTRL_SET_PARAM = 6,
    /* Reads tuning back. Out: awb_param_req_t, filled in by the host, or longer, or without its trailing padding. */
    AWB_ALGO_CTRL_GET_PARAM = 49,
    /* What to program before the first frame. Out: awb_default_setting_t. */
    AWB_ALGO_CTRL_GET_DEFAULT_SETTING = 56,

    /* --- The sensor and the pipeline. The first three take effect when tuning is next put to use. */

    /* In: awb_sensor_info_t. */
    AWB_ALGO_CTRL_SET_SENSOR_INFO = 40,
    /* In: awb_pipeline_info_t. */
    AWB_ALGO_CTRL_SET_PIPELINE_INFO = 41,
    /* The module's calibration. In: awb_otp_gain_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_OTP_GAIN = 42,
    /* A monochrome sensor gets unity gains. In: uint32_t, 1 for monochrome. */
    AWB_ALGO_CTRL_SET_MONO = 91,
    /* An RGBW sensor's white ratio. In: int32_t, 1000 = 1.0, which is overwritten with the ratio in 1/1024. */
    AWB_ALGO_CTRL_SET_RGBW_INFO = 62,
    /* The raw pregains. Out: awb_post_gain_t. */
    AWB_ALGO_CTRL_GET_POST_GAIN = 47,

    /* --- Statistics. */

    /* Describes the ISP's statistics. In: awb_stat_conf_input_t. */
    AWB_ALGO_CTRL_SET_STAT_CONF = 2,
    /* The description in force. Out: awb_stat_config_t. */
    AWB_ALGO_CTRL_GET_STAT_CONF = 50,
    /* Overrides the parent-block grid until tuning is next put to use. In: awb_pb_config_t, or its leading members. */
    AWB_ALGO_CTRL_SET_PB_CONFIG = 46,
    /* The window and parent-block grids in force. Out: awb_stat_blk_conf_t. */
    AWB_ALGO_CTRL_GET_STAT_BLK_CONF = 51,
    /* Posts a frame's statistics; may be called while another thread runs a frame. In: awb_stat_info_t, or longer.
     * With a line_size too short for the ISP's lines it still answers 0, but drops the statistics and logs a line. */
    AWB_ALGO_CTRL_SET_STAT_INFO = 33,
    /* Hands over block statistics and frame sums. In: awb_hls_buf_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_HLS_BUF = 54,
    /* Sets the virtual gamma from the tone mapping. In: awb_ltm_info_t, or longer. */
    AWB_ALGO_CTRL_SET_LTM_INFO = 55,
    /* The converted blocks of the last frame. Out: awb_cb_stat_req_t, filled in by the host. */
    AWB_ALGO_CTRL_GET_CB_STAT = 52,
    /* The parent blocks of the last frame. Out: awb_pb_stat_req_t, filled in by the host. */
    AWB_ALGO_CTRL_GET_PB_STAT = 10,
    /* Converts the statistics posted last. In: awb_stat_info_t. Out: AWB_WORKING_BUF_SIZE bytes of blocks. */
    AWB_ALGO_CTRL_TEST_HLS_CONVERT = 31,
    /* Deprecated: does nothing. In: 16 bytes, of which the first 8 are the address of an awb_main_input_t, or null;
     * while the sensor is being recorded, the recorder follows it and records that frame and the statistics that it
     * points to. Out: 24 bytes. */
    AWB_ALGO_CTRL_GET_AWB_STAT = 23,

    /* --- How frames are processed. */

    /* In: uint32_t awb_mode. */
    AWB_ALGO_CTRL_SET_MODE = 1,
    /* In: uint32_t, 1 to run a whole estimate in every frame. */
    AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE = 5,
    /* Overrides the convergence speed. In: awb_speed_ctrl_t, or longer. */
    AWB_ALGO_CTRL_SET_SPEED_CTRL = 34,
    /* The ISO, brightness ratios or HDR exposure. In: awb_external_info_t. */
    AWB_ALGO_CTRL_SET_EXTERNAL_INFO = 94,
    /* A value for the look-up tables; second generation only. In: awb_custom_prop_info_t. */
    AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO = 88,
    /* Runs a frame for one of several white balances. In: awb_custom_multi_wb_config_t. */
    AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG = 78,
    /* Writes the host's own gain into a frame's output, in the automatic modes. In: awb_gain_t. Out: awb_output_t. */
    AWB_ALGO_CTRL_UPDATE_CUST_GAIN = 28,

    /* --- The last frame's results. */

    /* The colour temperature in kelvin. Out: uint32_t. */
    AWB_ALGO_CTRL_GET_CCT = 7,
    /* The scene's light value. Out: int32_t. */
    AWB_ALGO_CTRL_GET_SCENE_LV = 8,
    /* Gains for scene detection. Out: awb_asd_info_t. */
    AWB_ALGO_CTRL_GET_ASD_INFO = 9,
    /* The tuned scenes that were seen. Out: awb_scene_detect_info_t, or shorter, or longer. */
    AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO = 96,
    /* The light probabilities; zeros on the second generation. Out: awb_light_prob_t. */
    AWB_ALGO_CTRL_GET_LIGHT_PROB = 12,
    /* Averages and gains per light. Out: awb_cust_info_t. */
    AWB_ALGO_CTRL_GET_AWB_INFO = 25,
    /* The output and target gains. Out: awb_out_info_t. */
    AWB_ALGO_CTRL_GET_AWB_OUT_INFO = 26,
    /* The average of all neutral blocks. Out: awb_frm_info_t. */
    AWB_ALGO_CTRL_GET_AWB_FRM_INFO = 27,

    /* --- Conversions under the tuning in force. */

    /* Undoes a light's calibration compensation. Out: awb_inv_comp_gain_t, filled in by the host. */
    AWB_ALGO_CTRL_INV_COMP_GAIN = 24,
    /* The colour temperature and indices of a gain. In: awb_gain_t. Out: awb_info_t, partly written. */
    AWB_ALGO_CTRL_CAL_AWB_INFO = 65,
    /* The gain of a colour temperature. In: awb_info_convert_t. Out: awb_gain_t. */
    AWB_ALGO_CTRL_DO_INFO_CONVERT = 71,

    /* --- Manual and flash white balance. */

    /* Sets the colour temperature of AWB_MODE_MWB. In: uint32_t kelvin. Out: awb_mwb_result_t, or its area alone. */
    AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA = 11,
    /* Sets the colour temperature of AWB_MODE_MWB2. In: uint32_t kelvin. */
    AWB_ALGO_CTRL_SET_MWB2_CCT = 93,
    /* Sets the flash of AWB_MODE_MWB. In: awb_flash_mwb_info_t. Out: awb_box_t, the area around its colour. */
    AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA = 79,
    /* The flash weight table in force. Out: awb_flash_weight_req_t, filled in by the host. */
    AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL = 90,
    /* Mixes the gain of a flash picture. In: awb_fwb_cal_input_t. Out: awb_gain_t. */
    AWB_ALGO_CTRL_CAL_FWB_GAIN = 17,

    /* --- Scene assists. */

    /* Switches the sun and sky assist. In: uint32_t, non-zero for on. */
    AWB_ALGO_CTRL_SET_SA_ENABLE = 18,
    /* A sun and sky map. In: awb_sa_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_SA_INFO = 19,
    /* Switches the map assist. In: uint32_t, non-zero for on. */
    AWB_ALGO_CTRL_SET_MA_ENABLE = 20,
    /* A colour map. In: awb_ma_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_MA_INFO = 21,
    /* What the map assist expects of its maps. Out: awb_ma_config_t. */
    AWB_ALGO_CTRL_GET_MA_CONFIG = 22,
    /* Switches the colour-sensor assist. In: uint32_t, non-zero for on. */
    AWB_ALGO_CTRL_SET_CS_ENABLE = 37,
    /* A colour-sensor reading. In: awb_cs_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_CS_INFO = 38,

    /* --- Faces. */

    /* The face detector's results. In: awb_fd_area_t, or shorter. */
    AWB_ALGO_CTRL_SET_FD_AREA = 4,
    /* Switches the use of face segmentation. In: uint32_t, non-zero for on. */
    AWB_ALGO_CTRL_SET_AIFA_ENABLE = 68,
    /* A face segmentation. In: awb_aifa_info_t, or shorter. */
    AWB_ALGO_CTRL_SET_AIFA_INFO = 64,
    /* Estimates from the faces alone; second generation only. In: 4 bytes, not read. Out: face_cust_result_t. Records
     * of other sizes are not refused: the request answers 0 and writes nothing. */
    AWB_ALGO_CTRL_RUN_FACE_WB = 89,
    /* A value for face simulation. In: uint32_t; any other size is ignored. */
    AWB_ALGO_CTRL_SET_FACE_SIM_INFO = 63,

    /* --- HDR white balance. The first two write their answer and yet fail while the tuning has HDR white balance off.
     */

    /* Out: uint32_t, 0 none, 1 virtual gamma, 2 a white balance per exposure. */
    AWB_ALGO_CTRL_GET_HDR_WB_METHOD = 53,
    /* Whether the short exposure of a single-frame HDR is balanced. Out: uint32_t. */
    AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG = 77,
    /* Whether HDR white balance ran in the last frame. Out: uint32_t. */
    AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE = 75,
    /* Announces a new HDR mode. In: uint32_t. */
    AWB_ALGO_CTRL_SET_HDR_MODE = 3,
    /* The last frame's HDR mode. Out: uint32_t. */
    AWB_ALGO_CTRL_GET_HDR_MODE = 59,
    /* The last frame's HDR ratio. Out: uint32_t, percent. */
    AWB_ALGO_CTRL_GET_HDR_RATIO = 61,
    /* Out: awb_hdrextendywin_Param. */
    AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN = 60,
    /* The short exposure's blocks. Out: an awb_pb_stat_t for each statistics block that the parent blocks cover, not
     * one for each parent block. The size is at least theirs, or 8; either way the buffer must hold them all. */
    AWB_ALGO_CTRL_GET_HDR_CB_STAT = 58,
    /* Rescales a frame's HDR white balance. In: awb_ai_remap_input_t. Out: awb_hw_info_t. */
    AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT = 76,

    /* --- Multi-camera sync. These always answer 0. */

    /* Creates the camera's sync state. It comes before init, whose window and gains it takes. */
    AWB_ALGO_CTRL_SYNC_CREATE = 80,
    /* Initialises it and opens the sync database. In: awb_sync_init_in_t. Unlike the rule above, a size of 0 stands for
     * the whole record: all 16 bytes are read and its address is followed. A record of 1 to 15 bytes does nothing. */
    AWB_ALGO_CTRL_SYNC_INIT = 81,
    /* Synchronises the camera's last frame with the master's. In: awb_sync_main_in_t. */
    AWB_ALGO_CTRL_SYNC_MAIN = 82,
    /* Releases it. */
    AWB_ALGO_CTRL_SYNC_DESTROY = 83,
    /* Loads the sync parameters of a set of keys. In: awb_sync_param_key_t, or shorter. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG = 84,
    /* Reopens the sync database. In: awb_db_paths_t; a null path means the default one. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH = 85,
    /* Overrides the colour matrices of the last frame. In: awb_sync_ccm_t. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_CCM = 86,
    /* How the last sync matched the cameras' fields of view. Out: awb_sync_fov_map_t; another size gets nothing. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV = 87,
    /* Adds the sync's part to the host's copy of the debug information. Out: awb_dbg_info_req_t; another size gets
     * nothing. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO = 95,
    /* Sets up background sync. In: awb_sync_bg_info_t, or shorter. */
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO = 97,

    /* --- Debugging. */

    /* The debug blocks of the last estimate. Out: awb_dbg_info_req_t, filled in by the host. */
    AWB_ALGO_CTRL_GET_DBG_INFO = 13,
    /* Values for an on-screen display. Out: awb_rtdbg_info_t. */
    AWB_ALGO_CTRL_GET_RTDBG_INFO = 14,
    /* Marks the calls as a replay, which is not recorded. In: uint32_t, non-zero for a replay. */
    AWB_ALGO_CTRL_SET_TEST_MODE = 66,
    /* Starts or stops recording as "vendor.debug.awb.dumpif" says now. */
    AWB_ALGO_CTRL_SET_DUMP_START_POINT = 67,

    /* --- Numbers that nothing serves. */

    AWB_ALGO_CTRL_UNKNOWN = 0,
    AWB_ALGO_CTRL_SET_INCLUSIVE_ROI = 35,
    AWB_ALGO_CTRL_SET_EXCLUSIVE_ROI = 36,
    AWB_ALGO_CTRL_RES03 = 69,
    AWB_ALGO_CTRL_RES04 = 70,
    AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_STAT = 92,
    AWB_ALGO_CTRL_MAX_NUM = 98,
} awb_algo_ctrl_id_t;

#endif
