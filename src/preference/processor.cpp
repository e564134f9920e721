/*
 * Dispatches the numbered controls of the preference processor on a state that the caller owns.
 * prefpx_ctrl looks the id up in a table of size rules, checks the input and then the output, and
 * reads them as records after that. prefpx_init has to come before the controls, since it replaces
 * the whole state and with it what they stored.
 */
#include "preference/processor.h"

#include "preference/processor/debug_record.h"
#include "preference/processor/run.h"

namespace awb {
namespace {

struct Rule {
    SizeRule in;
    SizeRule out;
};

// The control id is the index, so a row has to sit at the place of its value in prefpx_ctrl_id.
constexpr Rule kRules[] = {
    {kExactly<PrefPxInit>, kAnySize},
    {SizeRule{1}, kAnySize},
    {kExactly<PrefPxInput>, kExactly<awb_gain_t>},
    {kAnySize, kExactly<awb2_dbg_info_desc_t>},
    {kAnySize, kExactly<awb2_dbg_info_desc_t>},
    {kExactly<PrefPxRecording>, kAnySize},
};

PrefPxStatus refuse(const prefpx_state_t& state, uint32_t id, uint32_t size, SizeRule rule)
{
    // A parameter record may be shorter than the full one, so its rule holds just a small minimum;
    // the log names the full size instead.
    const uint32_t expected = id == PREFPX_CTRL_SET_PARAM ? sizeof state.param : rule.min;
    AWB_LOG_ALWAYS(state.init.log, "[%d] PrefPx Ctrl(%d) - nullptr or size mismatch (%d, %d)\n", state.sensor_index, id,
                   size, expected);
    return PrefPxStatus::kBadRecord;
}

} // namespace

awb_gain_t PrefOpinion::gain() const
{
    return truncated_gain(r, b);
}

void prefpx_init(uint32_t sensor_index, prefpx_state_t& state)
{
    state = {.sensor_index = sensor_index};
}

void prefpx_reset(prefpx_state_t& state)
{
    // The init record and the parameters stay, so a run can follow without setting them again.
    state.result = {};
}

void prefpx_dealloc(const prefpx_state_t& state)
{
    AWB_LOG(state.init.log, "[%d] preference processor deallocated\n", state.sensor_index);
}

PrefPxStatus prefpx_ctrl(prefpx_state_t& state, uint32_t id, ControlInput in, ControlOutput out)
{
    // Tested first, as the id indexes kRules. An unknown id is logged, leaves the state alone and
    // returns kOk.
    if (id >= std::size(kRules)) {
        AWB_LOG_ALWAYS(state.init.log, "[%d] PrefPx Ctrl(%d) - Unknown ctrl_id\n", state.sensor_index, id);
        return PrefPxStatus::kOk;
    }
    if (!kRules[id].in.accepts(in))
        return refuse(state, id, in.size, kRules[id].in);
    if (!kRules[id].out.accepts(out))
        return refuse(state, id, out.size, kRules[id].out);

    switch (static_cast<prefpx_ctrl_id>(id)) {
    case PREFPX_CTRL_INIT:
        state.init = in.as<PrefPxInit>();
        break;
    case PREFPX_CTRL_SET_PARAM:
        state.param = in.laid_over(state.param);
        break;
    case PREFPX_CTRL_RUN:
        out.write(run_preference(state, in.as<PrefPxInput>()));
        break;
    case PREFPX_CTRL_GET_DBG_INFO:
        backup_main_preference(state, out.as<awb2_dbg_info_desc_t>());
        break;
    case PREFPX_CTRL_GET_HDR_DBG_INFO:
        backup_hdr_preference(state, out.as<awb2_dbg_info_desc_t>());
        break;
    case PREFPX_CTRL_RESTORE:
        restore_preference(state, in.zero_extended<PrefPxRecording>());
        break;
    }
    return PrefPxStatus::kOk;
}

} // namespace awb
