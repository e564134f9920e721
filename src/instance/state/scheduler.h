// How far the estimate has come, and what paces it.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"
#include "runtime/relaxed.h"

namespace awb {

/// The stage of an estimate that runs next.
enum CoreState : uint32_t {
    AWB_CORE_STATE_INPUT = 0,
    AWB_CORE_STATE_PREPARE = 1,
    AWB_CORE_STATE_PB_STAT = 2,
    AWB_CORE_STATE_ESTIMATE = 3,
    AWB_CORE_STATE_DONE = 4,
};

constexpr CoreState next_stage(CoreState state)
{
    return state < AWB_CORE_STATE_DONE ? static_cast<CoreState>(state + 1) : state;
}

/// The brightness and colour of a whole frame.
struct SceneSignature {
    int32_t green = 0;
    int32_t green_over_red = 0; ///< 4096 = 1.0
    int32_t green_over_blue = 0;
};

/// How far two signatures lie apart, in 1/1024 of the earlier one.
struct SceneChange {
    int32_t green = 0;
    int32_t red = 0;
    int32_t blue = 0;

    int32_t total() const { return green + red + blue; }
};

/// What the cache and the latency detector have in common.
struct Detector {
    Relaxed<uint32_t> enable; ///< 1 is on; every frame sets it from the tuning
    awb_frame_sums_t sums{};  ///< posted by the host; guarded by AWB_MUTEX_MAIN
    SceneSignature previous;
    int32_t startup_frames = 0;

    // For the debug information.
    SceneChange change;          ///< of the last frame that could be compared
    SceneChange detected_change; ///< of the last frame that counted as a change of scene
};

/// Slows the estimate down while the scene is still.
struct CacheDetector : Detector {
    int32_t cycle = 0; ///< the processing cycle of a still scene
    bool hit = false;  ///< this frame's cycle was stretched to it
    int32_t hit_frames = 0;
    int32_t estimated_frames = 0; ///< that started an estimate
    int32_t total_frames = 0;
    bool cct_changed = false; ///< the host chose a colour temperature since the last frame
};

/// Asks for a whole estimate at once, a quick shot, after a sudden change.
struct LatencyDetector : Detector {
    int32_t limited_cycle = 0; ///< the fewest frames between two quick shots, as of the last change
    bool hit = false;          ///< this frame ran one
    uint32_t detections = 0;   ///< changes that wait for theirs: a bit for the core state that each was seen in
};

enum class EstimatePath { kAutomatic, kManual, kMono };

struct SchedulerState {
    /// The bit of `stages_run` for a frame that ran none.
    static constexpr uint32_t kNoStage = 1u << AWB_CORE_STATE_DONE;

    CoreState core_state = AWB_CORE_STATE_INPUT;
    EstimatePath path = EstimatePath::kAutomatic; ///< that `core_state` belongs to

    int32_t cycle = 2; ///< frames that an estimate is spread over
    int32_t previous_cycle = 2;
    int32_t normal_cycle = 0; ///< as the rate controls asked for it
    int32_t proc_count = 0;   ///< frames since the last completed estimate
    int32_t quickshot_entry_cnt = 0;

    uint32_t stages_run = 0; ///< the core-state monitor: a bit for each stage run for `stages_request`
    uint32_t stages_request = 0;

    CacheDetector cache;
    LatencyDetector latency;
};

} // namespace awb
