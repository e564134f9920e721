// The sample tuning of multi-camera sync, for both generations. Only a database can carry it.
#pragma once

#include "simulator/tuning/tuning.h"

namespace sim {

/// The slave follows the master fully and at once, with no cast of its own. When it becomes master it takes about half
/// a second to return to its own gain. Cameras with this tuning have the same field of view.
void tune_sync(Tuning& tuning, awbsync_method method, const Sensor& sensor = kSampleSensor);

/// `sample_tuning` with that.
Tuning sample_sync_tuning(awbsync_method method, const Sensor& sensor = kSampleSensor);

} // namespace sim
