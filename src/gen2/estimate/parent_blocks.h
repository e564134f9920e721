// The third stage: groups the statistics blocks into parent blocks of one light each, and fills the property maps.
#pragma once

#include "chroma_eq/results.h"

namespace awb {

struct awb_inst_t;

/// Does nothing without a tuning from the database. It cannot fail.
awb_result_t awb2_get_parent_blk_stat(awb_inst_t& inst);

} // namespace awb
