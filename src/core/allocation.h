// The beginning and the end of an instance, which are the same for both generations.
#pragma once

#include "chroma_eq/results.h"
#include "instance/slot.h"

namespace awb {

/// Gives the slot an instance unless it has one, and sets it to "created". E_LIBAWB_INVALID_INSTANCE without memory.
awb_result_t awb_cmn_allocate(awb_algo_handle_t& slot);

/// Releases all that the instance owns and hands it to `generation` with its defaults. It keeps only its sensor index,
/// printers and hooks.
void awb_cmn_reset(awb_inst_t& inst, const Generation& generation);

/// Undoes a create whose generation got no memory for its block. Returns E_LIBAWB_NULL_POINTER.
awb_result_t abandon_instance(awb_algo_handle_t& slot);

/// Destroys the log buffer, the recorder and the instance. E_LIBAWB_INVALID_INSTANCE when there is no instance.
awb_result_t awb_cmn_destroy(awb_algo_handle_t& slot);

/// Closes the parameter database and leaves no pointer into it.
void release_database(awb_inst_t& inst);

/// Forgets the tuning of that sensor. 0, or -1 without an instance.
int reset_tuning_area(uint32_t sensor_index);

void reset_prefer_color_v20(awb_inst_t& inst);

} // namespace awb
