// What HDR white balance needs from the working block of a generation, which lies above it.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/debug/hdr.h"
#include "hdrwb/settings.h"
#include "preference/processor.h"

namespace awb {

struct HdrFeed {
    int32_t outdoor_probability = 0; ///< by the sun assist, 1024 = certain

    // The first generation's.
    HdrExtraColorRows extra_color_rows{};

    // The second generation's. Its pointers are into its block.
    HdrExtraColorValues extra_color_values{};
    prefpx_state_t* preference = nullptr;
    const awb_preferencepx_Param* preference_tuning = nullptr;
    const awb2_prop_store_t* props = nullptr;
    const awb2_lut_pool_t* pool = nullptr;

    // Set while recorded results stand in for an estimate.
    const awb_hdr_exif_t* recording = nullptr;
    const PrefPxRecording* preference_recording = nullptr;
};

} // namespace awb
