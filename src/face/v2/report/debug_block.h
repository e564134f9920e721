// Version 2's entries in the second generation's debug data. Each word holds the low 16 bits of its value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/face_debug.h"
#include "chroma_eq/tuning/face_v2.h"

namespace awb {

struct awb2_dbg_info_desc_t;
struct face_v2_handle_t;

/// An entry that is absent has length 0 in the debug data. One that is shorter than its field leaves zeros behind it.
struct face_dbg_block_t {
    template <size_t kCount>
    using Words = std::array<uint16_t, kCount>;

    struct Node {
        Words<2> key;
        uint16_t weight;
    };

    struct Group {
        Words<10> estimate;
        std::array<std::array<Node, 4>, 4> nodes; ///< side 0 for any race and for the group's, then side 1
    };

    struct Person {
        face_v2_sim_person_t chosen; ///< as a replay takes it back
        Words<6> confidences;
    };

    Words<18> summary{};
    std::array<std::optional<Words<10>>, 15> detections;
    std::array<std::optional<Words<23>>, AWB_FACE_SIM_FACES> landmarks;
    std::array<std::optional<Words<14>>, AWB_FACE_SIM_FACES> results;
    std::array<std::optional<Group>, AWB_FACE_GROUPS> groups;
    std::optional<Person> person;
};

/// Records the frame whose result has just been formed.
void face_awb_v2_build_dbg_block(face_v2_handle_t& handle);

/// Copies the last recorded frame.
void face_awb_v2_backup_dbg_info(const face_v2_handle_t& handle, awb2_dbg_info_desc_t& fields);

} // namespace awb
