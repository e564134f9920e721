// Reads and writes a camera's HDR registers, whichever ISP generation they are laid out for.
#pragma once

#include <cstdint>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/sync.h"
#include "runtime/gain.h"

namespace awb {

/// How the registers of a pair of cameras are to be read.
struct IspFormat {
    uint32_t platform = HW_ADAPT_PLF_V7_0;
    /// On ISP 8.0 the short exposure's matrix may also carry a colour matrix. Its gain then travels beside it.
    bool blends_ccm = false;

    /// For the log; null for a generation without HDR registers.
    const char* name() const;
    bool has_hdr() const { return name() != nullptr; }
};

/// What a camera's registers say of its frame.
struct HdrPick {
    uint32_t enable = 0;
    awb_gain_t se_gain{};
    int32_t start_node = 0;
    int32_t stop_node = 0;

    bool enabled() const { return enable == 1; }
    int32_t node_span() const { return stop_node - start_node; }
};

/// The gains of both exposures and the way between them.
struct HdrGains {
    awb_gain_t le_gain;
    awb_gain_t se_gain;
    awb_slopes_t slopes;
};

awb_sync_isp_record_t head_of(const awb_hw_info_t& registers);

/// The short exposure's gain in `record`, or `beside` where the registers do not show it.
awb_gain_t read_se_gain(IspFormat format, const awb_sync_isp_record_t& record, const awb_gain_t& beside);

/// Of the camera's last frame. Nothing is enabled on a generation without HDR registers.
HdrPick pick_hdr(IspFormat format, const awb_standby_info_t& camera);

/// Writes the registers of `own` with synchronised gains. `se_synced` is false when only one camera is in HDR.
/// A blended colour matrix is always the master's.
void write_synced_registers(IspFormat format, const awb_sync_isp_record_t& own, const awb_sync_isp_record_t& master,
                            const HdrGains& gains, bool se_synced, awb_hw_info_t& out);

/// Puts the camera's two standby gains into the registers that the host programs.
void write_standby_registers(IspFormat format, const HdrPick& pick, awb_standby_info_t& camera);

/// The signed values of a colour matrix as the ISP holds it.
Matrix3 decode_ccm(const int32_t (&words)[9]);

} // namespace awb
