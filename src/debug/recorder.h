// The API recorder: writes a sensor's calls and their records to files, from which they can be replayed.
#pragma once

#include <cstdint>

#include "chroma_eq/frame.h"
#include "chroma_eq/life_cycle.h"
#include "chroma_eq/results.h"
#include "runtime/control.h"

namespace awb {

/// Not 0: record.
inline constexpr const char* kRecorderProperty = "vendor.debug.awb.dumpif";

/// Gives the sensor's slot a recorder, unless it has one. 0, or 2 for a bad index or without memory.
uint32_t awb_api_dump_create(uint32_t sensor_index);

/// Ends the recording and frees the slot's recorder, if there is one.
void awb_api_dump_destroy(uint32_t sensor_index);

/// Starts recording, or pauses it with 0. These two answer 1 without a recorder.
uint32_t awb_api_dump_set_enable(uint32_t sensor_index, uint32_t enable);
uint32_t awb_api_dump_set_ext_func(uint32_t sensor_index, const awb_print_func_t& printers);

enum awb_api_dump_phase_t : uint32_t { AWB_API_DUMP_PHASE_BEFORE = 1, AWB_API_DUMP_PHASE_AFTER = 2 };

/// The hooks, which run before and after the call that they record. They answer E_LIBAWB_NULL_POINTER without a
/// recorder, or without an instance or a record that they need, and E_LIBAWB_UNSUPPORT while it is not recording.
awb_result_t awb_api_dump_algo_select(uint32_t sensor_index, ControlInput in, ControlOutput out,
                                      awb_api_dump_phase_t phase);
awb_result_t awb_api_dump_algo_create(uint32_t sensor_index, awb_api_dump_phase_t phase);
awb_result_t awb_api_dump_algo_init(uint32_t sensor_index, const awb_init_input_t* in, const awb_init_output_t* out,
                                    awb_api_dump_phase_t phase);
awb_result_t awb_api_dump_algo_main(uint32_t sensor_index, const awb_main_input_t* in, const awb_output_t* out,
                                    awb_api_dump_phase_t phase);
awb_result_t awb_api_dump_algo_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out,
                                    awb_api_dump_phase_t phase);

/// The replay knows the records of these two, but the library itself writes none.
awb_result_t awb_api_dump_algo_get_stat_ext(uint32_t sensor_index, const awb_main_input_t* in, uint32_t value,
                                            uint32_t width, uint32_t height, const awb_stat_ext_block_t* out,
                                            awb_api_dump_phase_t phase);
awb_result_t awb_api_dump_handle_awb(uint32_t sensor_index);

} // namespace awb
