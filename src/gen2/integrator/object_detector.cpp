#include "gen2/integrator/object_detector.h"

#include <algorithm>
#include <cmath>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// Its bounds belong to it.
struct Box {
    bool enable = false;
    float x_min = 0;
    float x_max = 0;
    float y_min = 0;
    float y_max = 0;
};

using Boxes = std::array<Box, AWB2_OD_BOX_NUM>;

/// Sums over the parent blocks, each weighted by how far it belongs to the object.
struct ObjectSums {
    float weight = 0;
    float x = 0;
    float y = 0;
    RgbF color;
};

Box awb2_od_calc_box(const awb2_od_box_t& tuned, const DetectorScene& scene, awb2_od_box_dbg_t& record)
{
    record = {};
    if (!tuned.enable)
        return {};
    const awb2_prop_store_t& props = scene.common.props;
    const auto bound = [&](uint16_t lut) {
        return awb2_ig_lut_by_props(scene.pool, props, lut, tuned.prop_p, tuned.prop_q);
    };
    const Box box{true, bound(tuned.x_min_lut), bound(tuned.x_max_lut), bound(tuned.y_min_lut), bound(tuned.y_max_lut)};

    record.enable = tuned.enable;
    record.x_min = saturate_cast<int16_t>(box.x_min);
    record.x_max = saturate_cast<int16_t>(box.x_max);
    record.y_min = saturate_cast<int16_t>(box.y_min);
    record.y_max = saturate_cast<int16_t>(box.y_max);
    if (awb2_prop_is_valid(props, tuned.prop_p) && awb2_prop_is_valid(props, tuned.prop_q)) {
        record.p = awb2_prop_get_value(props, tuned.prop_p);
        record.q = awb2_prop_get_value(props, tuned.prop_q);
    }
    return box;
}

bool awb2_od_in_box(const Box& box, float x, float y)
{
    return box.enable && x >= box.x_min && x <= box.x_max && y >= box.y_min && y <= box.y_max;
}

/// Rises in `width` steps from an edge inward.
float awb2_od_ramp(uint8_t width, float position, float edge)
{
    const float step = std::abs(std::trunc(position - edge)) + 1;
    return step > width ? 1 : step / width;
}

float awb2_od_soft_box_weight(const awb2_od_param_t& detector, const Box& box, float x, float y)
{
    if (!awb2_od_in_box(box, x, y))
        return 0;
    return std::min({awb2_od_ramp(detector.soft_edge_x, x, box.x_min), awb2_od_ramp(detector.soft_edge_x, x, box.x_max),
                     awb2_od_ramp(detector.soft_edge_y, y, box.y_min),
                     awb2_od_ramp(detector.soft_edge_y, y, box.y_max)});
}

float box_membership(const awb2_od_param_t& detector, const Boxes& boxes, float x, float y)
{
    float membership = 0;
    for (const Box& box : boxes)
        membership = std::max(membership, awb2_od_soft_box_weight(detector, box, x, y));
    return membership;
}

float modifier_factor(const awb2_od_modifier_t& modifier, const DetectorScene& scene, GridCell cell)
{
    if (!modifier.enable || modifier.map >= AWB2_MAP_NUM)
        return 1;
    const awb2_prop_map_t& map = scene.common.maps[modifier.map];
    const float value = map.value[cell.index];
    if (map.kind != MapKind::kLabel)
        return awb2_lut_eval(scene.pool, modifier.weight_lut, value);
    const auto label = static_cast<uint32_t>(saturate_cast<int32_t>(value)) % 32;
    return static_cast<float>(modifier.label_mask >> label & 1);
}

float membership_at(const awb2_od_param_t& detector, const Boxes& boxes, const DetectorScene& scene, GridCell cell)
{
    const auto& maps = scene.common.maps;
    if (maps[AWB2_MAP_COUNT].value[cell.index] == 0)
        return 0;
    float membership =
        box_membership(detector, boxes, maps[AWB2_MAP_XR].value[cell.index], maps[AWB2_MAP_YR].value[cell.index]);
    if (maps[AWB2_MAP_WEIGHT].filled)
        membership *= maps[AWB2_MAP_WEIGHT].value[cell.index];
    for (const awb2_od_modifier_t& modifier : detector.modifiers) {
        if (membership == 0)
            break;
        membership *= modifier_factor(modifier, scene, cell);
    }
    return membership;
}

void accumulate(ObjectSums& sums, const awb2_common_data_t& common, GridCell cell, float weight)
{
    const auto weighted = [&](awb2_prop_map map) { return weight * common.maps[map].value[cell.index]; };
    sums.weight += weight;
    sums.x += weighted(AWB2_MAP_XR);
    sums.y += weighted(AWB2_MAP_YR);
    sums.color += {weighted(AWB2_MAP_SUM_R), weighted(AWB2_MAP_SUM_G), weighted(AWB2_MAP_SUM_B)};
}

void publish(const ObjectSums& sums, uint8_t detector, const DetectorScene& scene)
{
    const auto set = [&](awb2_prop first, float value) {
        awb2_prop_set_value(scene.common.props, static_cast<awb2_prop_id_t>(first + detector), value);
    };
    set(AWB2_PROP_OD_CONF, scene.weights.valid ? sums.weight * scene.weights.inverse_sum
                                               : static_cast<float>(sums.weight * (1.0 / kMaxGridCells)));
    if (sums.color.r != 0 && sums.color.b != 0) {
        constexpr float kUnit = AWB_GAIN_UNIT;
        set(AWB2_PROP_OD_GAIN_R, kUnit * sums.color.g / sums.color.r);
        set(AWB2_PROP_OD_GAIN_B, kUnit * sums.color.g / sums.color.b);
        set(AWB2_PROP_OD_XR, sums.x / sums.weight);
        set(AWB2_PROP_OD_YR, sums.y / sums.weight);
    }
    scene.common.detector_status[detector] = sums.weight == 0 ? DetectorStatus::kFoundNothing : DetectorStatus::kFound;
}

/// False for a disabled detector.
bool detect(ObjectDetectors& detectors, uint8_t index, const DetectorScene& scene, PbMap* map)
{
    const awb2_od_param_t& detector = detectors.param.detectors[index];
    if (!detector.enable)
        return false;
    Boxes boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = awb2_od_calc_box(detector.boxes[i], scene, detectors.box_dbg[index][i]);

    ObjectSums sums;
    for (const GridCell cell : scene.weights.grid) {
        const float membership = membership_at(detector, boxes, scene, cell);
        if (membership != 0)
            accumulate(sums, scene.common, cell, membership);
        if (map)
            (*map)[cell.index] = membership;
    }
    publish(sums, index, scene);
    return true;
}

const awb2_od_slot_t* find_cached(const ObjectMapCache& cache, uint8_t detector)
{
    for (const awb2_od_slot_t& slot : cache) {
        if (slot.in_use && slot.filled && slot.detector == detector)
            return &slot;
    }
    return nullptr;
}

void release(awb2_od_slot_t& slot)
{
    slot.in_use = false;
    slot.filled = false;
}

} // namespace

void awb2_od_set_param(ObjectDetectors& detectors, const awb_objectdetector_Param& param)
{
    detectors.param = param;
}

void awb2_od_run_detector(ObjectDetectors& detectors, uint8_t detector, const DetectorScene& scene, PbMap* map)
{
    const awb2_od_slot_t* cached = find_cached(scene.common.object_maps, detector);
    if (!cached)
        detect(detectors, detector, scene, map);
    else if (map)
        *map = cached->map;
}

void awb2_od_register_slot(ObjectMapCache& cache, uint8_t detector, std::optional<uint8_t> owner)
{
    const auto free = std::find_if(cache.begin(), cache.end(), [](const awb2_od_slot_t& slot) { return !slot.in_use; });
    if (free == cache.end() || find_cached(cache, detector))
        return;
    free->in_use = true;
    free->detector = detector;
    free->owner = owner;
}

void fill_registered_slots(ObjectDetectors& detectors, const DetectorScene& scene)
{
    for (awb2_od_slot_t& slot : scene.common.object_maps) {
        if (slot.in_use && !slot.filled && scene.common.detector_status[slot.detector] == DetectorStatus::kNotRun)
            slot.filled = detect(detectors, slot.detector, scene, &slot.map);
    }
}

void awb2_od_release_slots(ObjectMapCache& cache, uint8_t owner)
{
    for (awb2_od_slot_t& slot : cache) {
        if (slot.filled && slot.owner.value_or(owner) == owner)
            release(slot);
    }
}

void release_all_slots(ObjectMapCache& cache)
{
    std::for_each(cache.begin(), cache.end(), release);
}

} // namespace awb
