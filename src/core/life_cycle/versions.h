// The versions of the library's pieces, as the log and the debug information report them to tools.
#pragma once

#include <cstdint>

#include "chroma_eq/debug_info.h"

namespace awb {

inline constexpr awb_dbg_versions_t kVersions{
    .build = 12257, .interface_version = 9025001, .exif = 37377, .param = 9181001, .nvram = 9181001};

inline constexpr uint32_t kFirstGenerationVersion = 201126001;
inline constexpr uint32_t kFaceVersion = 221202;
inline constexpr uint32_t kSunAssistVersion = 2011061100;
inline constexpr uint32_t kMapAssistVersion = 2011061100;
inline constexpr uint32_t kPresetVersion = 2011061100;
inline constexpr uint32_t kAdaptorVersion = 2204261500;

} // namespace awb
