// The text form of a parameter group, which is that of each member in turn, and the list of a group's members.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dbaccessor/groups.h"
#include "paramtext/record_text.h"

namespace awb {

/// Does nothing unless `mode` is 0.
template <config::Group Group>
void toCStructTextGroup(const Group& group, uint32_t mode, std::string& text, int32_t depth,
                        const TextVariables& variables, uint64_t& seed)
{
    if (mode != 0)
        return;
    config::Layout<Group>::for_each_member(group, [&](const auto& record, const config::Member& member) {
        toCStructText(mode, text, record, std::string(member.type_name), std::string(member.name), depth, variables,
                      seed);
    });
}

/// Does nothing unless `mode` is 0 and there is a text.
template <config::Group Group>
void fromCStructTextGroup(Group& group, uint32_t mode, const std::string& text, int32_t depth, TextVariables& variables,
                          uint64_t& seed)
{
    if (mode != 0 || text.empty())
        return;
    config::Layout<Group>::for_each_member(group, [&](auto& record, const config::Member& member) {
        fromCStructText(mode, text, record, std::string(member.type_name), std::string(member.name), depth, variables,
                        seed);
    });
}

/// What a type map holds for each member's short name. Any other value empties the map.
enum class TypeMapKind : int32_t { kTypeNames = 0, kPositions = 1, kUnchanged = 2 };

void getTypeMap(std::span<const config::Member> members, TypeMapKind kind, share::TextMap& map);

template <config::Group Group>
void getTypeMap(TypeMapKind kind, share::TextMap& map)
{
    getTypeMap(config::Layout<Group>::kMembers, kind, map);
}

} // namespace awb
