// The fuzzer's bytes, read as choices and as edits to valid records. Once they are used up every choice is the first
// and nothing is edited, so the empty input is a well-behaved host and no seed files are needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace fuzz {

using Bytes = std::span<std::byte>;

template <class Record>
Bytes bytes_of(Record& record)
{
    return std::as_writable_bytes(std::span(&record, 1));
}

class Input {
public:
    Input() = default;
    Input(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }

    /// A number from 0 to `count` - 1.
    std::uint32_t below(std::uint32_t count);
    /// True for one in `count` of all inputs.
    bool one_in(std::uint32_t count) { return below(count) == count - 1; }

    template <class Choices>
    const auto& pick(const Choices& choices)
    {
        return choices[below(std::size(choices))];
    }

    /// Overwrites one number of the record, or a run of them.
    void edit_once(Bytes record);
    /// Does so up to three times.
    void edit(Bytes record);

    template <class Record>
    Record edited(Record record)
    {
        edit(bytes_of(record));
        return record;
    }

private:
    std::span<const std::uint8_t> rest_;
};

/// What each target defines: one run, which leaves no instance behind.
void run(Input& input);

} // namespace fuzz
