/*
 * Gives an instance its block array and statistics buffers, and takes them away again. Allocation
 * may be repeated, since an existing block array is kept and counts as success. Freeing also
 * clears the state that goes with the buffers: pending assist inputs, manual flash weights, the
 * scheduler and the working buffers of the connected modules.
 */
#include "core/statistics/working_buffers.h"

#include <new>

#include "core/buffer_manager.h"
#include "core/output/debug_steps.h"
#include "core/scheduler/scheduler.h"
#include "face/face.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

bool allocate_block_array(awb_inst_t& inst)
{
    WorkingBuffer& buffer = inst.working_buf;
    if (buffer.blocks)
        return true;

    // With nothrow, a lack of memory gives null rather than an exception and reaches the caller as
    // an error code.
    buffer.blocks.reset(new (std::nothrow) BlockArray{});
    if (!buffer.blocks) {
        AWB_LOG_ALWAYS(inst.log, "[%d][CtrlMalloc] opt(0x%x) size(%d) incorrect\n", inst.sensor_index, 0,
                       AWB_WORKING_BUF_SIZE);
        return false;
    }
    buffer.size = AWB_WORKING_BUF_SIZE;
    AWB_LOG(inst.log, "[%d][CtrlMalloc] opt(0x%x) size(%d) \n", inst.sensor_index, low_bits(buffer.blocks.get()),
            buffer.size);
    return true;
}

void drop_pending_inputs(AssistInputs& inputs)
{
    inputs.sun.is_new = 0;
    inputs.map = {};
    inputs.aifa_is_new = false;
}

} // namespace

awb_result_t allocate_working_buffers(awb_inst_t& inst)
{
    // Both results are stored before they are combined: a && between the calls would skip the
    // statistics buffers whenever the block array failed.
    const bool has_blocks = allocate_block_array(inst);
    const bool has_statistics = bufmgr_allocate_working_buf(inst);
    return has_blocks && has_statistics ? AWB_OK : E_LIBAWB_NULL_POINTER;
}

void free_working_buffers(awb_inst_t& inst)
{
    AssistInputs& inputs = inst.assist_inputs;
    // Logged first, because the lines below clear the flags and the address.
    AWB_LOG(inst.log, "[%d][CtrlFree] UpdateFlag SA(%d) MA(%d) FA(%d) Opt(0x%x)", inst.sensor_index, inputs.sun.is_new,
            inputs.map.is_new, inputs.aifa_is_new, low_bits(inst.working_buf.blocks.get()));

    inst.working_buf = {};
    inst.manual.flash_weights = {};
    drop_pending_inputs(inputs);
    reset_scheduler(inst);

    bufmgr_free_working_buf(inst);
    face_ctrl(inst.sensor_index, FACE_CTRL_FREE_WORKING_BUF);
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_free_local_buf);
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_FREE_WORKING_BUF);
    awb_update_awb_info(inst);
}

} // namespace awb
