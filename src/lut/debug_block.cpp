/*
 * Lays the debug fields out in one block at compile time and moves bytes in and out of them. The
 * descriptors take their places from the same table as direct writes do. Appending goes by a
 * descriptor's length, while a direct write leaves that length alone.
 */
#include "lut/debug_block.h"

#include <algorithm>

namespace awb {
namespace {

/// Fields of one size, up to and including `last`.
struct FieldRun {
    uint32_t last;
    uint32_t capacity;
};

// A run begins after the `last` of the one before, so the entries must ascend: {7, 48} covers
// fields 6 and 7.
constexpr FieldRun kFieldRuns[] = {
    {2, 4},    {3, 28},   {4, 40},   {5, 16},   {7, 48},    {8, 72},    {9, 4},     {10, 124}, {11, 400},  {12, 800},
    {13, 200}, {17, 400}, {25, 36},  {28, 288}, {30, 576},  {32, 36},   {36, 72},   {38, 36},  {40, 288},  {42, 36},
    {44, 72},  {49, 36},  {50, 144}, {51, 288}, {52, 1152}, {53, 288},  {55, 576},  {59, 36},  {61, 72},   {76, 20},
    {81, 48},  {86, 142}, {87, 212}, {95, 40},  {96, 264},  {101, 52},  {107, 40},  {108, 8},  {109, 144}, {110, 48},
    {111, 56}, {127, 24}, {128, 16}, {129, 48}, {130, 8},   {131, 512}, {132, 144}, {133, 36}, {134, 32},  {137, 384},
};

struct FieldPlace {
    uint32_t offset;
    uint32_t capacity;
};

/// The fields lie back to back, and each run starts on a multiple of four.
constexpr auto kFieldPlaces = [] {
    std::array<FieldPlace, kDbgFieldCount> places{};
    uint32_t field = 0;
    uint32_t offset = 0;
    for (const FieldRun& run : kFieldRuns) {
        // Only the start of a run is rounded up: fields 82 to 86 take 5 * 142 = 710 bytes, so
        // field 87 begins two bytes after them.
        offset = (offset + 3) / 4 * 4;
        for (; field <= run.last; ++field, offset += run.capacity)
            places[field] = {offset, run.capacity};
    }
    return places;
}();

static_assert(kFieldPlaces[kDbgHdrSummary].offset == 11664);
// Also fails when the runs stop short of the last field, whose place then stays zero.
static_assert(kFieldPlaces.back().offset + kFieldPlaces.back().capacity == sizeof(awb2_dbg_info_t));

} // namespace

void awb2_dbg_info_t::write_bytes(DbgField field, std::span<const std::byte> bytes)
{
    const FieldPlace place = kFieldPlaces[field];
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), place.capacity), data.begin() + place.offset);
}

void awb2_dbg_info_desc_t::append_bytes(DbgField field, std::span<const std::byte> bytes)
{
    dbg_info_entry_t& entry = entries[field];
    // An item that does not fit is dropped whole and the earlier ones stay, whereas `write_bytes`
    // cuts its input short.
    if (entry.length + bytes.size() > entry.capacity)
        return;
    std::copy(bytes.begin(), bytes.end(), static_cast<std::byte*>(entry.data) + entry.length);
    entry.length += static_cast<int32_t>(bytes.size());
}

void awb2_dbg_info_desc_t::clear(DbgField first, size_t count)
{
    dbg_info_clear_lengths(std::span(entries).subspan(first, count));
}

void awb2_dbg_info_desc_t::mark_full(DbgField first, size_t count)
{
    for (dbg_info_entry_t& entry : std::span(entries).subspan(first, count))
        entry.length = static_cast<int32_t>(entry.capacity);
}

std::span<const std::byte> awb2_dbg_info_desc_t::content(DbgField field) const
{
    return {static_cast<const std::byte*>(entries[field].data), static_cast<size_t>(entries[field].length)};
}

void awb2_dbg_info_desc_init(awb2_dbg_info_t& block, awb2_dbg_info_desc_t& table)
{
    // Sets only the descriptors; the bytes of the block keep what they held.
    for (size_t field = 0; field < kDbgFieldCount; ++field)
        table.entries[field] = {&block.data[kFieldPlaces[field].offset], kFieldPlaces[field].capacity};
}

} // namespace awb
