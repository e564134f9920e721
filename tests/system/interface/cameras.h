// The set-ups that the tests of the interface and of the frame share.
#pragma once

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"
#include "support/sample_camera.h"

namespace awb::test {

/// A camera that takes its tuning from NVRAM, in the given mode.
inline sim::Setup from_nvram(uint32_t awb_mode = AWB_MODE_AUTO)
{
    return {.source = sim::TuningSource::kNvram, .awb_mode = awb_mode};
}

/// It lies in no light's area, so a manual mode gives its gain unchanged.
inline sim::Scene green_wall()
{
    return sim::Scene({100, 1500, 100});
}

} // namespace awb::test
