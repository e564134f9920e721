/*
 * Builds two tables, one for properties and one for maps, that give an id its name and the kind of
 * its value. Each is built once, on first use, and handed out as a span; `find_value_kind`
 * searches whichever table it is given. Ids that aren't listed here have no entry.
 */
#include "gen2/blackboard/property_names.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "chroma_eq/tuning/gen2/properties.h"

namespace awb {
namespace {

using Kind = PropValueKind;

/// Names consecutive ids.
void add(std::vector<PropName>& table, uint32_t first_id, const char* name, std::initializer_list<Kind> kinds)
{
    // From id 40, the four kinds of a point and gain fill entries 40 to 43, all under the same
    // name. The order of the kinds must therefore match the order of the ids.
    for (const Kind kind : kinds)
        table.push_back({first_id++, kind, name});
}

void add_detectors(std::vector<PropName>& table, uint32_t first_id, Kind kind)
{
    // Here each id gets a name of its own, such as OD_7, and all share one kind.
    for (uint32_t detector = 0; detector < AWB2_OD_NUM; ++detector)
        table.push_back({first_id + detector, kind, "OD_" + std::to_string(detector)});
}

std::vector<PropName> build_property_names()
{
    const auto point = {Kind::kXr, Kind::kYr};
    const auto gain = {Kind::kGainR, Kind::kGainB};
    const auto point_and_gain = {Kind::kXr, Kind::kYr, Kind::kGainR, Kind::kGainB};

    std::vector<PropName> table;
    add(table, AWB2_PROP_STAT_XR, "StatPx", point_and_gain);
    add(table, AWB2_PROP_FACE_G, "StatPx", {Kind::kOther});
    add(table, AWB2_PROP_FACE_RG, "FaceStat", {Kind::kOther, Kind::kOther, Kind::kXr, Kind::kYr});
    add(table, AWB2_PROP_FACE_NEUTRAL_XR, "FaceNeutral", point);
    add(table, AWB2_PROP_FACE_GAIN_R, "FaceStat", gain);
    add(table, AWB2_PROP_FACE_SMOOTH_XR, "FaceSmoothStat", point);
    add(table, AWB2_PROP_FACE_SMOOTH_NEUTRAL_XR, "FaceSmoothNeutral", point);
    add(table, AWB2_PROP_FACE_SMOOTH_GAIN_R, "FaceSmoothStat", gain);
    add(table, AWB2_PROP_MA_XR, "MA", point_and_gain);
    // The group's start plus an offset within the group; the cast makes it a sum of plain
    // integers.
    add(table, uint32_t{AWB2_PROP_CS0} + AWB2_PROP_CS_XR, "CS", point_and_gain);
    add(table, uint32_t{AWB2_PROP_CS1} + AWB2_PROP_CS_XR, "CSinv", point_and_gain);
    add_detectors(table, AWB2_PROP_OD_GAIN_R, Kind::kGainR);
    add_detectors(table, AWB2_PROP_OD_GAIN_B, Kind::kGainB);
    add_detectors(table, AWB2_PROP_OD_XR, Kind::kXr);
    add_detectors(table, AWB2_PROP_OD_YR, Kind::kYr);
    return table;
}

std::vector<PropName> build_map_names()
{
    std::vector<PropName> table;
    add(table, AWB2_MAP_XR, "PbMap", {Kind::kXr, Kind::kYr, Kind::kOther, Kind::kOther, Kind::kOther});
    return table;
}

} // namespace

std::span<const PropName> property_names()
{
    // Static, so the span stays valid after the return.
    static const std::vector<PropName> table = build_property_names();
    return table;
}

std::span<const PropName> property_map_names()
{
    static const std::vector<PropName> table = build_map_names();
    return table;
}

PropValueKind find_value_kind(std::span<const PropName> table, uint32_t id)
{
    // A linear search in which the first match wins. An unlisted id yields kUnknown, as distinct
    // from the kOther of some listed ones.
    const auto entry = std::find_if(table.begin(), table.end(), [id](const PropName& name) { return name.id == id; });
    return entry == table.end() ? Kind::kUnknown : entry->kind;
}

} // namespace awb
