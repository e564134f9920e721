// How the parameter store lays a tuning record out as text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tunevault {

struct CStructInfo {
    struct Entry {
        std::string name; ///< of the variable
        std::string open;
        std::string close;
        int32_t level = 0; ///< the only nesting depth at which the variable appears
    };

    /// Three variables, then the body, which has neither name nor level.
    std::array<Entry, 4> entries;

    std::span<const Entry, 3> variables() const { return std::span(entries).first<3>(); }
    const Entry& body() const { return entries.back(); }
};

CStructInfo getCStructInfo(const std::string& type_name, const std::string& short_name);

} // namespace tunevault
