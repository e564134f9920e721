#include "runtime/log_buffer.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "runtime/log.h"

namespace awb {
namespace {

constexpr int kCapacity = 2047;
/// The system log cuts longer lines.
constexpr int kChunkLength = 900;

struct awb_log_buffer_t {
    awb_print_fn print = awb_default_print;
    std::array<char, kCapacity + 1> text{};
    int used = 0;
};

struct awb_log_buffer_slot_t {
    std::mutex mutex;
    std::unique_ptr<awb_log_buffer_t> buffer;
};

constinit std::array<awb_log_buffer_slot_t, AWB_MAX_SENSORS> slots;

/// Runs `action` on the sensor's slot under its lock, if it has a buffer. 0 when it ran, else -1.
template <typename Action>
int with_buffer(uint32_t sensor_index, Action action)
{
    if (sensor_index >= slots.size())
        return -1;
    awb_log_buffer_slot_t& slot = slots[sensor_index];
    const std::scoped_lock lock(slot.mutex);
    if (!slot.buffer)
        return -1;
    action(slot);
    return 0;
}

[[gnu::format(printf, 2, 0)]] void append(awb_log_buffer_t& buffer, const char* format, va_list args)
{
    const int length = std::vsnprintf(&buffer.text[buffer.used], buffer.text.size() - buffer.used, format, args);
    buffer.used += std::max(length, 0);
    if (buffer.used > kCapacity) {
        buffer.print(1, "too many log, may lost information %d > %d", buffer.used, kCapacity);
        buffer.used = kCapacity;
    }
    while (buffer.used > kChunkLength) {
        buffer.print(1, "%.*s", kChunkLength, buffer.text.data());
        buffer.used -= kChunkLength;
        std::memmove(buffer.text.data(), &buffer.text[kChunkLength], buffer.used);
    }
    buffer.text[buffer.used] = '\0';
}

void flush(awb_log_buffer_t& buffer)
{
    if (buffer.used > 0)
        buffer.print(1, "%s", buffer.text.data());
    buffer.used = 0;
}

} // namespace

int awb_log_buffer_create(uint32_t sensor_index)
{
    if (sensor_index >= slots.size())
        return -1;
    awb_log_buffer_slot_t& slot = slots[sensor_index];
    const std::scoped_lock lock(slot.mutex);
    if (!slot.buffer)
        slot.buffer.reset(new (std::nothrow) awb_log_buffer_t);
    if (!slot.buffer)
        return -1;
    slot.buffer->print = awb_default_print;
    return 0;
}

int awb_log_buffer_destroy(uint32_t sensor_index)
{
    return with_buffer(sensor_index, [](awb_log_buffer_slot_t& slot) {
        flush(*slot.buffer);
        slot.buffer.reset();
    });
}

int awb_log_buffer_set_funcs(uint32_t sensor_index, awb_print_fn print)
{
    return with_buffer(sensor_index, [=](awb_log_buffer_slot_t& slot) {
        if (print)
            slot.buffer->print = print;
    });
}

void awb_log_buffer_printf(uint32_t sensor_index, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    with_buffer(sensor_index, [&](awb_log_buffer_slot_t& slot) { append(*slot.buffer, format, args); });
    va_end(args);
}

void awb_log_buffer_flush(uint32_t sensor_index)
{
    with_buffer(sensor_index, [](awb_log_buffer_slot_t& slot) { flush(*slot.buffer); });
}

} // namespace awb
