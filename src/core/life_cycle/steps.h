// Where the life cycles of the two generations differ. All that they share is in this folder.
#pragma once

#include "chroma_eq/queries.h"
#include "instance/instance.h"

namespace awb {

/// Asks for a parameter set of the database.
struct TuningRequest {
    awb_db_paramMap selection{}; ///< by its keys or, when the sensor key is negative, by its IDs
    bool refresh = false;        ///< put it to use at once, not at the next init-done step
    bool force = false;          ///< apply it even when its IDs are those in force
};

struct LifeCycleSteps {
    /// Reads the debug properties.
    void (*read_properties)(awb_inst_t& inst);
    /// The first half of an initialisation: opens the database and starts the modules that need no tuning.
    void (*initialize_db)(awb_inst_t& inst, const awb_init_param_t& param);
    /// Takes the tuning from an init input or, when that is null, from the loaded parameter set.
    awb_result_t (*apply_tuning)(awb_inst_t& inst, const awb_init_input_t* in);
    /// Derives what depends on the tuning, once after each change.
    void (*update_common_param)(awb_inst_t& inst);
    /// The second half: the gains to start with. `gains` may be null.
    void (*initialize_done)(awb_inst_t& inst, const awb_init_gain_t* gains, const awb_init_output_t& out);
    awb_result_t (*load_db_data)(awb_inst_t& inst, const TuningRequest& request, awb_param_load_result_t& result);
    awb_scene_detect_info_t (*scene_detection)(const awb_inst_t& inst);
};

} // namespace awb
