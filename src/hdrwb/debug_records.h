// The results of HDR white balance in each generation's debug block, and back from a recording of them.
#pragma once

#include "chroma_eq/debug_info.h"
#include "hdrwb/handle.h"
#include "lut/debug_block.h"

namespace awb {

/// Writes the module's section of the first generation's debug information.
void backup_for_gen1(const hdrwb_handle_t& handle, awb_dbg_info_t& info);
/// Fills the module's fields of the second generation's debug block.
void backup_for_gen2(const hdrwb_handle_t& handle, awb2_dbg_info_desc_t& fields);

/// Leaves the handle so that backup_for_gen2 gives the recording again.
void restore_from_recording(hdrwb_handle_t& handle, const awb_hdr_exif_t& recording);

} // namespace awb
