/*
 * Finds the row that serves a control request and has it carried out. The tables of the topics are
 * merged once into an array indexed by id; each request looks up its row there, and serve_checked
 * gets it with the instance and both records.
 */
#include "api/common/handler.h"

#include <array>

#include "api/common/control_table.h"

namespace awb {
namespace {

using ControlIndex = std::array<const Control*, AWB_ALGO_CTRL_MAX_NUM>;

ControlIndex index_controls()
{
    // Ids without a row stay null, and of two rows with the same id the later one wins. An id must
    // be below AWB_ALGO_CTRL_MAX_NUM, since the index is not checked.
    ControlIndex index{};
    for (const ControlTable table :
         {setup_controls(), context_controls(), statistics_controls(), result_controls(), custom_controls(),
          tuning_controls(), manual_controls(), assist_controls(), hdr_controls(), sync_controls()}) {
        for (const Control& control : table)
            index[control.id] = &control;
    }
    return index;
}

const Control* find_control(uint32_t id)
{
    // Built on the first request; the language makes that initialisation thread-safe.
    static const ControlIndex index = index_controls();
    return id < index.size() ? index[id] : nullptr;
}

} // namespace

awb_result_t awb_algo_control_ctrl_cmn(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out)
{
    // Must come before the instance is dereferenced.
    if (slot.state == AWB_ALGO_STATE_NONE)
        return E_LIBAWB_INVALID_INSTANCE;

    awb_inst_t& inst = *slot.instance;
    const Control* control = find_control(id);
    if (!control) {
        AWB_LOG(inst.log, "[%d]cmn Not supported ctrl enum (%d)\n", inst.sensor_index, id);
        return E_LIBAWB_UNSUPPORT;
    }
    return serve_checked(*control, inst, in, out);
}

} // namespace awb
