// A complete tuning, and the sample that a new sensor's tuning can start from.
#pragma once

#include <type_traits>

#include "chroma_eq/life_cycle.h"
#include "dbaccessor/groups.h"
#include "simulator/sensor.h"
#include "simulator/tuning/calibration.h"

namespace sim {

/// One row of every parameter group, and the settings of the ISP that go with them.
struct Tuning {
    config::awb_groupnormal_Param normal;
    config::awb_grouphwstat_Param hwstat;
    config::awb_groupaisa_Param aisa;
    config::awb_groupaima_Param aima;
    config::awb_grouphdrwb_Param hdrwb;
    config::awb_grouplite_Param lite;
    config::awb_groupnormal2_Param normal2;
    config::awb_groupalgoselector_Param algoselector;
    config::awbsync_groupnormal_Param sync;
    awb_stat_config_t stat_config;
};

/// The plainest tuning that balances well, derived from the sensor's eight greys alone: every grey comes out neutral,
/// no cast is left on purpose, and every assist is off. An assist has a function of its own that switches it on.
Tuning sample_tuning(const Sensor& sensor = kSampleSensor);

/// The steps of `sample_tuning`.
void tune_common(Tuning& tuning, const Calibration& calibration);
void tune_first_generation(Tuning& tuning, const Calibration& calibration);
void tune_second_generation(Tuning& tuning, const Calibration& calibration);

/// The tuning as a host without a database hands it over: the NVRAM blocks and the statistics configuration.
/// They hold only the first generation's records, and some of those in part.
awb_init_input_t nvram_init_input(const Tuning& tuning);

/// Sets every entry of a table of any rank.
template <class Table, class Value>
void fill(Table& table, const Value& value)
{
    if constexpr (std::is_array_v<Table>) {
        for (auto& entry : table)
            sim::fill(entry, value);
    } else {
        table = value;
    }
}

} // namespace sim
