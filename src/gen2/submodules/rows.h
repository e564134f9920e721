// What the framework does with each assist. The steps are also taken for a module that does not exist, which then
// counts as switched off.
#pragma once

#include "chroma_eq/results.h"
#include "gen2/state.h"
#include "instance/instance.h"

namespace awb {

/// Null where a module has nothing to do. `set_nvram` and `run` need a tuning from the database.
struct awb2_subm_ops_t {
    using Step = awb_result_t (*)(awb_inst_t& inst, awb2_only_part_t& gen2);

    Step construct;
    Step destroy;
    Step init;
    Step set_nvram;
    Step run;
    Step backup_dbg_info;
    Step set_config = nullptr;
};

extern const awb2_subm_ops_t kColorSensorRow;
extern const awb2_subm_ops_t kSunAssistRow;
extern const awb2_subm_ops_t kFaceRow;
extern const awb2_subm_ops_t kMapAssistRow;

} // namespace awb
