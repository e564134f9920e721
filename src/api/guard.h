// Keeps exceptions from leaving an exported function.
#pragma once

#include <new>

#include "chroma_eq/results.h"

namespace awb {

template <typename Function>
awb_result_t guarded(Function function) noexcept
{
    try {
        return function();
    } catch (const std::bad_alloc&) {
        return E_LIBAWB_NULL_POINTER;
    } catch (...) {
        return E_LIBAWB_FUNC_UNAVAILABLE;
    }
}

} // namespace awb
