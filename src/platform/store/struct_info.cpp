#include "platform/store/struct_info.h"

namespace tunevault {

CStructInfo getCStructInfo(const std::string& /*type_name*/, const std::string& short_name)
{
    // Every member of a group searches the same text, so each name is fenced on both sides: "p1" is in "hdrp1".
    const auto variable = [&](int32_t level) {
        const std::string name = short_name + ".v" + std::to_string(level);
        return CStructInfo::Entry{name, "/*[" + name + "]", "*/\n", level};
    };
    const CStructInfo::Entry body{.open = "/*<" + short_name + "*/ {\n", .close = "} /*" + short_name + ">*/\n"};
    return {{variable(0), variable(1), variable(2), body}};
}

} // namespace tunevault
