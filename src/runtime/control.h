// The sized records that a control entry takes and gives.
//
// An entry checks both sizes once, against its table of SizeRule, and then calls a typed function:
//
//     module_ctrl(handle, MODULE_CTRL_GET_RESULT, {}, output_of(result));
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace awb {

/// Where the members of a record that hold addresses begin, functions' among them.
using AddressOffsets = std::span<const size_t>;

/// Those of a record that holds nothing but addresses.
template <typename T>
inline constexpr auto kOnlyAddresses = [] {
    static_assert(sizeof(T) % sizeof(void*) == 0);
    std::array<size_t, sizeof(T) / sizeof(void*)> offsets{};
    for (size_t index = 0; index < offsets.size(); ++index)
        offsets[index] = index * sizeof(void*);
    return offsets;
}();

/// `size`, or where the address begins that a record of that size ends inside.
constexpr uint32_t size_of_whole_addresses(uint32_t size, AddressOffsets addresses)
{
    for (const size_t offset : addresses) {
        if (size > offset && size < offset + sizeof(void*))
            return static_cast<uint32_t>(offset);
    }
    return size;
}

struct ControlInput {
    const void* data = nullptr;
    uint32_t size = 0;

    /// The record in place. The size has been checked.
    template <typename T>
    const T& as() const
    {
        return *static_cast<const T*>(data);
    }

    /// `record` with its leading bytes replaced by those that the caller passed.
    template <typename T>
    T laid_over(T record) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (data)
            std::memcpy(static_cast<void*>(&record), data, std::min<size_t>(size, sizeof record));
        return record;
    }

    /// A copy of the record in which whatever the caller did not pass is zero.
    template <typename T>
    T zero_extended() const
    {
        return laid_over(T{});
    }

    /// The input without the address that it cuts, if it ends inside one. Half an address is none, so an address that
    /// the caller does not pass whole is missing, like whatever the record holds after it.
    ControlInput whole_addresses(AddressOffsets addresses) const
    {
        return {data, size_of_whole_addresses(size, addresses)};
    }
};

struct ControlOutput {
    void* data = nullptr;
    uint32_t size = 0;

    /// The record in place. The size has been checked.
    template <typename T>
    T& as() const
    {
        return *static_cast<T*>(data);
    }

    /// Writes as much of `record` as the caller has room for.
    template <typename T>
    void write(const T& record) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (data)
            std::memcpy(data, &record, std::min<size_t>(size, sizeof record));
    }

    /// The output without the address that it cuts, for a record that the callee reads as well: the callee neither
    /// follows that address nor writes over the part of it that the caller passed.
    ControlOutput whole_addresses(AddressOffsets addresses) const
    {
        return {data, size_of_whole_addresses(size, addresses)};
    }
};

template <typename T>
ControlInput input_of(const T& record)
{
    return {&record, sizeof record};
}

template <typename T>
ControlOutput output_of(T& record)
{
    return {&record, sizeof record};
}

/// The sizes that a control id takes for its input or its output. The default takes anything.
struct SizeRule {
    uint32_t min = 0;
    uint32_t max = UINT32_MAX;
    bool required = min != 0; ///< the pointer must not be null

    constexpr bool accepts(const void* data, uint32_t size) const
    {
        return size >= min && size <= max && (data || !required);
    }
    constexpr bool accepts(ControlInput in) const { return accepts(in.data, in.size); }
    constexpr bool accepts(ControlOutput out) const { return accepts(out.data, out.size); }
};

/// For the log lines that show a size with %d.
template <typename T>
inline constexpr uint32_t kSizeOf = sizeof(T);

inline constexpr SizeRule kAnySize{};

/// Any size, but there must be a record.
inline constexpr SizeRule kPresent{.required = true};

template <typename T>
inline constexpr SizeRule kExactly{sizeof(T), sizeof(T)};

template <typename T>
inline constexpr SizeRule kAtLeast{sizeof(T), UINT32_MAX};

/// From one byte to the whole record.
template <typename T>
inline constexpr SizeRule kUpTo{1, sizeof(T)};

/// The same, but an empty record will do too.
template <typename T>
inline constexpr SizeRule kAtMost{.max = sizeof(T), .required = true};

} // namespace awb
