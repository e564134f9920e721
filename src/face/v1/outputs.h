// What version 1 hands back: its result, where the faces are, and the records for tuning tools.
#pragma once

#include "chroma_eq/debug/gen1_face.h"
#include "face/v1/handle.h"

namespace awb {

void face_awb_v1_get_result(const face_v1_handle_t& handle, face_result_t& result);

void face_awb_v1_get_face_win(const face_v1_handle_t& handle, face_win_block_t& block);

/// Fails, and marks nothing, unless a segmentation map of the whole-frame version is in use.
FaceStatus face_awb_v1_get_face_mask(const face_v1_handle_t& handle, const face_mask_req_t& request);

void face_awb_v1_get_dbg_img_info(const face_v1_handle_t& handle, face_v1_dbg_img_t& image);

/// Leaves the reserved words as they are, and outside the race mode also those that only it has.
void face_awb_v1_backup_dbg_info(const face_v1_handle_t& handle, awb1_dbg_face_t& rows);

} // namespace awb
