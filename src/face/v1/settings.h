// The tuning of version 1 as it is used: brought into range, with the tables and references that follow from it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "face/control_table.h"
#include "face/records.h"
#include "face/v1/short_list.h"

namespace awb {

/// How fast a value follows its target, and how fast a held result fades.
struct FaceSmoothing {
    int32_t speed = 10;   ///< percent of the remaining distance per frame
    int32_t step = 2;     ///< the smallest move
    int32_t conf_dec = 1; ///< percent per frame

    int32_t approach(int32_t current, int32_t target) const;

    /// Unlike a confidence, a gain still moves at a speed of 0.
    awb_gain_t approach(const awb_gain_t& current, const awb_gain_t& target) const;

    /// A held confidence one frame later.
    int32_t faded(int32_t confidence, int32_t portrait_mode) const;
};

/// A reference of the race mode with its points looked up.
struct face_ref_t {
    int32_t entry_idx;
    int32_t tol;
    int32_t blend_mode;
    awb_bounds_t blend_range;
    awb_xy_t face_xy;
    std::array<awb_xy_t, AWB_FACE_RACE_NUM> race_xy;
    int32_t node_num;
    std::array<int32_t, AWB_FACE_REF_NODES> lv_node;
    std::array<awb_xy_t, AWB_FACE_REF_NODES> neutral_a;
    std::array<awb_xy_t, AWB_FACE_REF_NODES> neutral_b;
};

using FaceWeightTable = std::array<uint8_t, 256>;

struct FaceSettings : face_v1_param_t {
    int32_t face_limit = AWB_MAX_FACES;
    int32_t win_ratio = 100;
    bool size_reduce_en = false;
    int32_t pose_pen_mode = 0;
    int32_t pose_pen_gain = 32;
    FaceWeightTable conf_wt_lut{}; ///< by the segmentation's confidence byte

    FaceSmoothing ast_smoothing;
    FaceSmoothing pref_smoothing;
    std::array<int32_t, AWB_FACE_LEVEL_NODES> ast_interp_node{}; ///< 12-bit levels, or light values x 16
    int32_t ast_tol_amp = 0;                                     ///< 128 = 1.0
    int32_t ast_calcp3_y_wei = 0;                                ///< 128 = 1.0
    int32_t ast_stable_thr = 5; ///< stable frames that are counted beyond those that give full confidence
    ShortList<face_ref_t, AWB_FACE_REF_ENTRIES> refs;

    bool race_mode() const { return ast.ast_multi_face == 1; }

    /// Whether each face gets a prediction of its own.
    bool per_face_mode() const { return race_mode() && ast.fd_map_en == 1; }

    /// The 12-bit levels between which a channel is usable.
    awb_bounds_t level_bounds() const { return {common.luma_lo * 16, common.luma_hi * 16}; }

    /// A larger change of light value is a new scene, in which the result of a face that has gone is not held.
    int32_t gone_lv_limit() const { return std::max(common.ast_gone_lv_thr, 0); }

    /// The count of stable frames that gives full confidence.
    int32_t stable_conf_hi_thr() const { return ast.ast_p3_curve.x1; }
};

FaceSettings face_settings_from(const face_v1_param_t& param, const FaceHandleBase& owner);

} // namespace awb
