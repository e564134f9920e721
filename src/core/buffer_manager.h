// Hands block statistics from the thread that posts them to the thread that runs frames.
//
// The writer takes a free buffer, fills it and publishes it; the reader takes the latest, converts it and releases it.
// Each function takes AWB_MUTEX_MAIN itself, so its caller must not hold it. A buffer is its taker's alone until it
// is handed back.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// Empties the manager and numbers its buffers.
void bufmgr_init(BufferManager& manager);

/// Allocates the buffers that are missing, large enough for the tuning in force. False when one could not be had.
[[nodiscard]] bool bufmgr_allocate_working_buf(awb_inst_t& inst);

/// No buffer may be taken meanwhile.
void bufmgr_free_working_buf(awb_inst_t& inst);

/// A buffer to fill, grown if it was too small for these statistics. Null when there is none.
bufmgr_buf_t* bufmgr_get_free_buf(awb_inst_t& inst, bool multi_exposure);

/// Makes the filled buffer the one that the reader gets next.
void bufmgr_publish_buf(awb_inst_t& inst, bufmgr_buf_t& buffer, uint32_t tag);

/// The newest statistics, or null when they have been read already.
bufmgr_buf_t* bufmgr_get_latest_buf(awb_inst_t& inst);

/// Hands a buffer back once it has been read, which frees it for the next post.
void bufmgr_release_buf(awb_inst_t& inst, bufmgr_buf_t& buffer);

} // namespace awb
