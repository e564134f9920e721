// The life cycle of the second generation's assists: colour sensor, sun assist, face white balance and map assist.
// Each step visits them in that order. A module's failure is logged and goes no further.
#pragma once

#include "chroma_eq/face.h"
#include "chroma_eq/results.h"

namespace awb {

struct awb_inst_t;

/// Constructs those that the tuning enables and that do not exist yet.
void awb2_subm_construct(awb_inst_t& inst);

/// A reload destroys only the modules that its tuning no longer enables; the instance's end destroys them all.
enum class SubModuleChoice { kDisabled, kAll };

void awb2_subm_destroy(awb_inst_t& inst, SubModuleChoice which);

/// Starts the modules afresh, at the end of an initialisation.
void awb2_subm_init(awb_inst_t& inst);

/// Hands the tuning to the modules, and then to the statistics adaptor and the presets.
void awb2_subm_set_nvram(awb_inst_t& inst);

/// Tells the assists the size of the grid of parent blocks.
void awb2_subm_set_config(awb_inst_t& inst);

/// Feeds the modules the host's new inputs and publishes their results as properties and maps.
void awb2_subm_run(awb_inst_t& inst);

/// The same for the sun assist alone.
awb_result_t awb2_subm_run_sun_assist(awb_inst_t& inst);

/// Lets each module write its fields of the debug block.
void awb2_subm_backup_dbg_info(awb_inst_t& inst);

/// Takes back from the face module the tuning that it reads, before the parameter set that holds it goes.
void awb2_face_release_tuning(awb_inst_t& inst);

/// Hands a face module that has had its tuning the one of the set just loaded, and with it the evaluators of its
/// LUTs, which the rebuild of the pool has dropped. A module built by this load waits for the init step.
void awb2_face_take_new_tuning(awb_inst_t& inst);

/// Passes the segmentation that the host has just posted to the face module, while the host's buffers are still there.
void awb2_hand_over_aifa_info(awb_inst_t& inst);

/// Runs face white balance outside an estimate, and gives its result in this module's own colours.
face_cust_result_t awb2_cust_face_awb_run(awb_inst_t& inst);

} // namespace awb
