// The parameter groups. A group is one table of a parameter database and, in memory, a struct of tuning records.
// Its member list is the only place that names the members: it yields both the struct and the table describing it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "chroma_eq/tuning.h"

namespace config {

/// One tuning record of a group.
struct Member {
    std::string_view name; ///< also the name of its blob column
    std::string_view type_name;
    std::size_t offset;
    std::size_t size;
};

/// Describes a group by `kTableName`, the array `kMembers` and `for_each_member`, which calls a visitor with each
/// record of a group and its Member.
template <class Group>
struct Layout;

template <class T>
concept Group = requires
{
    Layout<T>::kMembers;
};

// clang-format off
#define AWB_MEMBER_FIELD(prefix, name) prefix##_##name##_Param name;
#define AWB_MEMBER_ENTRY(prefix, name) \
    Member{#name, #prefix "_" #name "_Param", offsetof(Type, name), sizeof(Type::name)},
#define AWB_MEMBER_VISIT(prefix, name) visit(records.name, *member++);

#define AWB_DEFINE_GROUP(group, members, size)                           \
    struct alignas(4) group {                                            \
        members(AWB_MEMBER_FIELD)                                        \
    };                                                                   \
    static_assert(sizeof(group) == (size));                              \
    template <>                                                          \
    struct Layout<group> {                                               \
        using Type = group;                                              \
        static constexpr std::string_view kTableName = #group;           \
        static constexpr std::array kMembers{members(AWB_MEMBER_ENTRY)}; \
        template <class Records, class Visitor>                          \
        static void for_each_member(Records& records, Visitor visit)     \
        {                                                                \
            const Member* member = kMembers.data();                      \
            members(AWB_MEMBER_VISIT)                                    \
        }                                                                \
    }

// The first generation, with its face module and the colour sensor.
#define AWB_GROUPNORMAL_MEMBERS(X) \
    X(awb, otpgain) X(awb, tuningunitgain) X(awb, d65gain) X(awb, otpvalue) X(awb, calibrate) X(awb, spatgain) \
    X(awb, awbarea) X(awb, pwb) X(awb, cct) X(awb, nonbayer) X(awb, linearaao) X(awb, prefergain) \
    X(awb, spatpredictor) X(awb, temporalpredictor) X(awb, noisereduce) X(awb, sunset) X(awb, subwinf) \
    X(awb, subwincwf) X(awb, extracolor) X(awb, excludecolor) X(awb, sky) X(awb, nonneutral) X(awb, dayprob) \
    X(awb, p1) X(awb, convergency) X(awb, prefercolor) X(awb, refinement) X(awb, statlimit) X(awb, facecmn) \
    X(awb, facepref) X(awb, faceast) X(awb, statsmooth) X(awb, paneldamping) X(awb, chip) X(awb, pbweight) \
    X(awb, oneshot) X(awb, mwb) X(awb, misc) X(awb, info) X(awb, colorsensor) X(awb, weightcontrol) \
    X(awb, extracolorv30) X(awb, prefercolorv20) X(awb, mwb2)
AWB_DEFINE_GROUP(awb_groupnormal_Param, AWB_GROUPNORMAL_MEMBERS, 58020);

// The ISP's statistics hardware.
#define AWB_GROUPHWSTAT_MEMBERS(X) X(awb, hwconfig) X(awb, hwparam) X(awb, hwparamtbl)
AWB_DEFINE_GROUP(awb_grouphwstat_Param, AWB_GROUPHWSTAT_MEMBERS, 424);

// The sun and sky assist.
#define AWB_GROUPAISA_MEMBERS(X) X(awb, aisanvram)
AWB_DEFINE_GROUP(awb_groupaisa_Param, AWB_GROUPAISA_MEMBERS, 8008);

// The colour-map assist.
#define AWB_GROUPAIMA_MEMBERS(X) X(awb, aimanvram)
AWB_DEFINE_GROUP(awb_groupaima_Param, AWB_GROUPAIMA_MEMBERS, 4336);

// White balance of the short exposure of an HDR frame.
#define AWB_GROUPHDRWB_MEMBERS(X) \
    X(awb, hdrconfig) X(awb, hdrprefergain) X(awb, hdrspatpredictor) X(awb, hdrdayprob) X(awb, hdrp1) \
    X(awb, hdrblockweight) X(awb, hdrconfidence) X(awb, hdrextendywin) X(awb, hdrdeltadayprob) \
    X(awb, hdrconfidence2)
AWB_DEFINE_GROUP(awb_grouphdrwb_Param, AWB_GROUPHDRWB_MEMBERS, 5016);

// Stored and loaded with the others; nothing in this library reads it.
#define AWB_GROUPLITE_MEMBERS(X) X(awb, litecommon) X(awb, litespatpredict) X(awb, litesmooth)
AWB_DEFINE_GROUP(awb_grouplite_Param, AWB_GROUPLITE_MEMBERS, 1916);

// The second generation, with its own copy of the records that both generations use.
#define AWB_GROUPNORMAL2_MEMBERS(X) \
    X(awb, statpx) X(awb, lutdescription) X(awb, lutdata) X(awb, objectdetector) X(awb, integrator) X(awb, gainpx) \
    X(awb, colorsensor2) X(awb, faceawb) X(awb, nonreliablepx) X(awb, otpgain) X(awb, tuningunitgain) \
    X(awb, d65gain) X(awb, otpvalue) X(awb, calibrate) X(awb, awbarea) X(awb, pwb) X(awb, cct) X(awb, nonbayer) \
    X(awb, linearaao) X(awb, convergency) X(awb, chip) X(awb, mwb) X(awb, misc) X(awb, info) X(awb, weightcontrol) \
    X(awb, multiwbinfo) X(awb, preferencepx) X(awb, mwb2)
AWB_DEFINE_GROUP(awb_groupnormal2_Param, AWB_GROUPNORMAL2_MEMBERS, 58768);

// Which generation a sensor runs.
#define AWB_GROUPALGOSELECTOR_MEMBERS(X) X(awb, algoversion)
AWB_DEFINE_GROUP(awb_groupalgoselector_Param, AWB_GROUPALGOSELECTOR_MEMBERS, 4);

// Multi-camera sync.
#define AWBSYNC_GROUPNORMAL_MEMBERS(X) \
    X(awbsync, syncmethod) X(awbsync, aaosync) X(awbsync, blending) X(awbsync, whitepoint) X(awbsync, cctsync) \
    X(awbsync, fov) X(awbsync, syncinfo) X(awbsync, smooth) X(awbsync, prefgain) X(awbsync, blendratio) \
    X(awbsync, standbysync) X(awbsync, awbcaldata) X(awbsync, backgroundsync)
AWB_DEFINE_GROUP(awbsync_groupnormal_Param, AWBSYNC_GROUPNORMAL_MEMBERS, 2688);

#undef AWB_DEFINE_GROUP
#undef AWB_MEMBER_VISIT
#undef AWB_MEMBER_ENTRY
#undef AWB_MEMBER_FIELD
// clang-format on

} // namespace config
