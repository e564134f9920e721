#include "core/buffer_manager.h"

#include <algorithm>
#include <new>

#include "hwstat/hls_view.h"
#include "runtime/locks.h"

namespace awb {
namespace {

constexpr uint8_t kNone = BufferManager::kNone;

/// Replaces the buffer's memory by `size` zero bytes, or leaves it as it is when there are none.
bool allocate(bufmgr_buf_t& buffer, uint32_t size)
{
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[size]());
    if (!data)
        return false;
    buffer.data = std::move(data);
    buffer.size = size;
    return true;
}

// The functions from here to the end of this namespace need the lock.

bool is_in(const BufferManager& manager, uint8_t id, BufferState state)
{
    return id < manager.buffers.size() && manager.buffers[id].state == state;
}

/// A buffer is taken when it is free or ready, and becomes ready only in the hands of its taker.
bool buf_set_state(const awb_inst_t& inst, bufmgr_buf_t& buffer, BufferState state)
{
    const bool can_be_taken = buffer.state == BufferState::kFree || buffer.state == BufferState::kReady;
    const bool allowed = (state == BufferState::kBusy && can_be_taken) ||
                         (state == BufferState::kReady && buffer.state == BufferState::kBusy);
    if (allowed)
        buffer.state = state;
    else
        AWB_LOG_ALWAYS(inst.log, "[buf_set_state][fail] BufID(%d) NewState(%d) \n", buffer.id, static_cast<int>(state));
    return allowed;
}

bool bufmgr_mark_buf(const awb_inst_t& inst, bufmgr_buf_t& buffer, uint32_t tag, BufferState state)
{
    buffer.tag = tag;
    return buf_set_state(inst, buffer, state);
}

void bufmgr_set_latest(awb_inst_t& inst, uint8_t id)
{
    BufferManager& manager = inst.bufmgr;
    if (is_in(manager, manager.latest, BufferState::kBusy)) {
        manager.next = id;
    } else if (is_in(manager, id, BufferState::kReady)) {
        manager.latest = id;
        manager.next = kNone;
    }
    AWB_LOG(inst.log, "[%s] - BufId(%d), latest(%d), next(%d)\n", __func__, id, manager.latest, manager.next);
}

void release(awb_inst_t& inst, bufmgr_buf_t& buffer)
{
    BufferManager& manager = inst.bufmgr;
    const uint8_t latest = manager.latest;
    const uint8_t next = manager.next;

    if (buffer.state != BufferState::kUnallocated)
        buffer.state = BufferState::kFree;
    if (buffer.id == latest && next != kNone)
        bufmgr_set_latest(inst, next);
    AWB_LOG(inst.log, "[%s](%d) - BufId(%d), latest(%d), next(%d), orig(%d, %d)\n", "bufmgr_release_buf", 0, buffer.id,
            manager.latest, manager.next, latest, next);
}

/// Frees the statistics that newer ones overtook before they were read.
void bufmgr_reclaim_buf(awb_inst_t& inst)
{
    for (bufmgr_buf_t& buffer : inst.bufmgr.buffers) {
        if (buffer.state == BufferState::kReady && buffer.id != inst.bufmgr.latest && buffer.id != inst.bufmgr.next)
            release(inst, buffer);
    }
}

bufmgr_buf_t* find_free(BufferManager& manager)
{
    const auto found = std::find_if(manager.buffers.begin(), manager.buffers.end(),
                                    [](const bufmgr_buf_t& buffer) { return buffer.state == BufferState::kFree; });
    return found != manager.buffers.end() ? &*found : nullptr;
}

bufmgr_buf_t* take_free(awb_inst_t& inst)
{
    if (!find_free(inst.bufmgr))
        bufmgr_reclaim_buf(inst);
    bufmgr_buf_t* buffer = find_free(inst.bufmgr);
    if (!buffer) {
        AWB_LOG_ALWAYS(inst.log, "dequeue free buffer fail!!\n");
        return nullptr;
    }
    buf_set_state(inst, *buffer, BufferState::kBusy);
    AWB_LOG(inst.log, "[%s] - BufID(%d)\n", "bufmgr_get_free_buf", buffer->id);
    return buffer;
}

} // namespace

void bufmgr_init(BufferManager& manager)
{
    manager = {};
    uint8_t id = 0;
    for (bufmgr_buf_t& buffer : manager.buffers)
        buffer.id = id++;
}

bool bufmgr_allocate_working_buf(awb_inst_t& inst)
{
    const uint32_t size = hls_buffer_size(inst.adaptor.platform, inst.tuning.hdr.hdrconfig.method2_enable == 1);
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    bool complete = true;
    for (bufmgr_buf_t& buffer : inst.bufmgr.buffers) {
        if (buffer.state != BufferState::kUnallocated)
            continue;
        if (allocate(buffer, size))
            buffer.state = BufferState::kFree;
        else
            complete = false;
    }
    return complete;
}

void bufmgr_free_working_buf(awb_inst_t& inst)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    bufmgr_init(inst.bufmgr);
}

bufmgr_buf_t* bufmgr_get_free_buf(awb_inst_t& inst, bool multi_exposure)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    bufmgr_buf_t* buffer = take_free(inst);

    // The tuning may have enabled HDR since the buffers were allocated.
    const uint32_t size = hls_buffer_size(inst.adaptor.platform, multi_exposure);
    if (buffer && buffer->size < size && !allocate(*buffer, size)) {
        release(inst, *buffer);
        return nullptr;
    }
    return buffer;
}

void bufmgr_publish_buf(awb_inst_t& inst, bufmgr_buf_t& buffer, uint32_t tag)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    if (bufmgr_mark_buf(inst, buffer, tag, BufferState::kReady))
        bufmgr_set_latest(inst, buffer.id);
}

bufmgr_buf_t* bufmgr_get_latest_buf(awb_inst_t& inst)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    if (!is_in(inst.bufmgr, inst.bufmgr.latest, BufferState::kReady))
        return nullptr;
    bufmgr_buf_t& buffer = inst.bufmgr.buffers[inst.bufmgr.latest];
    buf_set_state(inst, buffer, BufferState::kBusy);
    AWB_LOG(inst.log, "[%s] - Latest BufID(%d)\n", __func__, buffer.id);
    return &buffer;
}

void bufmgr_release_buf(awb_inst_t& inst, bufmgr_buf_t& buffer)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    release(inst, buffer);
}

} // namespace awb
