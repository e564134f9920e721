// Converts between the face blocks of NVRAM and the three face records. NVRAM had no room to grow, so the fields that
// were added later lie in spare bytes of older ones.
#pragma once

#include "chroma_eq/nvram.h"
#include "instance/state/tuning.h"

namespace awb {

/// What NVRAM does not carry keeps its value, but for the switches of the segmentation map, which go off.
void face_nvram_to_param(const awb_nvram_face_t& nvram, Tuning& tuning);

awb_nvram_face_t face_param_to_nvram(const Tuning& tuning);

} // namespace awb
