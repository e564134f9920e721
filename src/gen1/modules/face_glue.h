// How the first generation's stages talk to face white balance.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "face/records.h"

namespace awb {

struct awb_inst_t;

/// Sends the statistics window as the frame has it.
void awb1_face_set_config(awb_inst_t& inst);

/// Sends the host's last face-detector record.
void awb1_face_set_fd_info(awb_inst_t& inst);

/// Sends the switches of the tuning, the host and the debug properties, and keeps those that result in `face_enable`.
void awb1_face_set_enable(awb_inst_t& inst);

/// Whether the face module works on AI face areas, as the switches in force have it.
bool awb1_face_get_aifa_enable(uint32_t sensor_index);

/// Passes on the AI face areas that the host has just posted, while their buffers are still valid.
void awb1_face_hand_over_aifa(awb_inst_t& inst);

/// Predicts the light from the faces and gives its gain the light's preference. That is `modules.face.gain`.
void face_awb_apply_prefer_color(awb_inst_t& inst);

/// How much of a light's `probability` goes to the face gain. `reference` is the origin of `point`.
face_p3_result_t awb1_face_calc_p3(const awb_inst_t& inst, int32_t light, awb_xy_t point, awb_xy_t reference,
                                   int32_t probability);

/// Moves the target toward the preferred skin colour. E_LIBAWB_INVALID_PARAM while face preference is off.
awb_result_t predict_face_pref_process(awb_inst_t& inst);

} // namespace awb
