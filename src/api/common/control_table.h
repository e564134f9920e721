// The tables that the common handler works from, one for each topic.
#pragma once

#include <span>

#include "chroma_eq/chroma_eq.h"
#include "core/control_row.h"

namespace awb {

using ControlTable = std::span<const Control>;

ControlTable setup_controls();
ControlTable context_controls();
ControlTable statistics_controls();
ControlTable result_controls();
ControlTable custom_controls();
ControlTable tuning_controls();
ControlTable manual_controls();
ControlTable assist_controls();
ControlTable hdr_controls();
ControlTable sync_controls();

} // namespace awb
