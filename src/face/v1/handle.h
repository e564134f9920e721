// All that face white balance version 1 keeps for one sensor, grouped by who clears it.
//
// A frame goes through it in this order: the detector's faces become windows on the statistics grid (windows.h), a
// segmentation map may mark their skin (aifa_input.h), each face is measured (stats/), the assist predicts the neutral
// point from the face colour (assist/), and the preference moves the final gain toward a preferred skin colour
// (preference/).
#pragma once

#include <cstdint>
#include <span>

#include "face/control_table.h"
#include "face/v1/aifa_input.h"
#include "face/v1/assist/state.h"
#include "face/v1/preference/state.h"
#include "face/v1/settings.h"
#include "face/v1/stats/state.h"
#include "face/v1/windows.h"

namespace awb {

/// What the generation says about the frame.
struct FaceFrameInfo {
    bool temporal = true; ///< video: results are smoothed, and held after the face has gone
    bool strobe_on = false;
    bool summary_en = false;
    int32_t lv = 0;
    int32_t algo_lv = 0;
    int32_t outdoor_prob = 0;
    int32_t ir_ratio = 0;

    /// The strobe counts among the lights only while it is on.
    int32_t first_light() const { return strobe_on ? AWB_LIGHT_STB : AWB_LIGHT_T; }
};

struct face_v1_handle_t : FaceHandleBase {
    int32_t stat_blk_per_pb = 0;
    uint32_t trace_en = 0; ///< for a debugger to set
    int32_t sim_value = 0;
    FaceSettings settings;
    face_config_t config;
    FaceFrameInfo frame;
    std::span<const awb_blk_stat_t> stat_buf;

    int32_t avoid_face_mode = 0;
    FaceWindows windows;
    FaceStatistics stats;
    FaceAifaState aifa;
    FaceAssistState ast;
    FaceList list;
    FacePreferenceState pref;

    /// The detector's record of the face in a window.
    const face_fd_face_t& detected(const FaceWindow& window) const { return windows.fd_info.face[window.fd_idx]; }
};

} // namespace awb
