#include "platform/store/columns.h"

#include <algorithm>

namespace tunevault {

void loadPtr(const std::string& text, const Pointer& binding, const Coder& decoder)
{
    if (!decoder)
        return binding.load(text);
    std::string plain;
    decoder(text, plain);
    binding.load(plain);
}

void loadPtrFromMap(const Row& row, const PointerMap& bindings, const Coder& decoder)
{
    for (const auto& [column, binding] : bindings) {
        if (const auto text = row.find(column); text != row.end())
            loadPtr(text->second, binding, decoder);
    }
}

void savePtrToMap(const PointerMap& bindings, Row& row, const Coder& encoder)
{
    for (const auto& [column, binding] : bindings) {
        std::string plain;
        binding.save(plain);
        if (encoder)
            encoder(plain, row[column]);
        else
            row[column] = std::move(plain);
    }
}

void eraseColumnsMissing(const Names& columns, WhereMap& where, PointerMap& bindings)
{
    if (columns.empty())
        return;
    const auto is_missing = [&](const auto& entry) {
        return std::find(columns.begin(), columns.end(), entry.first) == columns.end();
    };
    std::erase_if(where, is_missing);
    std::erase_if(bindings, is_missing);
}

Coder getDecoder(int)
{
    return [](const std::string& in, std::string& out) { out = in; };
}

} // namespace tunevault
