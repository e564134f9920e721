// The records that the generations exchange with the face module.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/face.h"
#include "chroma_eq/face_debug.h"
#include "chroma_eq/tuning.h"
#include "instance/light_stats.h"
#include "runtime/gain.h"

namespace awb {

struct awb2_lut_pool_t;

/// What the module answers. Version 2 also reports it as its support code.
enum FaceStatus : uint32_t {
    kFaceOk = 0,
    kFaceNoHandle = 1,  ///< or a sensor index out of range
    kFaceBadRecord = 2, ///< missing, of the wrong size, or for an id that is not served
    kFaceAifaRefused = 6,
    kFaceNoMemory = 7,
    kFaceNoStatistics = 8, ///< nothing to predict from
    kFaceAllRejected = 9,
    kFaceNoMask = 11,
    kFaceDisabled = 12,
    kFaceOutOfRange = 14,
};

/// The tuning of version 1, which keeps a copy.
struct face_v1_param_t {
    awb_facecmn_Param common{};
    awb_facepref_Param pref{};
    awb_faceast_Param ast{};
    PerLight<awb_xy_t> light_xy{};            ///< the eight points of awb_calibrate_Param
    PerLight<awb_box_t> light_area_box{};     ///< awb_awbarea_Param
    std::array<awb_gain_t, 2> spatial_gain{}; ///< the first two gains of awb_spatgain_Param
    awb_gain_t stat_cal{};
};

/// The tuning of version 2, which the handle reads where it lies. An owner that lets either go first sends a record
/// without them.
struct face_v2_param_t {
    const awb_faceawb_Param* tuning = nullptr;
    awb2_lut_pool_t* lut_pool = nullptr;
};

struct face_config_t {
    int32_t win_num_x = 0; ///< statistic blocks across and down
    int32_t win_num_y = 0;
    int32_t excl_map_w = 0; ///< version 2: parent blocks across and down
    int32_t excl_map_h = 0;
    int32_t sensor_w = 0;
    int32_t sensor_h = 0;
    awb_face_grid_t stat_tg{};
    awb_rotation_t rotation{};
    int32_t cct_ref = 0;                    ///< version 2: X of the calibration point that the CCT keys count from
    const awb_cct_Param* cct_tbl = nullptr; ///< version 2; must outlive the handle

    int32_t win_count() const { return win_num_x * win_num_y; }
};

/// The switches from the tuning, the host and the debug properties. Version 2 as a whole counts as the assist.
struct face_enable_t {
    int32_t ast_en = 0;
    int32_t ast_force_en = 0;
    int32_t ast_force_dis = 0;
    int32_t aifa_param_en = 0; ///< from the tuning
    int32_t aifa_run_en = 0;   ///< from the host
    int32_t excl_map_en = 0;   ///< version 2
    int32_t aifa_dump_en = 0;
    int32_t pref_en = 0;
    int32_t pref_force_en = 0;
    int32_t pref_force_dis = 0;
    int32_t avoid_face_en = 0;
    int32_t avoid_face_force = 0;
    int32_t avoid_face_force_dis = 0;
};

/// The switches in force. Version 2 writes only the first two.
struct face_enable_state_t {
    bool ast_on = false;
    bool aifa_on = false;
    bool pref_on = false;
    int32_t avoid_face_mode = 0; ///< AWB_AVOID_FACE_ bits
};

/// The frame's block statistics in row order. Version 1 reads them during FACE_CTRL_CALC_STAT.
struct face_stat_info_t {
    std::span<const awb_blk_stat_t> blocks;
};

struct face_prop_info_t {
    int32_t log_en = 0;     ///< version 1: the log level from now on
    int32_t summary_en = 0; ///< version 1: 1 adds the assist's line to the frame summary
    int32_t smooth_speed = 0;
    int32_t speed_mode = 0; ///< 0: one shot
    int32_t lv = 0;
    int32_t algo_lv = 0; ///< the light value plus 40
    int32_t outdoor_prob = 0;
    int32_t ir_ratio = 0;
    int32_t hdr_ratio_valid = 0;
    int32_t hdr_ratio = 0; ///< percent
    int32_t midtone_valid = 0;
    int32_t midtone_gain = 0; ///< 1024 = 1.0
    bool strobe_on = false;   ///< version 1: the strobe counts among the lights
};

struct face_sim_info_t {
    int32_t sim_mode = 0;  ///< version 2: above 0 selects simulation and the debug image
    int32_t sim_value = 0; ///< version 1: the outdoor probability during a simulation
};

/// What version 2 replays in an EXIF-only simulation.
struct face_pd_info_t {
    bool sim_valid = false;
    awb_face_exif_t exif{};
};

/// What version 2 found out about one face.
struct FaceReport {
    int32_t proc_type = 0;
    int32_t proc_status = 0;
    int32_t box_area = 0;
    int32_t blk_count = 0;
    int32_t race_idx = 0;
    int32_t race_conf = 0;
};

/// Each version writes its own fields and leaves the others.
struct face_result_t {
    int32_t is_detect = 0;   ///< version 1: a face is seen, or held after it has gone; version 2: always 1
    uint16_t size_ratio = 0; ///< version 1: 100000 for the whole frame, low 16 bits; version 2: smoothed, 1024
    awb_xy_t face_xy{};
    awb_xy_t neut_xy{};
    awb_gain_t gain{}; ///< the unsmoothed prediction

    // Version 1. Confidences are in percent.
    Rgb neut_rgb{};
    int32_t pred_light = 0;
    int32_t p0_out = 0; ///< the size confidence times p3
    int32_t p2 = 0;     ///< by the neutral's shift
    int32_t p3 = 0;     ///< by stability
    int32_t p4 = 0;     ///< by the share of the face's blocks that were used

    // Version 2. Confidences and ratios have 1024 for 1.0.
    FaceStatus status = kFaceOk;
    uint32_t face_num = 0;
    std::array<FaceReport, AWB_MAX_FACES> faces{};
    uint16_t final_conf = 0;
    uint16_t stat_conf = 0;
    uint16_t stable_conf = 0;
    uint16_t smooth_size_conf = 0;
    uint16_t smooth_backlight_conf = 0;
    uint16_t glevel = 0;
    uint16_t rg_ratio = 0;
    uint16_t bg_ratio = 0;
    int32_t cct = 0;
    awb_xy_t smooth_face_xy{};
    awb_xy_t smooth_neut_xy{};
    awb_gain_t smooth_gain{};
    int32_t smooth_cct = 0;
    uint32_t excl_map_valid = 0;
    std::span<const int32_t> excl_map; ///< skin blocks in each parent block, in row order; the handle's own
    int32_t pd_conf = 0;
};

/// A face window on the statistics grid. All four bounds are included.
using face_win_t = awb_face_rect_t;

struct face_win_block_t {
    uint8_t face_num = 0;
    std::array<face_win_t, AWB_MAX_FACES> windows{};
};

/// Asks how much of a light's probability goes to the face gain.
struct face_p3_query_t {
    int32_t light = 0; ///< a light code, or AWB_LIGHT_NONNEU
    int32_t p3 = 0;    ///< the probability to split
    awb_xy_t light_xy{};
    awb_xy_t offset{}; ///< the origin of `light_xy`
};

struct face_p3_result_t {
    int32_t p3 = 0;      ///< the face's part of the probability
    int32_t share = 100; ///< percent that the light keeps; not written for AWB_LIGHT_NONNEU
};

struct face_pref_pred_in_t {
    awb_gain_t awb_gain{};
    awb_gain_t ref_gain{};   ///< applied after `awb_gain` to reach the face's final colour
    int32_t neutral_num = 0; ///< parent blocks
    PerLight<int32_t> light_prob{};
};

/// One byte per statistic block, `win_num_x` to the row. The blocks with a face label are set to 1.
struct face_mask_req_t {
    std::span<uint8_t> mask;
};

} // namespace awb
