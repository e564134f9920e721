// Person detection (PD): whether a person is the subject, by the size of the largest one and of the largest face.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Chooses the main person from the last segmentation input, or from the replay.
void face_awb_v2_set_pd_info(face_v2_handle_t& handle);

/// Without a person the confidence decays, however large the faces are.
void face_awb_v2_calc_pd_conf(face_v2_handle_t& handle);

} // namespace awb
