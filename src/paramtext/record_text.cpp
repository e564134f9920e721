#include "paramtext/record_text.h"

#include "platform/store/struct_info.h"

namespace awb {
namespace {

using tunevault::CStructInfo;

std::string text_inside(const CStructInfo::Entry& entry, const std::string& text)
{
    const std::optional<share::Split> split = share::splitBetween(entry.open, entry.close, text);
    return std::string(split ? split->inner : "");
}

} // namespace

std::string enclose_body(const std::string& body, const std::string& type_name, const std::string& short_name,
                         int32_t depth, const TextVariables& variables)
{
    if (body.empty())
        return {};
    const CStructInfo info = tunevault::getCStructInfo(type_name, short_name);
    std::string form;
    for (const CStructInfo::Entry& entry : info.variables()) {
        if (entry.level != depth)
            continue;
        const auto variable = variables.find(entry.name);
        form += entry.open + (variable != variables.end() ? variable->second : "") + entry.close;
    }
    const std::string indent = share::indent(depth);
    return form + indent + info.body().open + body + indent + info.body().close;
}

std::string extract_body(const std::string& text, const std::string& type_name, const std::string& short_name,
                         int32_t depth, TextVariables& variables)
{
    const CStructInfo info = tunevault::getCStructInfo(type_name, short_name);
    for (const CStructInfo::Entry& entry : info.variables()) {
        if (entry.level == depth)
            variables[entry.name] = text_inside(entry, text);
    }
    return text_inside(info.body(), text);
}

} // namespace awb
