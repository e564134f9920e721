// Until the buffer manager and the common variables are built. Delete this file with them.
#include "core/buffer_manager.h"
#include "core/tuning/common_variables.h"

namespace awb {

[[gnu::weak]] bufmgr_buf_t* bufmgr_get_latest_buf(awb_inst_t&)
{
    return nullptr;
}
[[gnu::weak]] void bufmgr_release_buf(awb_inst_t&, bufmgr_buf_t&) {}
[[gnu::weak]] int32_t awb_mul_div_round(int32_t a, int32_t, int32_t)
{
    return a;
}

} // namespace awb
