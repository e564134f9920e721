// The gain of a flash picture, mixed from that of the preview with flash and that of the flash alone.
#pragma once

#include <cstdint>

#include "chroma_eq/manual.h"
#include "instance/instance.h"

namespace awb {

constexpr uint32_t fwb_get_cal_version()
{
    return 201;
}

constexpr uint32_t fwb_get_alg_version()
{
    return 7521001;
}

/// Also notes the gains in the debug information.
awb_gain_t fwb_cal_result_gain(awb_inst_t& inst, const awb_fwb_cal_input_t& in);

} // namespace awb
