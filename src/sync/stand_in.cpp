// The sync of a camera that has no sync state.
#include "sync/sync.h"

namespace awb {

// This entry and the ones after it ignore their arguments, and those with a result report 0, so a
// caller needs no branch of its own for such a camera. awb_sync_feature_ctrl leaves its output
// untouched.
uint32_t awb_algo_sync_create(uint32_t)
{
    return 0;
}
uint32_t awb_algo_sync_cmn_init(uint32_t, ControlInput)
{
    return 0;
}
uint32_t awb_algo_sync_main(uint32_t, ControlInput)
{
    return 0;
}
uint32_t awb_algo_sync_destroy(uint32_t)
{
    return 0;
}
uint32_t awb_sync_feature_ctrl(uint32_t, awb_sync_feature_t, ControlInput, ControlOutput)
{
    return 0;
}

void awb_sync_set_stat_window(uint32_t, const awb_sync_stat_window_t&) {}
void awb_sync_seed(uint32_t, const SyncSeed&) {}
void awb_sync_publish(uint32_t, const SyncFrame&, const awb_main_input_t&, const awb_output_t&) {}

} // namespace awb
