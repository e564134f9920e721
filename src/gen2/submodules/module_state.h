// What the second generation keeps for and of its four assists.
#pragma once

#include <array>
#include <cstdint>

#include "assists/color_sensor/records.h"
#include "assists/sun/records.h"
#include "face/records.h"

namespace awb {

enum awb2_subm_id : uint32_t { AWB2_SUBM_CS = 0, AWB2_SUBM_SA, AWB2_SUBM_FACE, AWB2_SUBM_MA, AWB2_SUBM_NUM };

enum class EnableRequest : uint32_t { kNone = 0, kEnable = 1, kDisable = 2 };

/// What the host has asked for; a request lasts until the next. The records are in `awb_inst_t::assist_inputs`, where
/// the common handler marks all but the face boxes as new. A run clears the mark of each that it takes.
struct awb2_subm_input_t {
    EnableRequest color_sensor_request = EnableRequest::kNone;
    EnableRequest sun_request = EnableRequest::kNone;
    EnableRequest aifa_request = EnableRequest::kNone;
    EnableRequest map_request = EnableRequest::kNone;
    bool fd_is_new = false;
};

/// The debug properties of face white balance.
struct FaceSwitches {
    int32_t enable = 0;
    int32_t disable = 0;
    int32_t aifa_enable = 0;
    int32_t aifa_disable = 0;
    int32_t dump_enable = 0;
};

struct SubModules {
    std::array<bool, AWB2_SUBM_NUM> enable{}; ///< by the tuning
    std::array<bool, AWB2_SUBM_NUM> constructed{};
    awb2_subm_input_t input;
    SunLogSwitches sun_switches = kUnsetSunLogSwitches; ///< as the debug properties last set them
    FaceSwitches face_switches;
    /// The face has had its tuning from the set-NVRAM step since it was built, so a reload may hand it the new one.
    bool face_tuned = false;

    // Of the last run.
    csast_result_t color_sensor_result{};
    face_result_t face_result;
};

} // namespace awb
