// Turns the rates that the host and the tuning ask for into processing cycles, the frames that one estimate may take.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// The frames per second that the ISP delivers: the sensor's rate, or less during a long exposure. 0 without exposure.
float isp_rate(const awb_main_input_t& in);

/// The shortest cycle that gives no more than `target_fps` estimates a second; 1 when the ISP is slower than that.
int32_t get_awb_proc_cycle_by_exposure(const Logger& log, const awb_main_input_t& in, float target_fps);

/// The cycle for `target_fps` estimates a second at 30 frames a second.
int32_t cycle_at_30_fps(int32_t target_fps);

/// Limits a cycle to at least one frame and at most four seconds.
int32_t limit_cycle(int32_t cycle, const awb_main_input_t& in);

/// The cycle by the first rate control that is on, not yet limited.
int32_t normal_cycle(const awb_inst_t& inst, const awb_main_input_t& in);

/// Rates travel as integers, in thousandths.
constexpr float to_fps(int32_t rate)
{
    return static_cast<float>(rate) / 1000.0f;
}

} // namespace awb
