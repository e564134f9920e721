// Panel damping: calms the white balance in front of a display whose picture keeps changing.
//
// Such a scene has few neutral blocks and a luma that swings from frame to frame. A rise of the luma together with
// the red gain arms the detector and the fall after it starts the damping, which every further swing feeds and every
// quiet frame wears down. While it lasts, the target is pulled toward the gain of the whole frame.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/panel_damping.h"
#include "runtime/control.h"
#include "runtime/gain.h"
#include "runtime/log.h"

namespace awb {

enum pdamp_status_t : uint32_t {
    PDAMP_OK = 0,
    PDAMP_DISABLED = 1,
    PDAMP_UNKNOWN_CTRL = 5,
    PDAMP_BAD_RECORD = 6,
};

enum pdamp_ctrl_id_t : uint32_t {
    PDAMP_CTRL_GET_ENABLE = 1, ///< out int32_t
    PDAMP_CTRL_RUN = 2,        ///< in PanelInput, out PanelOutput
};

struct PanelParam {
    awb_paneldamping_Param tuning;
    awb_xy_t daylight;    ///< from which the frame's distance is measured
    int32_t normal_speed; ///< of the convergence, without damping
};

struct PanelInfo {
    bool log;
    int32_t light_value;
    int32_t error_base; ///< the block count of which the tuned error shares are taken; 0 ignores errors
};

struct PanelInput {
    awb_gain_t target;
    awb_gain_t stat_cal;
    Rgb frame_sum;
    awb_xy_t frame_xy;
    int32_t block_count; ///< in frame_sum
    int32_t pb_count;    ///< of the grid
    int32_t neutral_pb_count;
    int32_t error_count;
};

struct PanelOutput {
    awb_gain_t gain; ///< not written while the damping is switched off
    int32_t sat_ratio;
    int32_t converge_speed;
    int32_t xy_distance;
};

/// What the detector remembers from frame to frame.
struct PanelDetector {
    static constexpr int32_t kHistorySize = 10;

    std::array<int32_t, kHistorySize> luma; ///< oldest first
    int32_t frames;                         ///< entries of `luma` in use
    int32_t swing;                          ///< between the brightest and the darkest of them
    awb_gain_t frame_gain;                  ///< of the last frame
    bool armed;
    int32_t level; ///< P1, percent
};

struct PanelDamping {
    uint32_t sensor_index = 0;
    Logger log;
    int32_t enable = 0;
    PanelParam param{};
    PanelInfo info{};
    PanelDetector detector{};
};

/// Takes the printers; each frame's information sets the level.
void pdamp_construct(PanelDamping& panel, const Logger& printers);
/// Forgets what the detector has seen.
void pdamp_init(uint32_t sensor_index, PanelDamping& panel);
/// The same, and the damping belongs to no sensor.
void pdamp_uninit(PanelDamping& panel);

/// Takes the tuning, each value limited to its range.
void pdamp_set_param(PanelDamping& panel, const PanelParam& param);
/// For each frame.
void pdamp_set_info(PanelDamping& panel, const PanelInfo& info);

/// Overrides the tuned switch until the next tuning.
void pdamp_set_enable(PanelDamping& panel, int32_t enable);
/// The damping takes no event; only event 0, which no stage raises, is logged.
void pdamp_notify(const PanelDamping& panel, uint32_t event);

/// PDAMP_BAD_RECORD for a record of the wrong size; PDAMP_CTRL_RUN answers PDAMP_DISABLED while it is switched off.
pdamp_status_t pdamp_ctrl(PanelDamping& panel, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
