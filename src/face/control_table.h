// The rows from which each version serves face_ctrl. A row's record sizes follow from the function that it calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "face/face.h"

namespace awb {

/// What a handle of either version starts with.
struct FaceHandleBase {
    uint32_t sensor_idx = 0;
    Logger log;
};

/// 0 for a record that the id does not take.
struct FaceRecordSizes {
    uint32_t in = 0;
    uint32_t out = 0;
};

/// Logs what is wrong when the records are not those that the id takes.
bool check_face_records(const FaceHandleBase& handle, FaceControl id, FaceRecordSizes sizes, ControlInput in,
                        ControlOutput out);

template <typename Handle>
struct FaceControlRow {
    FaceControl id;
    FaceRecordSizes sizes;
    FaceStatus (*serve)(Handle&, ControlInput, ControlOutput);
};

/// The row for a function of the handle and then a `const In&`, an `Out&`, both or neither. It answers a FaceStatus, or
/// nothing when it cannot fail.
template <auto Function, typename In = void, typename Out = void>
struct FaceServedBy {
    FaceControl id;

    template <typename Handle>
    constexpr operator FaceControlRow<Handle>() const
    {
        return {id, {size_of<In>(), size_of<Out>()}, serve<Handle>};
    }

private:
    template <typename Record>
    static constexpr uint32_t size_of()
    {
        if constexpr (std::is_void_v<Record>)
            return 0;
        else
            return sizeof(Record);
    }

    template <typename Handle>
    static auto call(Handle& handle, [[maybe_unused]] ControlInput in, [[maybe_unused]] ControlOutput out)
    {
        if constexpr (std::is_void_v<In> && std::is_void_v<Out>)
            return Function(handle);
        else if constexpr (std::is_void_v<Out>)
            return Function(handle, in.as<In>());
        else if constexpr (std::is_void_v<In>)
            return Function(handle, out.as<Out>());
        else
            return Function(handle, in.as<In>(), out.as<Out>());
    }

    template <typename Handle>
    static FaceStatus serve(Handle& handle, ControlInput in, ControlOutput out)
    {
        if constexpr (std::is_void_v<decltype(call(handle, in, out))>) {
            call(handle, in, out);
            return kFaceOk;
        } else {
            return call(handle, in, out);
        }
    }
};

/// An id without a row does nothing and succeeds.
template <typename Handle>
FaceStatus serve_face_control(std::type_identity_t<std::span<const FaceControlRow<Handle>>> table, Handle& handle,
                              FaceControl id, ControlInput in, ControlOutput out)
{
    const auto row = std::ranges::find(table, id, &FaceControlRow<Handle>::id);
    if (row == table.end())
        return kFaceOk;
    return check_face_records(handle, id, row->sizes, in, out) ? row->serve(handle, in, out) : kFaceBadRecord;
}

} // namespace awb
