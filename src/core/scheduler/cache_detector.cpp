/*
 * Lengthens the processing cycle while the scene holds still. For each frame `run_cache_detector`
 * works out the long cycle, compares the frame's sums with those of the last usable frame, and
 * returns either the long cycle or the one it was given. A frame that differs, or that cannot be
 * judged, sends the detector back through its start-up frames. The state lives in
 * `inst.scheduler.cache`, which the scheduler fills with sums and whose `cct_changed` it clears
 * after the frame.
 */
#include "core/scheduler/detectors.h"
#include "core/scheduler/rates.h"
#include "core/scheduler/scene_change.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

Logger detail_log(const awb_inst_t& inst)
{
    return detail_log(inst, inst.switches.cache_log_level);
}

// A `cache_rate` of 0 selects the fixed rate, which assumes 30 frames a second and does not pass
// through `limit_cycle`: a `cache_fixed_fps` of 5 gives 30 / 5 = 6 frames. Otherwise the rate is
// in thousandths and follows the ISP's real speed.
int32_t still_scene_cycle(const awb_inst_t& inst, const awb_main_input_t& in)
{
    const awb_misc_Param& misc = inst.tuning.misc;
    if (misc.cache_rate == 0)
        return cycle_at_30_fps(misc.cache_fixed_fps);
    return limit_cycle(get_awb_proc_cycle_by_exposure(inst.log, in, to_fps(misc.cache_rate)), in);
}

// Leaves `previous` alone. The start-up frames that follow overwrite it before it is compared
// again.
void start_over(CacheDetector& detector)
{
    detector.hit_frames = 0;
    detector.startup_frames = 0;
}

/// Turns the counts into percentages once they are large, which keeps their ratios.
void shrink_counts(CacheDetector& detector)
{
    constexpr int32_t kLargeCount = 1 << 20;
    if (detector.total_frames < kLargeCount)
        return;
    // With 524288 hits in 1048576 frames this leaves 50 and 100. `total_frames` has to be replaced
    // last, because both divisions need its old value.
    detector.hit_frames = div_trunc(detector.hit_frames * 100, detector.total_frames);
    detector.estimated_frames = div_trunc(detector.estimated_frames * 100, detector.total_frames);
    detector.total_frames = 100;
}

/// Says why when it is not.
bool is_still(const awb_inst_t& inst, const SceneSample& sample, int32_t cycle)
{
    const CacheDetector& detector = inst.scheduler.cache;
    const awb_change_thresholds_t& thresholds = inst.tuning.misc.cache_thresholds;
    const SceneChange& change = detector.change;
    // Reaching a threshold already counts as a change, so a threshold of 0 would let no frame pass
    // as still. The level is tested apart from the colours just to log its own reason.
    if (change.green >= thresholds.green) {
        AWB_LOG(detail_log(inst),
                "[%d][CDet] CoreStat:%d, Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d), G-Ratio:%d, Cycle:%d "
                "----------------> Reset by G-value",
                inst.sensor_index, inst.scheduler.core_state, AWB_SCENE_LOG_ARGS(sample, detector.previous),
                change.green, cycle);
        return false;
    }
    if (change.red >= thresholds.color || change.blue >= thresholds.color || change.total() >= thresholds.total) {
        AWB_LOG(detail_log(inst),
                "[%d][CDet] CoreStat:%d, Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d), Ratio(%d, %d, %d), Cycle:%d "
                "----------------> Reset by color",
                inst.sensor_index, inst.scheduler.core_state, AWB_SCENE_LOG_ARGS(sample, detector.previous),
                change.green, change.red, change.blue, cycle);
        return false;
    }
    return true;
}

void count_still_frame(awb_inst_t& inst, const SceneSample& sample, int32_t cycle)
{
    CacheDetector& detector = inst.scheduler.cache;
    // Tested before this frame is counted: with `cache_hit_frames` at 10, the eleventh still frame
    // in a row is the first hit. The second condition keeps a hit from shortening a cycle that is
    // already as long.
    detector.hit = detector.hit_frames >= inst.tuning.misc.cache_hit_frames && cycle < detector.cycle;
    count_frame(detector.hit_frames);
    count_frame(detector.startup_frames);
    AWB_LOG(detail_log(inst),
            "[%d][CDet] CoreStat:%d, Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d), Ratio(%d, %d, %d), Cycle:%d "
            "----------------> Hit (%d)",
            inst.sensor_index, inst.scheduler.core_state, AWB_SCENE_LOG_ARGS(sample, detector.previous),
            detector.change.green, detector.change.red, detector.change.blue, detector.hit ? detector.cycle : cycle,
            detector.hit_frames);
}

void compare_with_previous(awb_inst_t& inst, const SceneSample& sample, int32_t cycle)
{
    CacheDetector& detector = inst.scheduler.cache;
    // `is_still` reads the change from the detector, so it must be stored first.
    detector.change = scene_change(detector.previous, *sample.signature);
    if (is_still(inst, sample, cycle)) {
        count_still_frame(inst, sample, cycle);
    } else {
        // Keeps the change that ended the still period; `change` itself is overwritten at the next
        // comparison.
        detector.detected_change = detector.change;
        start_over(detector);
    }
}

void watch_scene(awb_inst_t& inst, int32_t cycle)
{
    CacheDetector& detector = inst.scheduler.cache;
    const SceneSample sample = sample_scene(inst, detector);
    // Without a signature there is nothing to compare, and `AWB_SCENE_LOG_ARGS` would dereference
    // an empty optional, so this log line prints the bare sums.
    if (!sample.signature || detector.cct_changed) {
        const int32_t blocks = inst.window.window_count();
        AWB_LOG(detail_log(inst),
                "[%d][CDet] CoreStat:%d, Curr(%d,%d,%d,%d), min:%d, max:%d, cct changed %d "
                "----------------> Reset by min,max",
                inst.sensor_index, inst.scheduler.core_state, sample.r, sample.gr, sample.gb, sample.b, blocks,
                kSaturatedLevel * blocks, detector.cct_changed);
        start_over(detector);
        return;
    }
    // The test includes the limit itself: with `cache_startup_frames` at 3, four frames just
    // refresh `previous` and the fifth is compared.
    if (detector.startup_frames <= inst.tuning.misc.cache_startup_frames)
        count_frame(detector.startup_frames);
    else
        compare_with_previous(inst, sample, cycle);
    detector.previous = *sample.signature;
}

// Runs before the frame's stages, so a core state of INPUT means that an estimate is about to
// start. The logged hit rate is the share of frames that start none: 25 starts in 100 frames give
// 75. At log level 1 the line appears on every hundredth frame.
void keep_score(awb_inst_t& inst)
{
    CacheDetector& detector = inst.scheduler.cache;
    if (inst.scheduler.core_state == AWB_CORE_STATE_INPUT)
        count_frame(detector.estimated_frames);
    count_frame(detector.total_frames);
    AWB_LOG_AT(inst.log, inst.switches.cache_log_level >= (detector.total_frames % 100 == 0 ? 1 : 2),
               "[%d][CDet] Enable:%d StartupCnt:%d HitFrmCnt:%d AlgPredictFrmCnt:%d TotalFrmCnt:%d "
               "-------------------> HitRate = %d ",
               inst.sensor_index, detector.enable.get(), detector.startup_frames, detector.hit_frames,
               detector.estimated_frames, detector.total_frames,
               100 - awb_div_round(detector.estimated_frames * 100, detector.total_frames));
}

} // namespace

int32_t run_cache_detector(awb_inst_t& inst, const awb_main_input_t& in, int32_t cycle)
{
    CacheDetector& detector = inst.scheduler.cache;
    // Must come before `watch_scene`, which weighs the given cycle against it. Clearing `hit` here
    // as well makes a one-shot frame, or one without windows, return `cycle` unchanged.
    detector.cycle = still_scene_cycle(inst, in);
    detector.hit = false;
    if (in.speed_mode != AWB_SPEED_MODE_ONE_SHOT) {
        shrink_counts(detector);
        if (inst.window.window_count() >= 1)
            watch_scene(inst, cycle);
    }
    keep_score(inst);
    return detector.hit ? detector.cycle : cycle;
}

} // namespace awb
