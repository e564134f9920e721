#include "gen1/input/non_bayer.h"

#include <algorithm>
#include <span>

#include "core/statistics/block_walk.h"
#include "runtime/light_area.h"
#include "runtime/trace.h"

namespace awb {
namespace {

constexpr int32_t kMatrixBits = 10;
constexpr int32_t kMaxLevel = 255;

/// The tuned matrix stays replaced until the tuning is applied again.
void invert_previous_gain(awb_inst_t& inst)
{
    const awb_gain_t gain = inst.gains.last_output;
    AWB_LOG(inst.log, "previeous awb gain = (%d, %d, %d)\n", gain.r, gain.g, gain.b);
    const auto inverse = [](uint32_t channel) {
        return saturate_cast<int32_t>(float{AWB_GAIN_UNIT << kMatrixBits} / static_cast<float>(channel));
    };
    const Matrix3 diagonal{inverse(gain.r), 0, 0, 0, inverse(gain.g), 0, 0, 0, inverse(gain.b)};
    std::copy(diagonal.begin(), diagonal.end(), inst.tuning.nonbayer.matrices.m1);
}

uint16_t mix_channel(const int32_t* row, const awb_blk_stat_t& block)
{
    const int64_t sum = int64_t{row[0]} * block.r + int64_t{row[1]} * block.g + int64_t{row[2]} * block.b;
    return static_cast<uint16_t>(std::clamp<int64_t>((sum + (1 << (kMatrixBits - 1))) >> kMatrixBits, 0, kMaxLevel));
}

/// As the ISP does it: its shifts round down where awb_rgb_to_xy rounds toward zero.
int32_t classify(const awb_blk_stat_t& block, LightAreas areas, awb_rotation_t rotation)
{
    const auto log2 = awb_get_log2_lut();
    const int32_t difference = log2[block.b] - log2[block.r];
    const int32_t sum = log2[block.r] - 2 * log2[block.g] + log2[block.b];
    return awb_xy_light_area(
        {(difference * rotation.cos + sum * rotation.sin) >> 8, (sum * rotation.cos - difference * rotation.sin) >> 8},
        areas);
}

void sw_stat_opt(awb_inst_t& inst)
{
    const auto& matrix = inst.tuning.nonbayer.matrices.m1;
    const bool reclassify = inst.common.RcCnv == 0;
    for (awb_blk_stat_t& block : std::span(*inst.working_buf.blocks).first(inst.window.window_count())) {
        block = {mix_channel(&matrix[0], block), mix_channel(&matrix[3], block), mix_channel(&matrix[6], block),
                 block.flag};
        if (reclassify && block_light(block) != AWB_LIGHT_INVALID)
            block.flag = static_cast<uint16_t>((block.flag & 0xF0) |
                                               classify(block, inst.tuning.awbarea.light, inst.rotation()));
    }
}

} // namespace

void convert_non_bayer_blocks(awb_inst_t& inst)
{
    if (inst.host.sensor.use_previous_gain == 1)
        invert_previous_gain(inst);
    const auto& matrix = inst.tuning.nonbayer.matrices.m1;
    for (int32_t row = 0; row < 9; row += 3)
        AWB_LOG(inst.log, " coef| %4d %4d %4d |", matrix[row], matrix[row + 1], matrix[row + 2]);
    AWB_LOG(inst.log, "AWB none bayer sensor support enable.");

    const TraceSection section(inst.switches.trace, "sw_stat_opt");
    sw_stat_opt(inst);
}

} // namespace awb
