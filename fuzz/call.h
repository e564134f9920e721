// One control call in the making. The input bends its records and sizes, but every pointer is null or good for as
// much, and as long, as the public headers promise.
#pragma once

#include "fuzz/rig.h"

namespace fuzz {

class Call {
public:
    Call(Rig& its_rig, Input& its_input, std::uint32_t id) : rig(its_rig), input(its_input), id_(id) {}

    /// A buffer that lives for this call, with `content` edited. Now and then it is null.
    template <class Element = std::byte>
    Element* buffer(std::size_t size, std::span<const std::byte> content = {})
    {
        return static_cast<Element*>(lend(loans_, size, content));
    }

    /// The same for one record.
    template <class Record>
    Record* pointer_to(const Record& record)
    {
        return buffer<Record>(sizeof record, std::as_bytes(std::span(&record, 1)));
    }

    /// The same for a buffer that lives as long as the camera.
    template <class Element = std::byte>
    Element* kept_buffer(std::size_t size, std::span<const std::byte> content)
    {
        return static_cast<Element*>(lend(rig.kept, size, content));
    }

    /// Passes both records as they are, or now and then missing, cut short or too long.
    void send(Bytes in, Bytes out = {});

    template <class In>
    void set(In in)
    {
        send(bytes_of(in));
    }

    template <class Out>
    void get(Out out)
    {
        send({}, bytes_of(out));
    }

    Rig& rig;
    Input& input;

private:
    void* lend(Loans& loans, std::size_t size, std::span<const std::byte> content);
    Bytes passed(Bytes record);

    std::uint32_t id_;
    Loans loans_;
};

} // namespace fuzz
