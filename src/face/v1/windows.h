// The detector's faces as windows on the statistics grid.
#pragma once

#include <cstdint>

#include "face/convert.h"
#include "face/records.h"
#include "face/v1/short_list.h"

namespace awb {

struct face_v1_handle_t;

struct FaceWindow {
    int32_t fd_idx = 0;    ///< the face's place in the detector's result, which may list faces that get no window
    face_win_t raw{};      ///< at least 2 x 2 blocks, and on the grid
    face_win_t scaled{};   ///< by the tuned ratio: the blocks that are measured
    int32_t face_size = 0; ///< area in detector units
};

/// The detector's portrait verdict. All 0 outside the portrait mode.
struct FacePortrait {
    int32_t fd_value = 0; ///< non-zero: the faces are not to be used
    int32_t fd_val_b_ms = 0;
    int32_t fd_val_diff_ms = 0;
};

struct FaceWindows {
    face_fd_info_t fd_info; ///< aligned to the field of view of the statistics
    ShortList<FaceWindow, AWB_MAX_FACES> mgr_faces;
    bool face_detect = false;  ///< there is a window, and it may be used
    bool special_face = false; ///< one of the faces is female
    FacePortrait portrait;
};

/// Takes the frame's faces. While the assist and the preference are both off, the old windows stay.
void face_awb_v1_set_fd_info(face_v1_handle_t& handle, const face_fd_info_t& fd_info);

/// Forgets the windows and all that was measured in them.
void clear_face_windows(face_v1_handle_t& handle);

} // namespace awb
