// For a sensor without Bayer filters, the statistics are brought to RGB in software.
#pragma once

namespace awb {

struct awb_inst_t;

/// Passes the working buffer's blocks through the first matrix of the tuning, which leaves them with 8 bits.
void convert_non_bayer_blocks(awb_inst_t& inst);

} // namespace awb
