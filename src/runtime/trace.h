// Sections in the kernel's trace buffer, so that a system trace shows where a frame's time goes. The marker file is
// shared by all sensors: it stays open until each opening has been ended, and while it is closed nothing is written.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"

namespace awb {

/// Opens the marker file unless it is open. It is no error when there is none. When a property asks for them, the two
/// report what they did through `print`, the caller's; null keeps them silent.
void utilTraceInit(awb_print_err_fn print);
/// Ends one opening. The last closes the file, once the records being written are out.
void utilTraceTerminate(awb_print_err_fn print);

void utilTraceBegin(uint32_t enable, const char* name);
void utilTraceEnd(uint32_t enable);

/// These return the bytes written or, while the file is closed, the length of the record.
int64_t utilTraceAsyncBegin(const char* name, int32_t cookie);
int64_t utilTraceAsyncEnd(const char* name, int32_t cookie);

/// Lets a test hold a record in flight: each record calls `hold`, unless it is null, once it has taken the marker and
/// before it writes. While there is none, a record pays one relaxed load.
void hold_records_with(void (*hold)());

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
