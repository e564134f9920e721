/*
 * Builds the sample tuning from a zeroed one in three steps that share one calibration.
 */
#include "simulator/tuning/tuning.h"

namespace sim {

Tuning sample_tuning(const Sensor& sensor)
{
    const Calibration calibration(sensor);
    Tuning tuning{};
    tune_common(tuning, calibration);
    tune_first_generation(tuning, calibration);
    tune_second_generation(tuning, calibration);
    return tuning;
}

} // namespace sim
