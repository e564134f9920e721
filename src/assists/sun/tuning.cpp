// Takes a tuning record, and works out the tables that the frames read.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

// The numbers that tell these error lines apart.
constexpr int kErrorListFull = 1834;
constexpr int kErrorLocusOrder = 1859;

// Applies the tests in order and logs the first that fails. The enable word must be exactly 1
// here, and a key of 0 is refused because unscrambled() needs another value.
bool is_acceptable(const sa_handle_t& handle, const awb_aisanvram_Param& nvram)
{
    const Logger log = handle.config.logger.at(1);
    if (nvram.config_id != SA_NVRAM_CFG_ID && nvram.config_id != SA_NVRAM_CFG_ID_REF_WINDOWS)
        AWB_LOG(log, "[%d][Error] Wrong configuration (%d) \n", handle.sensor_index, nvram.config_id);
    else if (nvram.enable != 1)
        AWB_LOG(log, "[%d][Error] SA disable by NVRAM\n", handle.sensor_index);
    else if (nvram.key == 0)
        AWB_LOG(log, "[%d][Error] SA NVRAM fail (0x%X)\n", handle.sensor_index, nvram.key);
    else
        return true;
    return false;
}

void build_grey_limit(sa_handle_t& handle)
{
    const std::span locus(handle.tuning().grey_point.locus);
    // The x values must rise strictly: two neighbours at 300 count as disorder too, since one
    // position cannot carry two limits. The table then keeps its former contents.
    const auto disorder = std::adjacent_find(locus.begin(), locus.end(),
                                             [](const auto& a, const auto& b) { return a.point.x >= b.point.x; });
    if (disorder != locus.end()) {
        AWB_LOG_ALWAYS(handle.log(), "L(%d) Wrong NVRAM setting (%d, %d)\n", kErrorLocusOrder, disorder[0].point.x,
                       disorder[1].point.x);
        return;
    }
    std::array<int32_t, SA_LOCUS_POINT_NUM> indices;
    std::array<int32_t, SA_LOCUS_POINT_NUM> limits;
    for (size_t i = 0; i < locus.size(); ++i) {
        // Positions go through the table's own index function, so that the loop below can
        // interpolate directly over table indices.
        indices[i] = grey_table_index(locus[i].point.x);
        limits[i] = locus[i].y_max;
    }
    auto& table = handle.tables.grey_y_max;
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = awb_interp_sorted_table(static_cast<int32_t>(i), indices, limits);
}

// Codes from SA_CLASS_NONE upward all mark a free entry, not just that one value. Negative codes
// do not, which is why index_items checks the range again.
bool is_empty(const sa_obj_item_t& item)
{
    return item.object_class >= SA_CLASS_NONE;
}

void merge_item(sa_handle_t& handle, int32_t scene, const sa_obj_item_t& entry)
{
    auto& items = handle.tables.scenes[scene].items;
    // Stops at the first slot that is free or holds the same class. This relies on free slots
    // lying behind the used ones: a gap ahead of an existing class would take a second copy of it.
    // Of two entries with one class, the later one wins and keeps the slot.
    const auto slot = std::find_if(items.begin(), items.end(), [&](const sa_obj_item_t& item) {
        return is_empty(item) || item.object_class == entry.object_class;
    });
    if (slot == items.end()) {
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] Enqueu fail! L(%d)\n", kErrorListFull);
        return;
    }
    if (!is_empty(*slot))
        AWB_LOG(handle.log(3), "[AWBSA] Update SCN(%d) - OBJ(%d) \n", scene, entry.object_class);
    *slot = entry;
}

void index_items(SceneList& list)
{
    // Counts up to the last used slot, gaps included: a list of used, free, used has a count of 3.
    list.count =
        static_cast<int32_t>(list.items.rend() - std::find_if_not(list.items.rbegin(), list.items.rend(), is_empty));
    list.item_of = {};
    // Runs backwards so that the lowest index is written last and wins if a class occurs twice.
    for (int32_t i = list.count - 1; i >= 0; --i) {
        if (within({0, SA_CLASS_NUM - 1}, list.items[i].object_class))
            list.item_of[list.items[i].object_class] = i;
    }
}

void merge_scene(sa_handle_t& handle, int32_t scene)
{
    const std::span entries(handle.tuning().scenes[scene]);
    // The list ends at its first empty entry; entries behind a gap are not read.
    const auto length = std::find_if(entries.begin(), entries.end(), is_empty) - entries.begin();

    // The slots past the new list's end go first, or they would take its new classes with them.
    SceneList& list = handle.tables.scenes[scene];
    // Slots inside the new length keep their old items unless an entry of the same class replaces
    // them. With A, B, C, D held and D, E coming in, the last two slots are freed and then take D
    // and E, which leaves A, B, D, E.
    std::fill(list.items.begin() + length, list.items.end(), sa_obj_item_t{.object_class = SA_CLASS_NONE});
    for (const sa_obj_item_t& entry : entries.first(length)) {
        // An entry of weight 0 is passed over. It still counts toward the length, and an item of
        // its class in a slot that was kept stays as it is.
        if (entry.weight != 0)
            merge_item(handle, scene, entry);
    }
    index_items(list);
    // The map's cell counts belong to the old order of items. With a total of 0, raw_probability
    // gives 0 for this scene until a map sets a new total.
    handle.map.scenes[scene].total = 0;
}

sa_ref_w_window_t checked_window(const sa_handle_t& handle, int32_t index)
{
    // A copy, so the repairs below reach the working table while the stored record keeps its
    // values.
    sa_ref_w_window_t window = handle.tuning().ref_w_windows[index];
    // Reduces the word to 1 or 0, so that a value such as 2 counts as off.
    window.enable = window.enable == 1;
    if (window.gain_r == 0) {
        window.gain_r = AWB_GAIN_UNIT;
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] ref_w_color idx:%d R gain is 0!! please check your NVRAM setting!!!!",
                       index);
    }
    if (window.gain_b == 0) {
        window.gain_b = AWB_GAIN_UNIT;
        AWB_LOG_ALWAYS(handle.log(), "[AWBSA] ref_w_color idx:%d B gain is 0!! please check your NVRAM setting!!!!",
                       index);
    }
    AWB_LOG(handle.log(),
            "[AWBSA] refwhite window enable:%d ,right:%d , left:%d, upper:%d, lower:%d , rgb_gain:(%d,%d), thr: %d\n",
            window.enable, window.box.x_max, window.box.x_min, window.box.y_max, window.box.y_min, window.gain_r,
            window.gain_b, window.min_cells);
    return window;
}

void take_reference_whites(sa_handle_t& handle)
{
    const bool has_windows = handle.nvram.config_id == SA_NVRAM_CFG_ID_REF_WINDOWS;
    // Only the second configuration id brings windows; under the first, default windows are put in
    // place so that none from an earlier record survive. The flag for reference whites comes from
    // the colour ids and does not depend on the windows.
    handle.tables.has_ref_white = false;
    for (int32_t i = 0; i < SA_REF_W_COLOR_NUM; ++i) {
        handle.tables.ref_windows[i] = has_windows ? checked_window(handle, i) : sa_ref_w_window_t{};
        handle.tables.has_ref_white |= handle.tuning().ref_w_colors[i].id != 0;
    }
}

// Evaluates a class's curve once for each confidence the table holds, so that a map cell needs a
// lookup and no interpolation.
void build_cell_weights(sa_handle_t& handle)
{
    for (int32_t object_class = 0; object_class < SA_CLASS_NUM; ++object_class) {
        auto& weights = handle.tables.cell_weight[object_class];
        for (size_t confidence = 0; confidence < weights.size(); ++confidence)
            weights[confidence] =
                curve_at(handle.tuning().class_curves[object_class], static_cast<int32_t>(confidence));
    }
}

void mend_locus_gains(sa_handle_t& handle)
{
    for (sa_locus_point_t& point : handle.nvram.data.grey_point.locus) {
        // One zero is enough to reset both gains: a pair of 0 and 700 becomes the unit gain twice,
        // as the remaining value alone would tint the point.
        if (point.gain[0] == 0 || point.gain[1] == 0) {
            AWB_LOG_ALWAYS(handle.log(), "[Error] Wrong configuration (GP-PFG) and reset \n");
            point.gain[0] = point.gain[1] = AWB_GAIN_UNIT;
        }
    }
}

void take_tuning(sa_handle_t& handle, const awb_aisanvram_Param& stored)
{
    // Comes first because the steps below read the tuning from the handle. The record is kept in
    // plain form under the plain key, so a later copy of it, such as the one sa_init makes, is not
    // unscrambled twice.
    handle.nvram = {stored.config_id, stored.enable, NVRAM_KEY_PLAIN, unscrambled(stored.key, stored.data)};
    const sa_tuning_t& tuning = handle.tuning();
    SunTables& tables = handle.tables;
    tables.min_step_percent = tuning.min_step;
    // The percentage becomes a step in 1024ths: 5 percent is 51.
    tables.min_step = percent_of(kSunUnit, tuning.min_step);
    build_grey_limit(handle);
    AWB_LOG(handle.log(), "[AWBSA] Date(%d), Ver(%d), AlgVer(%d), MinSt(%d, %d), CstrSpeed(%d, %d)\n", tuning.date,
            tuning.version, tuning.algo_version, tables.min_step_percent, tables.min_step, 0, 100);
    for (int32_t scene = 0; scene < SA_SCENE_NUM; ++scene)
        merge_scene(handle, scene);
    take_reference_whites(handle);
    build_cell_weights(handle);
    mend_locus_gains(handle);
}

} // namespace

AssistResult sa_set_nvram(uint32_t sensor_index, const awb_aisanvram_Param* nvram)
{
    sa_handle_t* handle = find_sun_assist(sensor_index);
    if (!handle)
        return AssistResult::kNoHandle;
    // A null record loads nothing, and the enable state is then taken again from the record
    // already held. A refused one only clears the enable word, so the tables of an earlier load
    // stay in place.
    if (nvram && is_acceptable(*handle, *nvram))
        take_tuning(*handle, *nvram);
    else if (nvram)
        handle->nvram.enable = 0;
    // Only the enable word's low byte counts.
    handle->current_enable = static_cast<uint8_t>(handle->nvram.enable) != 0;
    // Reached with a refused or null record as well, and the result is kOk in those cases too;
    // whether the assist is on shows in current_enable.
    handle->state = SunLifeCycle::kTuned;
    return AssistResult::kOk;
}

} // namespace awb
