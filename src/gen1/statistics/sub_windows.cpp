/*
 * Picks out parent blocks that lie in a special window of their light's area and sums them by
 * window. A block has one light, so it enters one sum at most; the sunset keeps colours where the
 * others keep points.
 */
#include "gen1/statistics/sub_windows.h"

#include "instance/parent_blocks.h"
#include "instance/state/tuning.h"

namespace awb {
namespace {

// The origin is a corner: the window is open toward larger x and smaller y, and points on its
// edges are outside.
bool holds(const awb_sub_window_t& window, int32_t light_value, awb_xy_t point)
{
    return window.enable != 0 && light_value > window.lv.low && point.x > window.origin.x && point.y < window.origin.y;
}

bool is_sunset(const Tuning& tuning, int32_t light_value, awb_xy_t point)
{
    const awb_sunset_Param& sunset = tuning.sunset;
    return sunset.enable != 0 && light_value >= sunset.lv.low && point.x > tuning.awbarea.light[AWB_LIGHT_D].x_min &&
           point.x < sunset.x_max;
}

} // namespace

void SubWindows::add(const Tuning& tuning, int32_t light_value, const awb_pb_stat_t& block)
{
    const awb_xy_t point = point_of(block);
    if (block.light == AWB_LIGHT_F && holds(tuning.subwinf.window, light_value, point))
        fluorescent.add(point);
    if (block.light == AWB_LIGHT_CWF && holds(tuning.subwincwf.window, light_value, point))
        cool_white.add(point);
    if (block.light == AWB_LIGHT_D && is_sunset(tuning, light_value, point)) {
        ++sunset_count;
        sunset_sum += color_of(block);
    }
}

} // namespace awb
