// Everything that the library knows about one sensor.
#pragma once

#include <cstdint>

#include "hwstat/adaptor.h"
#include "instance/generation.h"
#include "instance/light_stats.h"
#include "instance/parent_blocks.h"
#include "instance/prefer_color.h"
#include "instance/state/calibration.h"
#include "instance/state/debug.h"
#include "instance/state/frame.h"
#include "instance/state/gains.h"
#include "instance/state/host_inputs.h"
#include "instance/state/manual.h"
#include "instance/state/modules.h"
#include "instance/state/preset.h"
#include "instance/state/scheduler.h"
#include "instance/state/stat_buffers.h"
#include "instance/state/switches.h"
#include "instance/state/tuning.h"
#include "instance/state/window.h"
#include "runtime/log.h"

namespace awb {

/// Some 200 KB: keep it off the stack. A new one holds the defaults that a create leaves.
struct awb_inst_t {
    uint32_t sensor_index = 0;
    const Generation* generation = nullptr; ///< that made it, whatever the slot says by now

    SharedLogger log; ///< the printers in use and the log level
    ExternalFunctions ext;
    DebugSwitches switches;

    // What the host gave.
    HostContext host;
    AssistInputs assist_inputs;
    StatWindow window;
    ManualState manual;
    pwb_ctx_t preset;
    Tuning tuning{};
    TuningSource tuning_source;

    // What follows from that.
    awb_cal_illum_t calibration;
    CommonVariables common;

    // A frame, from its statistics to its gains.
    hw_adapt_ctx_t adaptor;
    BufferManager bufmgr;
    HostBlockStatistics host_statistics;
    WorkingBuffer working_buf;
    SchedulerState scheduler;
    FrameState frame;
    ParentBlocks parent_blocks;
    LightStatistics light_stats;
    awb1_light_prob_t light_prob; ///< all zero on the second generation
    PreferColorState prefer_color;
    Gains gains;

    DebugState debug;
    Modules modules;

    bool is_gen2() const { return generation->id == Generation::Id::kSecond; }
    awb_rotation_t rotation() const { return window.config.rotation; }

    /// For the lines that automatic test tools read and that the log level also turns on.
    Logger cat_log() const { return log.at(log.level != 0 || switches.auto_test != 0); }
};

} // namespace awb
