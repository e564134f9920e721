// The requests of the multi-camera sync. It checks their records itself, and the host never learns its answers.
#include "sync/sync.h"

#include "api/common/control_table.h"

namespace awb {
namespace {

// This and destroy need only the sensor index. No handler here checks that create, init, main and
// destroy come in order; that is left to the host and the sync.
void awb_cmn_sync_create(const awb_inst_t& inst)
{
    awb_algo_sync_create(inst.sensor_index);
}

// Passes the input on with its size, unopened. AWB_OK means that the call was delivered, not that
// the sync accepted the record.
awb_result_t awb_cmn_sync_init(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    awb_algo_sync_cmn_init(inst.sensor_index, in);
    return AWB_OK;
}

awb_result_t awb_cmn_sync_main(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    awb_algo_sync_main(inst.sensor_index, in);
    return AWB_OK;
}

void awb_cmn_sync_destroy(const awb_inst_t& inst)
{
    awb_algo_sync_destroy(inst.sensor_index);
}

// The feature is a template argument because a table row holds a plain handler with no room for an
// extra value. Each feature gets its own function with the same signature, and a new one needs
// only a new row.
template <awb_sync_feature_t kFeature>
awb_result_t awb_cmn_sync_feature_ctrl(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    awb_sync_feature_ctrl(inst.sensor_index, kFeature, in, out);
    return AWB_OK;
}

// Size rules are absent on purpose, as the sync does the checking. The names on the two sides
// mostly match, but GET_DBG_INFO maps to SYNC_AWB_FEATURE_GET_AWB_DEBUG_INFO.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SYNC_CREATE, action<awb_cmn_sync_create>},
    {AWB_ALGO_CTRL_SYNC_INIT, awb_cmn_sync_init},
    {AWB_ALGO_CTRL_SYNC_MAIN, awb_cmn_sync_main},
    {AWB_ALGO_CTRL_SYNC_DESTROY, action<awb_cmn_sync_destroy>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG,
     awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH, awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_SET_DB_PATH>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_CCM, awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_SET_CCM>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV, awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_GET_FOV>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO, awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_GET_AWB_DEBUG_INFO>},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO,
     awb_cmn_sync_feature_ctrl<SYNC_AWB_FEATURE_SET_BACKGROUND_INFO>},
};

} // namespace

ControlTable sync_controls()
{
    return kControls;
}

} // namespace awb
