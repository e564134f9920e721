#include "runtime/trace.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/debug_files.h"
#include "runtime/log.h"
#include "runtime/properties.h"

namespace awb {
namespace {

constexpr int kClosed = -1;

std::mutex open_close_mutex;
int openings = 0; ///< not yet ended, under the lock
// A close waits until no record is being written, so that none goes to a closed descriptor, or to the file that the
// process opens next under its number. Both are sequentially consistent: a record either counts before the close
// looks, or finds the marker closed.
std::atomic<int> marker = kClosed;
std::atomic<int> records_being_written = 0;
Relaxed<bool> messages_on;
Relaxed<void (*)()> record_hold;

/// The caller's printer, or null while the messages are off.
awb_print_err_fn messages(awb_print_err_fn print)
{
    return messages_on ? print : nullptr;
}

int open_marker()
{
    for (const char* path : {"/sys/kernel/tracing/trace_marker", "/sys/kernel/debug/tracing/trace_marker"}) {
        if (const int descriptor = open(debug_path(path).c_str(), O_WRONLY | O_CLOEXEC); descriptor != kClosed)
            return descriptor;
    }
    return kClosed;
}

bool marker_is_open()
{
    return marker >= 1;
}

/// One write for each record, so that the records of two threads do not mix.
[[gnu::format(printf, 1, 2)]] int64_t write_record(const char* format, ...)
{
    std::array<char, 256> record;
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(record.data(), record.size(), format, args);
    va_end(args);
    if (length < 0)
        return length;
    ++records_being_written;
    const int descriptor = marker;
    if (void (*const hold)() = record_hold) [[unlikely]]
        hold();
    const int64_t written =
        descriptor >= 1 ? write(descriptor, record.data(), std::min<size_t>(length, record.size() - 1)) : length;
    --records_being_written;
    return written;
}

/// The caller holds the lock.
void close_marker()
{
    const int descriptor = marker.exchange(kClosed);
    while (records_being_written != 0)
        std::this_thread::yield();
    if (descriptor != kClosed)
        close(descriptor);
}

} // namespace

void utilTraceInit(awb_print_err_fn caller_print)
{
    const std::scoped_lock lock(open_close_mutex);
    messages_on = property_int(awb_default_property_get, "vendor.algodbg.atrace.enable") != 0;
    ++openings;
    if (marker == kClosed)
        marker = open_marker();
    const int error = errno;

    const awb_print_err_fn print = messages(caller_print);
    if (!print)
        return;
    if (marker != kClosed) {
        print("utilTraceInit ok");
        return;
    }
    print("Error opening trace file: %s (%d)", std::strerror(error), error);
    print("utilTraceInit fail");
}

void utilTraceTerminate(awb_print_err_fn caller_print)
{
    const std::scoped_lock lock(open_close_mutex);
    const awb_print_err_fn print = messages(caller_print);
    const int descriptor = marker;
    if (print)
        print("[%s] fd is %d", "utilTraceTerminate", descriptor);
    openings = std::max(openings - 1, 0);
    if (openings == 0)
        close_marker();
    if (print)
        print("utilTraceTerminate done");
}

void hold_records_with(void (*hold)())
{
    record_hold = hold;
}

void utilTraceBegin(uint32_t enable, const char* name)
{
    if (enable && marker_is_open())
        write_record("B|%d|%s", getpid(), name);
}

void utilTraceEnd(uint32_t enable)
{
    if (enable && marker_is_open())
        write_record("E");
}

int64_t utilTraceAsyncBegin(const char* name, int32_t cookie)
{
    return write_record("S|%d|%s|%i", getpid(), name, cookie);
}

int64_t utilTraceAsyncEnd(const char* name, int32_t cookie)
{
    return write_record("F|%d|%s|%i", getpid(), name, cookie);
}

} // namespace awb
