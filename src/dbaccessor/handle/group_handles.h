// The row handles of a module's parameter groups.
#pragma once

#include <tuple>
#include <type_traits>

#include "dbaccessor/rows/data_handle.h"

namespace awb {

template <class Module>
class GroupHandles {
public:
    /// Calls `visit(slot, row_handle)` for each group, in the module's order.
    template <class Visitor>
    void for_each(Visitor visit)
    {
        std::apply([&](const auto&... slot) { (visit(slot, std::get<HandleOf<decltype(slot)>>(handles_)), ...); },
                   Module::kGroups);
    }

private:
    template <class Slot>
    using HandleOf = tunevault::DataHandle<typename std::remove_cvref_t<Slot>::Group>;

    template <class... Slots>
    static std::tuple<HandleOf<Slots>...> handles_of(const std::tuple<Slots...>&);

    decltype(handles_of(Module::kGroups)) handles_;
};

} // namespace awb
