// How likely each scene is, from the share of the frame that its objects take, and what that does to the lights'
// daylight probabilities.
#include <algorithm>

#include "assists/sun/handle.h"

namespace awb {
namespace {

/// From this many frames on, a probability moves from their mean and not from the last one.
constexpr int32_t kFramesForMean = 4;

/// 1024 when every block passed the check, 512 when none did.
int32_t check_weight(uint8_t check, int32_t score, int32_t blocks)
{
    // A score of 2 per block is the full mark: 4 blocks with a score of 6 give 6 * 1024 / 8 = 768.
    // An item whose check is not set to 1 gets the full 1024, whatever its score.
    return check == 1 ? awb_div_round(score * kSunUnit, 2 * blocks) : kSunUnit;
}

// Needs a scene total and a cell count above 0, as it divides by both; raw_probability sees to
// that before the call.
int32_t item_contribution(const sa_handle_t& handle, int32_t scene, int32_t index)
{
    // One index picks the tuned item, its cells in the map and its blocks from the pass, so these
    // three lists must stay in the same order.
    const sa_obj_item_t& item = handle.tables.scenes[scene].items[index];
    const ItemCells& cells = handle.map.scenes[scene].items[index];
    const ItemBlocks& blocks = handle.pass.items[scene][index];
    // The share of the scene's cells, scaled by the item's weight: 300 of 1200 cells at weight
    // 4096 give an area of 1024.
    const int32_t area = awb_div_round(cells.count * item.weight, handle.map.scenes[scene].total);
    const int32_t confidence = awb_div_round(cells.weight_sum, cells.count);
    const int32_t xy = check_weight(item.xy_check, blocks.xy_score, blocks.count);
    const int32_t luma = check_weight(item.luma_check, blocks.luma_score, blocks.count);

    // Item weights well above 1.0 are usual, as a part of the frame is to make the scene certain.
    const int64_t trust = (int64_t{xy} * confidence * luma + (1 << 19)) >> 20;
    // The divisor takes lv_weight as a percentage and brings the rest back to 1024ths. A trust of
    // 512, an area of 2048 and an lv_weight of 100 make 1024. The product outgrows 32 bits easily,
    // hence the 64-bit trust.
    const auto contribution = static_cast<int32_t>(awb_div_round64(trust * area * cells.lv_weight, 100 * kSunUnit));
    AWB_LOG(handle.log(), "[AWBSA][%d] scn(%d), itm(%d), Cnt(%d), Wei = %d x %d x %d x %d x %d -> %d \n", handle.frame,
            scene, index, cells.count, area, confidence, cells.lv_weight, xy, luma, contribution);
    return contribution;
}

// Adds up the items without an upper bound, so several large objects can pass 1024;
// next_probability does the clamping.
int32_t raw_probability(const sa_handle_t& handle, int32_t scene)
{
    const SceneCells& cells = handle.map.scenes[scene];
    int32_t sum = 0;
    // A total of 0 ends the loop before it starts and gives 0. merge_scene sets that total when
    // the item list changes, so that old cell counts are not read against new items.
    for (int32_t i = 0; cells.total != 0 && i < handle.tables.scenes[scene].count; ++i) {
        if (cells.items[i].count > 0)
            sum += item_contribution(handle, scene, i);
    }
    return sum;
}

// Divides by the number of frames held, so it must not run on an empty history; next_probability
// asks for it from 4 frames on.
int32_t recent_mean(const SunHistory& history, int32_t scene)
{
    int32_t sum = 0;
    for (const SceneProbabilities& frame : history.scenes.slots())
        sum += frame[scene];
    return div_trunc(sum, history.scenes.size());
}

int32_t next_probability(const sa_handle_t& handle, int32_t scene)
{
    const int32_t raw = raw_probability(handle, scene);
    // The clamp comes before the scaling by strength. A raw sum of 3000 would otherwise outweigh a
    // low strength and still come out high.
    const int32_t target = handle.at_strength(std::clamp(raw, 0, kSunUnit));
    const bool from_mean = handle.history.scenes.size() >= kFramesForMean;
    const int32_t remembered = from_mean ? recent_mean(handle.history, scene) : handle.history.smoothed[scene];
    // Without smoothing the start is the target itself, which leaves follow() no gap to close.
    const int32_t previous = handle.smoothing() ? remembered : target;
    const int32_t next = handle.follow(previous, target);
    if (from_mean) {
        AWB_LOG(handle.log(),
                "[AWBSA][%d] SceneProb(%d) = %d, (Avg, Curr) = (%d, %d), speed(%d), Pure(%d), strength(%d) \n",
                handle.frame, scene, next, previous, target, handle.tuning().speed, raw, handle.map.strength);
    } else {
        AWB_LOG(handle.log(), "[AWBSA][%d] SceneProb(%d) = %d = (Tmp)%d -> (Curr(%d), Speed(%d) (smooth)\n",
                handle.frame, scene, next, previous, target, handle.tuning().speed);
    }
    return next;
}

/// Here the fade speed is the part that a probability keeps.
void fade_probabilities(sa_handle_t& handle)
{
    for (int32_t scene = 0; scene < SA_SCENE_NUM; ++scene) {
        int32_t& probability = handle.history.smoothed[scene];
        // The speed is read on a scale from 0 to 100 between nothing and the present value: at 75,
        // a probability of 800 goes to 600 before the minimum step is considered.
        probability =
            awb_interp_step_limited(handle.tuning().fade_speed, handle.tables.min_step, 100, 0, probability, 0);
        AWB_LOG(handle.log(), "[AWBSA][%d] SceneProb(%d) = %d, (fadeout)\n", handle.frame, scene, probability);
    }
}

} // namespace

void update_scene_probabilities(sa_handle_t& handle)
{
    SunHistory& history = handle.history;
    // While fading, only the smoothed values move; the published probabilities and the frame
    // history stay as they are. With the assist neither fading nor active, nothing changes at all.
    if (handle.fading()) {
        fade_probabilities(handle);
    } else if (handle.active()) {
        for (int32_t scene = 0; scene < SA_SCENE_NUM; ++scene)
            history.smoothed[scene] = next_probability(handle, scene);
        history.probabilities = history.smoothed;
        // Pushed after the loop, so that next_probability takes its means from earlier frames
        // alone.
        history.scenes.push(history.probabilities);
    }
}

int32_t sa_adjust_day_prob_scene(uint32_t sensor_index, int32_t light, int32_t day_prob)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    if (!handle)
        return day_prob;
    // A reference, as the write below must reach the history: during a fade it carries the
    // smoothed value of scene 0 over to the one that sa_get_state reports.
    int32_t& outdoor = handle->history.probabilities[0];
    if (handle->fading())
        outdoor = handle->history.smoothed[0];
    // With no outdoor probability the input goes back as it came, without the clamp to 0..100.
    if (outdoor < 1)
        return day_prob;

    const int32_t kept_outdoors = lv_curve_at(handle->tuning().day_prob[light], handle->algo_light_value);
    // The curve gives the part kept when the scene is certain, and the probability blends between
    // that and all of it. With 256 from the curve and a probability of 512, the cut is 768 * 512 /
    // 1024 = 384, so 640 is kept and a day_prob of 80 becomes 50.
    const int32_t kept = kSunUnit - awb_shift_round((kSunUnit - kept_outdoors) * outdoor, 10);
    const int32_t adjusted = std::clamp(awb_shift_round(day_prob * kept, 10), 0, 100);
    AWB_LOG(handle->log(), "[AWBSA][%d] DayP-Light(%d), Orig(%d), New(%d), scnP(%d), InvDelta(%d) \n", handle->frame,
            light, day_prob, adjusted, outdoor, kept);
    return adjusted;
}

} // namespace awb
