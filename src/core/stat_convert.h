// Turns a frame's statistics into the blocks of the working buffer, and those of HDR white balance.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// What the host says about a frame for its conversion.
struct ConversionHints {
    VirtualGamma vgamma; ///< the instance's own is used when both points are 0
    uint32_t info_word = 0;
};

inline ConversionHints hints_of(const awb_main_input_t& in)
{
    return {{in.vgamma_tp, in.vgamma_ct}, in.adaptor_info};
}

/// Converts posted statistics.
void hls_converter(awb_inst_t& inst, const bufmgr_buf_t& buffer, const ConversionHints& hints);

/// Converts the host's own block statistics, which must have the multi-exposure size of the ISP platform.
void hls_converter(awb_inst_t& inst, const HostBlockStatistics& statistics, const ConversionHints& hints);

/// Parses and converts the raw statistics that the main input points at.
void aao_converter(awb_inst_t& inst, const awb_main_input_t& in);

/// Whether the ISP's statistics of a frame with this HDR ratio and mode hold two exposures.
bool is_multi_exposure(const awb_inst_t& inst, uint32_t hdr_ratio, uint32_t hdr_mode);

/// What the adaptor needs of the tuning and the module's calibration.
hw_adapt_cal_t adaptor_calibration(const awb_inst_t& inst);

} // namespace awb
