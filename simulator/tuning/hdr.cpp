#include "simulator/tuning/hdr.h"

namespace sim {

void tune_hdr(Tuning& tuning)
{
    config::awb_grouphdrwb_Param& group = tuning.hdrwb;
    // The brightest tenth of the picture places the level at which the gain starts to turn.
    group.hdrconfig = {.method2_enable = 1,
                       .turning_percentile = 100,
                       .turning_ratio_low = 200,
                       .turning_ratio_high = 1000,
                       .smooth_speed = 25};

    // Brighter blocks weigh more. With a much smaller shift the sums overflow.
    group.hdrblockweight.se = {.mode = AWB_LUMA_WEIGHT_PROPORTIONAL, .shift = 6};
    fill(group.hdrp1.probability, 100);
    fill(group.hdrdayprob.probability, 100);

    // These three have no "off": at 0 the short exposure only repeats the long one's gain.
    constexpr awb_hdr_ramp_t kAlwaysFull{.y0 = 256, .y1 = 256};
    group.hdrconfidence = {.block_count = kAlwaysFull, .distance = kAlwaysFull, .mixture = kAlwaysFull};
}

} // namespace sim
