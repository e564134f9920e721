// Ownership of an object whose type the owner has only seen declared.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace awb {

/// The deleter comes from whoever made the object, so the instance needs no header of the layers above it.
template <typename T>
struct OwnedDeleter {
    void (*destroy)(T*) = nullptr;

    void operator()(T* object) const { destroy(object); }
};

template <typename T>
using Owned = std::unique_ptr<T, OwnedDeleter<T>>;

/// A value-initialised object, or null without memory.
template <typename T, typename... Args>
Owned<T> make_owned(Args&&... args)
{
    return Owned<T>(new (std::nothrow) T(std::forward<Args>(args)...), {[](T* object) { delete object; }});
}

} // namespace awb
