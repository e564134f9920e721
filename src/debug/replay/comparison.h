// Judging a replayed output by the recorded one. Differences are written to the main log.
#pragma once

#include "chroma_eq/frame.h"
#include "debug/replay/context.h"
#include "runtime/control.h"

namespace awb {

/// Two missing buffers are the same, and one missing differs from any.
bool same_bytes(const void* replayed, const void* expected, size_t size);

/// A frame fails by its `awb_info` alone. Any other difference makes it a skip.
ReplayCode compare_frame(const awb_api_test_ctx_t& context, const awb_output_t& replayed, const awb_output_t& expected);

/// Either output may be missing. Those that are there have their full size, and point to buffers that have theirs.
ReplayCode awb_api_test_compare_ctrl(const awb_api_test_ctx_t& context, uint32_t id, ControlInput replayed,
                                     ControlInput expected);

} // namespace awb
