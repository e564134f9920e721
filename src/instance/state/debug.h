// What an instance keeps for those who debug it.
#pragma once

#include <cstdint>

#include "chroma_eq/debug_info.h"
#include "instance/state/gains.h"
#include "runtime/relaxed.h"

namespace awb {

/// The bits of the debug gain option.
enum DebugGainOption : uint32_t {
    kOverrideRawPregain = 1,
    kOverridePreviewGain = 2,
    kOverrideCaptureGain = 4,
    kBypassCustomGain = 8,
};

/// The state that the API recorder notes down.
struct awb_handle_info_t {
    int32_t light_value;
    uint32_t neutral_pb_total; ///< first generation only
    uint32_t cct;
    awb_gain_t asd_d65_gain;
    awb_gain_t asd_cwf_gain;
    awb_gain_t output_gain;
    uint32_t stable;
    awb_cct_info_t cct_info;
    awb_xy_t daylight_point;
};
AWB_ASSERT_SIZE(awb_handle_info_t, 132);

/// Where the first generation keeps its two debug records, for a module that writes its own rows into them.
struct awb1_dbg_bufs_t {
    awb_dbg_info_t* info = nullptr;
    uint32_t info_size = 0; ///< a smaller record takes no rows
    awb_dbg_data_t* data = nullptr;
    uint32_t data_size = 0;
};

/// The first record, when there is one and all of it.
inline awb_dbg_info_t* whole_info(const awb1_dbg_bufs_t& buffers)
{
    return buffers.info_size >= sizeof(awb_dbg_info_t) ? buffers.info : nullptr;
}

struct DebugState {
    uint32_t gain_option = 0; ///< bits of DebugGainOption
    uint32_t test_mode = 0;   ///< not 0 while a recording is replayed
    bool trace_opened = false;
    uint32_t stat_dump_count = 0; ///< conversions so far, which number the statistics dumps
    awb_handle_info_t handle_info{};
    Relaxed<uint32_t> request_number; ///< of the last frame, for the recorder on whichever thread it runs

    // Both blocks are guarded by AWB_MUTEX_DBG_INFO.
    awb_dbg_info_t info{};
    awb_dbg_data_t data{};
};

} // namespace awb
