// Sections in the kernel's trace buffer, so that a system trace shows where a frame's time goes. The marker file is
// shared by all sensors: it stays open until each opening has been ended, and while it is closed nothing is written.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"

namespace awb {

/// Opens the marker file unless it is open. It is no error when there is none.
void utilTraceInit();
/// Ends one opening. The last closes the file, once the records being written are out.
void utilTraceTerminate();

/// The printer of this module's own messages, which are silent until it is set.
void set_trace_message_printer(awb_print_err_fn print);

void utilTraceBegin(uint32_t enable, const char* name);
void utilTraceEnd(uint32_t enable);

/// These return the bytes written or, while the file is closed, the length of the record.
int64_t utilTraceAsyncBegin(const char* name, int32_t cookie);
int64_t utilTraceAsyncEnd(const char* name, int32_t cookie);

/// A section that lasts as long as this object.
class TraceSection {
public:
    TraceSection(uint32_t enable, const char* name) : enable_(enable) { utilTraceBegin(enable, name); }
    ~TraceSection() { utilTraceEnd(enable_); }
    TraceSection(const TraceSection&) = delete;
    TraceSection& operator=(const TraceSection&) = delete;

private:
    uint32_t enable_;
};

} // namespace awb
