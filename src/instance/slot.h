// The table with one slot for each sensor index.
#pragma once

#include <cstdint>
#include <memory>

#include "chroma_eq/life_cycle.h"
#include "instance/generation.h"
#include "instance/instance.h"
#include "instance/owned.h"

namespace awb {

struct awb_api_dump_ctx_t;

struct awb_algo_handle_t {
    static constexpr int32_t kDestroyed = -1;

    int32_t sensor_index = 0; ///< written by select and create only; kDestroyed after a destroy
    Relaxed<awb_algo_state_t> state = AWB_ALGO_STATE_NONE; ///< frames move it while other threads make requests
    uint32_t platform = 0; ///< what the next create binds; never a way to tell which generation runs

    const Generation* generation = nullptr; ///< bound by the last create that knew its number
    awb_algo_ext_func_t ext{};              ///< null before the first create
    std::unique_ptr<awb_inst_t> instance;
    Owned<awb_api_dump_ctx_t> recorder;
};

/// Null for an index out of range.
awb_algo_handle_t* awb_get_handle(uint32_t sensor_index);

/// Each is null for an index out of range and for a sensor that has no such thing.
awb_inst_t* awb_get_inst(uint32_t sensor_index);
awb1_only_part_t* awb_get_gen1_part(uint32_t sensor_index);
awb2_only_part_t* awb_get_gen2_part(uint32_t sensor_index);

/// Makes the printers, hooks and log level of that sensor's instance the process-wide ones, if it has an instance.
void awb_ext_func_global_update(uint32_t sensor_index);

/// When the process-wide printers and hooks are that sensor's, puts the defaults in their place: the host's need not
/// outlive the sensor's instance. The log level stays. Returns once no line is left in printers that it has read
/// before.
void awb_ext_func_global_withdraw(uint32_t sensor_index);

/// The light code of a point by that sensor's tuned light areas; AWB_LIGHT_OUTSIDE without an instance.
int32_t awb_inst_light_area(uint32_t sensor_index, awb_xy_t point);

} // namespace awb
