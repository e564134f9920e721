// The state of HDR white balance.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chroma_eq/frame.h"
#include "instance/state/scheduler.h"
#include "instance/state/stat_buffers.h"
#include "runtime/gain.h"

namespace awb {

enum HdrMethod : uint32_t {
    kHdrMethodNone = 0,
    kHdrMethodVirtualGamma = 1,
    kHdrMethodTwoExposures = 2, ///< the ISP delivers the statistics of both in one buffer
};

struct hdrwb_handle_t {
    CoreState stage = AWB_CORE_STATE_INPUT; ///< the scheduler drives it beside the estimate's own

    Relaxed<uint32_t> hdr_wb_method = kHdrMethodNone; ///< also read by the thread that posts statistics
    bool vhdr_en = false;                             ///< this frame has two exposures
    bool se_hdr_en = false;                           ///< it has one, whose highlights are balanced apart
    bool roi_en = false;                              ///< standing down for weight control
    bool runtime_enable = false;                      ///< this estimate balances the short exposure

    std::unique_ptr<BlockArray> se_stat_buf; ///< the adaptor fills it
    std::vector<awb_pb_stat_t> se_cb_stat;   ///< every block of the grid, classified; filled in simulation only

    awb_hdr_ccm_t ccm{};
    std::array<awb_gain_t, AWB_LIGHT_NUM> light_gains{};

    awb_gain_t se_output_gain = kUnityGain;
    bool se_output_valid = false;
    int32_t se_cct = 0; ///< of `se_output_gain`; `estimate_cct` sets it
};

} // namespace awb
