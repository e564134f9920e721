// The working block that only the first generation has.
#pragma once

#include <bitset>

#include "face/records.h"
#include "gen1/estimation/thresholds.h"
#include "gen1/extra_color/detection.h"
#include "gen1/input/weight_tables.h"
#include "gen1/modules/module_state.h"
#include "gen1/prediction/history.h"
#include "gen1/prediction/light_gain.h"
#include "gen1/statistics/luma_weight.h"
#include "gen1/statistics/parent_blocks.h"
#include "gen1/statistics/sky.h"
#include "gen1/statistics/sub_windows.h"
#include "instance/light_stats.h"
#include "runtime/light_area.h"

namespace awb {

struct awb1_only_part_t {
    // From the tuning.
    WeightTables weights;
    BrightnessTable brightness{};
    LightWeightTable light_weights;

    // Of the estimate under way.
    FrameThresholds thresholds;
    face_enable_state_t face_enable;
    FaceMask face_mask{};
    PerParentBlock<Rgb> block_sums{}; ///< those of the grid, before they were divided by 16
    awb_gain_t color_sensor_gain{};   ///< with its preference (csGain)
    SubWindows sub_windows;
    std::bitset<AWB_LIGHT_NUM> lights_present;
    PerLight<LightPrediction> predictions{};
    awb_gain_t temporal_gain{}; ///< what the history gave; zero when the frame was reliable

    // What outlasts an estimate, in whole or in part.
    ModuleState modules;
    ExtraColors extra_colors;
    Sky sky;
    TemporalHistory history;
    awb_light_prob_t last_light_prob{}; ///< of the last completed estimate
};

} // namespace awb
