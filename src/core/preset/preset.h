// Preset white balance: the gain of the preset and manual modes.
//
// The blocks that lie near the chosen light decide, when there are enough of them. The fewer they are, the more the
// gain leans on the other plausible greys, held to the chosen light's area, and in the end on the mode's own gain.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"
#include "instance/light_stats.h"
#include "instance/state/preset.h"
#include "runtime/control.h"

namespace awb {

enum pwb_status_t : uint32_t {
    PWB_OK = 0,
    PWB_BAD_RECORD = 3,
    PWB_NOT_SERVED = 4,
};

enum pwb_ctrl_id_t : uint32_t {
    PWB_CTRL_SET_INFO = 1, ///< in PresetInfo
    PWB_CTRL_RUN = 2,      ///< in LightStatistics; out awb_gain_t, the target in the sensor's own colours
};

void pwb_construct(pwb_ctx_t& preset, const Logger& log);

/// Forgets the areas and the gains.
void pwb_init(uint32_t sensor_index, pwb_ctx_t& preset);
void pwb_set_nvram(pwb_ctx_t& preset, awb_xy_t mwb_half_range);
void pwb_notify(const pwb_ctx_t& preset, uint32_t event);

/// The steps of a sub-module's life in which this one has nothing to do.
inline void pwb_uninit(pwb_ctx_t& /*preset*/) {}
inline void pwb_set_input(pwb_ctx_t& /*preset*/) {}
inline pwb_status_t pwb_noop()
{
    return PWB_NOT_SERVED;
}

/// The input of PWB_CTRL_SET_INFO for a statistics configuration.
PresetInfo preset_info(const awb_stat_config_t& config);

/// An unknown id is ignored.
pwb_status_t pwb_ctrl(pwb_ctx_t& preset, uint32_t id, ControlInput in, ControlOutput out = {});

} // namespace awb
