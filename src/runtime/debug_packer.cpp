#include "runtime/debug_packer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "runtime/groundkit/ring_copy.h"

namespace awb {
namespace {

/// The header of a record. The short form and a link of a chain end before `long_length`.
struct dbg_info_record_t {
    int16_t tag;
    int16_t length;
    uint32_t long_length;
};

constexpr size_t kShortHeader = offsetof(dbg_info_record_t, long_length);
constexpr size_t kLongHeader = sizeof(dbg_info_record_t);
constexpr int16_t kLongForm = -1;

/// Records are not aligned, so headers are copied in and out.
dbg_info_record_t read_header(std::span<const std::byte> stream, size_t position, size_t header_size)
{
    dbg_info_record_t header{};
    std::memcpy(&header, &stream[position], header_size);
    return header;
}

void write_header(std::span<std::byte> stream, size_t position, const dbg_info_record_t& header, size_t header_size)
{
    std::memcpy(&stream[position], &header, header_size);
}

void place_entry(dbg_info_entry_t& entry, size_t offset)
{
    entry.data = nullptr;
    entry.capacity = static_cast<uint32_t>(offset);
}

void fill_entry(dbg_info_entry_t& entry, std::span<const std::byte> in, size_t offset, size_t length, uint32_t flags)
{
    if (flags & kDbgLayoutOnly) {
        place_entry(entry, offset);
        entry.length = static_cast<int32_t>(length);
    } else if (entry.data && entry.capacity != 0) {
        const size_t taken = std::min<size_t>(entry.capacity, length);
        std::memcpy(entry.data, &in[offset], taken);
        entry.length = static_cast<int32_t>(taken);
    }
}

bool is_terminator(std::span<const std::byte> in, size_t position)
{
    if (position + kLongHeader > in.size())
        return false;
    const dbg_info_record_t header = read_header(in, position, kLongHeader);
    return header.tag == 0 && header.length == 0 && header.long_length == 0;
}

/// The position of the record `id` or of the chain's end; nothing when the chain is broken.
std::optional<size_t> find_in_chain(std::span<const std::byte> chain, int32_t id)
{
    if (id < 1 || id > -INT16_MIN)
        return std::nullopt;
    for (size_t position = 0; position + kShortHeader <= chain.size();) {
        const dbg_info_record_t link = read_header(chain, position, kShortHeader);
        if ((link.tag == -id && link.length > 0) || (link.tag == 0 && link.length == 0))
            return position;
        if (link.tag >= 0 || link.length < 1)
            break;
        position += kShortHeader + link.length;
    }
    return std::nullopt;
}

NestedRecord nested_record(size_t position, uint32_t body_size)
{
    const auto size = static_cast<uint32_t>(kShortHeader + body_size);
    return {size, static_cast<uint32_t>(position + size)};
}

} // namespace

uint32_t dbg_info_pack(DbgEntries entries, std::span<std::byte> out, uint32_t flags)
{
    if (entries.empty())
        return 0;
    size_t position = 0;
    for (size_t index = 0; index < entries.size(); ++index) {
        dbg_info_entry_t& entry = entries[index];
        if (entry.length <= 0)
            continue;
        if (position + kLongHeader + entry.length > out.size())
            break;

        const bool is_long = entry.length > INT16_MAX;
        const dbg_info_record_t header{static_cast<int16_t>(flags & kDbgNegativeTags ? -index : index),
                                       is_long ? kLongForm : static_cast<int16_t>(entry.length),
                                       static_cast<uint32_t>(entry.length)};
        const size_t header_size = is_long ? kLongHeader : kShortHeader;
        write_header(out, position, header, header_size);
        position += header_size;

        if (flags & kDbgLayoutOnly)
            place_entry(entry, position);
        else if (entry.data)
            share_ring_copy(entry.data, &out[position], entry.length, static_cast<int32_t>(entry.ring_offset));
        position += entry.length;
    }
    if ((flags & kDbgTerminator) && position + kLongHeader <= out.size()) {
        write_header(out, position, {}, kLongHeader);
        position += kLongHeader;
    }
    return static_cast<uint32_t>(position);
}

uint32_t dbg_info_unpack(DbgEntries entries, std::span<const std::byte> in, uint32_t flags)
{
    if (entries.empty() || in.empty())
        return 0;
    dbg_info_clear_lengths(entries);
    size_t position = 0;
    while (position + kLongHeader <= in.size()) {
        const dbg_info_record_t header = read_header(in, position, kLongHeader);
        const bool is_long = header.length < 0;
        const size_t length = is_long ? header.long_length : header.length;
        const size_t offset = position + (is_long ? kLongHeader : kShortHeader);
        if (length < 1 || length > in.size() - offset)
            break;

        const int32_t index = flags & kDbgNegativeTags ? -header.tag : header.tag;
        if (index >= 0 && index < std::ssize(entries))
            fill_entry(entries[index], in, offset, length, flags);
        position = offset + length;
    }
    if ((flags & kDbgTerminator) && is_terminator(in, position))
        position += kLongHeader;
    return static_cast<uint32_t>(position);
}

void dbg_info_clear_lengths(DbgEntries entries)
{
    for (dbg_info_entry_t& entry : entries)
        entry.length = 0;
}

NestedRecord dbg_info_pack_nested(DbgEntries entries, std::span<std::byte> chain, uint32_t flags, int32_t id)
{
    const std::optional<size_t> position = find_in_chain(chain, id);
    if (!position)
        return {};
    const uint32_t body_size = dbg_info_pack(entries, chain.subspan(*position + kShortHeader), flags);
    if (body_size == 0 || body_size > INT16_MAX) {
        write_header(chain, *position, {}, kShortHeader);
        return {};
    }
    write_header(chain, *position, {static_cast<int16_t>(-id), static_cast<int16_t>(body_size)}, kShortHeader);
    const NestedRecord record = nested_record(*position, body_size);
    if (record.total + kShortHeader <= chain.size())
        write_header(chain, record.total, {}, kShortHeader);
    return record;
}

NestedRecord dbg_info_unpack_nested(DbgEntries entries, std::span<const std::byte> chain, uint32_t flags, int32_t id)
{
    const std::optional<size_t> position = find_in_chain(chain, id);
    if (!position || entries.empty())
        return {};
    const size_t body_size = read_header(chain, *position, kShortHeader).length;
    const std::span<const std::byte> rest = chain.subspan(*position + kShortHeader);
    if (body_size == 0 || body_size > rest.size())
        return {};
    return nested_record(*position, dbg_info_unpack(entries, rest.first(body_size), flags));
}

} // namespace awb
