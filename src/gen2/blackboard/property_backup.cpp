/*
 * Writes the properties into the debug fields as pairs of id and value, first the plain groups and
 * then the detectors in order of confidence. A detector's properties and boxes are added in the
 * same pass, so both lists follow that order.
 */
#include "gen2/blackboard/property_backup.h"

#include "gen2/blackboard/ranking.h"

namespace awb {
namespace {

constexpr size_t kListedDetectors = 16;
constexpr size_t kListedBoxes = 16;
constexpr size_t kBoundsPerBox = 4;

void add_property(awb2_dbg_info_desc_t& fields, const awb2_prop_store_t& props, size_t id)
{
    fields.append(kDbgPropId, static_cast<awb2_prop_id_t>(id));
    fields.append(kDbgPropValue, awb2_prop_get_value(props, static_cast<awb2_prop_id_t>(id)));
}

/// Once the list is full, each further detector still gets its first box in.
void add_boxes(awb2_dbg_info_desc_t& fields, uint8_t detector, const DetectorBoxRecords& boxes)
{
    for (const awb2_od_box_dbg_t& box : boxes) {
        if (!box.enable)
            continue;
        fields.append(kDbgBoxDetector, detector);
        const std::array<int16_t, kBoundsPerBox> bounds = {box.x_min, box.x_max, box.y_max, box.y_min};
        for (size_t i = 0; i < bounds.size(); ++i)
            fields.append(nth_field(kDbgBoxBounds, i), bounds[i]);
        if (fields.content(kDbgBoxDetector).size() >= kListedBoxes)
            return;
    }
}

} // namespace

void backup_properties(const awb2_prop_store_t& props, const ObjectDetectors& detectors, awb2_dbg_info_desc_t& fields)
{
    // Clears everything from the ids to the last box bound in one go, which needs these fields to
    // be numbered consecutively.
    fields.clear(kDbgPropId, kDbgBoxBounds + kBoundsPerBox - kDbgPropId);
    for (size_t group = AWB2_PROP_GRP_LV; group < AWB2_PROP_GRP_CUSTOM; ++group) {
        // Passes over the detectors' group, whose properties follow by rank below.
        for (size_t index = 0; group != AWB2_PROP_GRP_OD && index < kPropGroupSizes[group]; ++index)
            add_property(fields, props, awb2_prop_id(group, index));
    }

    const auto confidence = [&](size_t detector) {
        return awb2_prop_get_value(props, awb2_prop_id(AWB2_PROP_GRP_OD, detector));
    };
    const auto ranking = rank_by<AWB2_OD_NUM>(confidence);
    for (const uint8_t detector : std::span(ranking).first(kListedDetectors)) {
        // The ranking descends, so the remaining detectors have no confidence either.
        if (confidence(detector) == 0)
            break;
        // Each kind of detector property is a run of `AWB2_OD_NUM` ids, so this stride stays with
        // one detector: for detector 3, offsets 3, `AWB2_OD_NUM` + 3 and so on.
        for (size_t id = AWB2_PROP_OD_CONF + detector; id < AWB2_PROP_OD_END; id += AWB2_OD_NUM)
            add_property(fields, props, id);
        add_boxes(fields, detector, detectors.box_dbg[detector]);
    }
}

} // namespace awb
