/*
 * Gives the percentage by which the slave follows the master. In the foreground it interpolates
 * the blend table at the light value, and in a background sync it combines the scene probabilities
 * of both cameras.
 */
#include "sync/pair/weighting.h"

#include <algorithm>
#include <iterator>

#include "sync/pair/arithmetic.h"

namespace awb {
namespace {

/// How far a camera trusts its own white balance, given the scenes that it has detected.
int32_t scene_probability(const awbsync_backgroundsync_Param& tuning, const awb_sync_scene_info_t& scenes)
{
    // Disabled detection counts as no trust: on the master it makes the blend 0, on the slave it
    // leaves the master's probability as the blend.
    if (tuning.scene_detect_enable == 0)
        return 0;
    int32_t probability = 100;
    for (int i = 0; i < AWBSYNC_SCENE_CLASS_NUM; ++i) {
        if (tuning.class_enable[i] == 0 || scenes.detected[i] == 0)
            continue;
        std::array<int32_t, AWBSYNC_SCENE_POINTS> curve{};
        std::copy(std::begin(tuning.class_prob[i]), std::end(tuning.class_prob[i]), curve.begin());
        const auto share =
            static_cast<uint8_t>(awb_interp_sorted_table(scenes.probability[i], tuning.class_thr[i], curve));
        // Detected scenes multiply: shares of 80 and 50 leave 40. With none detected, 100 remains.
        probability = percent_of(probability, std::min<int32_t>(share, 100));
    }
    return probability;
}

int32_t get_scene_detect_blending_ratio(const awbsync_core_state_t& core)
{
    const int32_t master = scene_probability(core.prepared.master.bg, core.pair_input.master.scene_info);
    const int32_t slave = scene_probability(core.prepared.slave.bg, core.pair_input.slave.scene_info);
    // With the master at 80 and the slave at 30, the weight is 70 percent of 80, which is 56.
    const int32_t weight = percent_of(100 - slave, master);
    AWB_LOG(core.log(kLogGains), "[%s][%s] Scene detection prob: master:%d, slave:%d -> blending:%d \n", kSyncCoreTag,
            __func__, master, slave, weight);
    return weight;
}

} // namespace

int32_t sync_weighting(const awbsync_core_state_t& core)
{
    if (core.pair_input.bg_flag)
        return get_scene_detect_blending_ratio(core);
    const auto table = std::span(core.prepared.blend_ratio_tbl.blend_ratio).first<AWBSYNC_LUT_POINTS>();
    return getLutValue(core, core.pair_input.lut_lv(), table, 0, kLightValueStep);
}

} // namespace awb
