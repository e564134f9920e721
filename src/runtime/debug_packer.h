// Packs a table of debug fields into the compact record stream that the host stores with its EXIF data, and back.
//
// A record is an i16 tag (the field's index), an i16 length and the data, without padding. A length of 32,768 or more
// is written as -1 and follows as a u32. A nested stream is a chain of records with negative tags, each of which holds
// a stream; a zero word ends the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace awb {

struct dbg_info_entry_t {
    void* data = nullptr;
    uint32_t capacity = 0;    ///< room at `data` when unpacking; with kDbgLayoutOnly, the data's offset in the stream
    int32_t length = 0;       ///< bytes held; an entry without any is not packed
    uint32_t ring_offset = 0; ///< the data are a ring that starts here
};

enum DbgPackFlags : uint32_t {
    kDbgNegativeTags = 1,
    kDbgTerminator = 2, ///< eight zero bytes end the stream
    kDbgLayoutOnly = 4, ///< no data move: each entry gets its offset instead
};

using DbgEntries = std::span<dbg_info_entry_t>;

/// Packs the entries in order until one does not fit, and returns the bytes written.
uint32_t dbg_info_pack(DbgEntries entries, std::span<std::byte> out, uint32_t flags);

/// Fills the entries that the stream has records for, empties the others, and returns the bytes read.
uint32_t dbg_info_unpack(DbgEntries entries, std::span<const std::byte> in, uint32_t flags);

void dbg_info_clear_lengths(DbgEntries entries);

/// Both are 0 on failure.
struct NestedRecord {
    uint32_t size = 0;  ///< of the record with its header
    uint32_t total = 0; ///< where it ends in the buffer
};

/// Packs the entries as the record `id` (1 or more) at the end of the chain, or over the record that has this id and
/// all that follows it.
NestedRecord dbg_info_pack_nested(DbgEntries entries, std::span<std::byte> chain, uint32_t flags, int32_t id);
NestedRecord dbg_info_unpack_nested(DbgEntries entries, std::span<const std::byte> chain, uint32_t flags, int32_t id);

} // namespace awb
