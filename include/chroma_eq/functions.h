/* The functions that drive an instance. Each takes the index of its sensor, 0 to 19.
 *
 * Instances are independent. Within one, statistics may be posted and the debug blocks read while another thread
 * runs a frame; all other calls must take turns. */
#ifndef CHROMA_EQ_FUNCTIONS_H
#define CHROMA_EQ_FUNCTIONS_H

#include "chroma_eq/frame.h"
#include "chroma_eq/life_cycle.h"
#include "chroma_eq/results.h"
#include "chroma_eq/statistics.h"
#include "chroma_eq/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the database which generation the sensor is tuned for, and keeps the answer for awb_algo_create. `in` is an
 * awb_select_input_t, or shorter, and a path that it cuts is the default one; `out` is an optional uint32_t that takes
 * the awb_platform. On any failure that is 700, and the result may be a small status of the database.
 *
 * From then on until awb_algo_create, the sensor has no instance: awb_algo_init and its frames answer
 * E_LIBAWB_STATEMACHINE_ERROR, its controls E_LIBAWB_FUNC_UNAVAILABLE, awb_algo_dbg_ctrl E_LIBAWB_INVALID_INSTANCE,
 * and awb_algo_destroy E_LIBAWB_FUNC_UNAVAILABLE, or E_LIBAWB_INVALID_INSTANCE once the sensor has been created
 * before. Sensor 0 answers so from the start, until its first creation. */
AWB_EXPORT awb_result_t awb_algo_select(uint32_t sensor_index, const void* in, uint32_t in_size, void* out,
                                        uint32_t out_size);

/* Creates an instance of the selected generation, the first by default. An existing one starts afresh. For a sensor
 * index of 20 or more it answers E_LIBAWB_FUNC_UNAVAILABLE, where the other functions but awb_dump_create answer
 * E_LIBAWB_INVALID_INSTANCE. */
AWB_EXPORT awb_result_t awb_algo_create(uint32_t sensor_index);

/* Initialises the instance from NVRAM tuning. Without `out` it stays uninitialised. Rejected tuning is logged, and
 * the call still answers 0: the gains are then unity. */
AWB_EXPORT awb_result_t awb_algo_init(uint32_t sensor_index, const awb_init_input_t* in, awb_init_output_t* out);

/* Serves a request of control_ids.h. */
AWB_EXPORT awb_result_t awb_algo_ctrl(uint32_t sensor_index, uint32_t id, void* in, uint32_t in_size, void* out,
                                      uint32_t out_size);

/* Processes one frame. */
AWB_EXPORT awb_result_t awb_algo_main(uint32_t sensor_index, const awb_main_input_t* in, awb_output_t* out);

/* Releases all that the instance holds. It may come between any two calls of the sensor, but never while another
 * thread is in a call for it. Its later calls answer E_LIBAWB_INVALID_INSTANCE until it is selected or created
 * again. */
AWB_EXPORT awb_result_t awb_algo_destroy(uint32_t sensor_index);

/* Serves a request of debug.h. */
AWB_EXPORT awb_result_t awb_algo_dbg_ctrl(uint32_t sensor_index, uint32_t id, void* in, uint32_t in_size, void* out,
                                          uint32_t out_size);

/* Copies width x height block records to `out`, without their padding. */
AWB_EXPORT awb_result_t awb_algo_get_stat_ext(const awb_stat_ext_source_t* source, uint32_t unused, int32_t width,
                                              int32_t height, awb_stat_ext_block_t* out);

/* Starts recording the sensor's calls if "vendor.debug.awb.dumpif" is set. To be complete, it comes before all. It
 * answers 0 also when it records nothing, as for a sensor index of 20 or more. */
AWB_EXPORT awb_result_t awb_dump_create(uint32_t sensor_index);

AWB_EXPORT const char* chroma_eq_GetModuleVersionString(void);

/* Kept for hosts that link against them. The first returns its argument, the others E_LIBAWB_UNSUPPORT. */
AWB_EXPORT uint64_t save_awb_core_info(uint64_t value);
AWB_EXPORT awb_result_t awb_cali_create(void);
AWB_EXPORT awb_result_t awb_cali_destroy(void);
AWB_EXPORT awb_result_t awb_cali_ctrl(void);

#ifdef __cplusplus
}
#endif

#endif
