/*
 * Finds a camera's sync state, tells the record format of its platform and holds the globals that
 * the cameras share.
 */
#include "sync/state.h"

#include "instance/slot.h"

namespace awb {

IspFormat SyncCamera::format() const
{
    const uint32_t platform = state.core.isp_platform;
    const bool ccm_tuned = inst.tuning.hdr.hdrconfig.ccm_enable == 1 && !inst.frame.multi_wb.active;
    // A tuned CCM counts only from HW_ADAPT_PLF_V8_0 on.
    return {platform, platform >= HW_ADAPT_PLF_V8_0 && ccm_tuned};
}

std::optional<SyncCamera> find_sync_camera(uint32_t sensor_index)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst || !inst->modules.sync)
        return std::nullopt;
    return SyncCamera{*inst, *inst->modules.sync};
}

SyncGlobals& sync_globals()
{
    static SyncGlobals globals;
    return globals;
}

} // namespace awb
