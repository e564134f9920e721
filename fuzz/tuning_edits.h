// Edits to the records of a parameter group.
#pragma once

#include "dbaccessor/groups.h"
#include "fuzz/input.h"

namespace fuzz {

/// Edits one record, each as likely as the next whatever its size. Several edits go to it, since a feature must be
/// switched on before the rest of its record counts.
template <config::Group Group>
void edit_a_record(Input& input, Group& group)
{
    const config::Member& member = input.pick(config::Layout<Group>::kMembers);
    for (std::uint32_t edits = 1 + input.below(4); edits > 0; --edits)
        input.edit_once(bytes_of(group).subspan(member.offset, member.size));
}

} // namespace fuzz
