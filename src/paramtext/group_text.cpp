#include "paramtext/group_text.h"

namespace awb {

void getTypeMap(std::span<const config::Member> members, TypeMapKind kind, share::TextMap& map)
{
    if (kind == TypeMapKind::kUnchanged)
        return;
    map.clear();
    for (size_t position = 0; position < members.size(); ++position) {
        const config::Member& member = members[position];
        if (kind == TypeMapKind::kTypeNames)
            map.emplace(member.name, member.type_name);
        else if (kind == TypeMapKind::kPositions)
            map.emplace(member.name, std::to_string(position));
    }
}

} // namespace awb
