// A text buffer for each sensor that gathers the summary lines of a frame and prints them in a few long pieces.
// Any thread may use it. A sensor without a buffer is ignored.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"

namespace awb {

/// Makes the buffer if it is missing and gives it the default printer. 0, or -1 for a bad index or without memory.
int awb_log_buffer_create(uint32_t sensor_index);

/// Flushes and frees the buffer. 0, or -1 when there is none.
int awb_log_buffer_destroy(uint32_t sensor_index);

/// Replaces the printer, unless `print` is null. 0, or -1 when there is no buffer.
int awb_log_buffer_set_funcs(uint32_t sensor_index, awb_print_fn print);

[[gnu::format(printf, 2, 3)]] void awb_log_buffer_printf(uint32_t sensor_index, const char* format, ...);

/// Prints what is left. Every frame ends with this.
void awb_log_buffer_flush(uint32_t sensor_index);

} // namespace awb
