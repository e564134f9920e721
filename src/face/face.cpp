#include "face/face.h"

#include <array>
#include <memory>
#include <new>

#include "face/v1/control.h"
#include "face/v1/handle.h"
#include "face/v2/control.h"
#include "face/v2/handle.h"

namespace awb {
namespace {

struct face_slot_t {
    FaceVersion version = FACE_VERSION_V1; ///< the last one asked for, known or not
    std::unique_ptr<face_v1_handle_t> v1_handle;
    std::unique_ptr<face_v2_handle_t> v2_handle;
};

std::array<face_slot_t, AWB_MAX_SENSORS> slots;

/// Leaves a handle as new. One that exists stays at its address.
template <typename Handle>
bool renew(std::unique_ptr<Handle>& handle, uint32_t sensor_idx, const Logger& log)
{
    if (handle)
        *handle = Handle{};
    else
        handle.reset(new (std::nothrow) Handle{});
    if (!handle)
        return false;
    handle->sensor_idx = sensor_idx;
    handle->log = log;
    return true;
}

FaceStatus construct_v1(face_slot_t& slot, uint32_t sensor_idx, const face_construct_cfg_t& cfg)
{
    if (!renew(slot.v1_handle, sensor_idx, cfg.log))
        return kFaceNoHandle;
    slot.v1_handle->stat_blk_per_pb = static_cast<int32_t>(cfg.stat_blk_per_pb);
    AWB_LOG(cfg.log, "[%d][%s] Face handle v1 buffer %p\n", sensor_idx, "face_construct", slot.v1_handle.get());
    return kFaceOk;
}

FaceStatus construct_v2(face_slot_t& slot, uint32_t sensor_idx, const face_construct_cfg_t& cfg)
{
    if (!renew(slot.v2_handle, sensor_idx, cfg.log))
        return kFaceNoHandle;
    const face_v2_handle_t& handle = *slot.v2_handle;
    AWB_LOG(cfg.log, "[%d][%s] Face handle v2 buffer (%p, %p, %p)\n", sensor_idx, "face_construct", &handle,
            handle.stat_buf.data(), handle.aifa_buf.data());
    return kFaceOk;
}

void destroy_v2(face_slot_t& slot)
{
    if (const face_v2_handle_t* handle = slot.v2_handle.get()) {
        AWB_LOG(handle->log, "[%d][%s] Free face handle v2 buffer (%p, %p, %p)\n", handle->sensor_idx, "face_destroy",
                handle, handle->stat_buf.data(), handle->aifa_buf.data());
    }
    slot.v2_handle.reset();
}

FaceStatus control_v2(face_v2_handle_t* handle, uint32_t sensor_idx, FaceControl id, ControlInput in, ControlOutput out)
{
    if (!handle) {
        awb_default_print_err("[%d][%s] Null handle (%p)\n", sensor_idx, "face_ctrl", handle);
        return kFaceNoHandle;
    }
    if (id > FACE_CTRL_GET_DBG_IMG_INFO) {
        AWB_LOG_ALWAYS(handle->log, "[%d][%s] Error ctrlID (%d)n", sensor_idx, "face_ctrl", id);
        return kFaceBadRecord;
    }
    return face_awb_v2_ctrl(*handle, id, in, out);
}

} // namespace

FaceStatus face_construct(uint32_t sensor_idx, const face_construct_cfg_t& cfg)
{
    if (sensor_idx >= slots.size())
        return kFaceNoHandle;
    face_slot_t& slot = slots[sensor_idx];
    slot.version = cfg.version;
    switch (cfg.version) {
    case FACE_VERSION_V1:
        return construct_v1(slot, sensor_idx, cfg);
    case FACE_VERSION_V2:
        return construct_v2(slot, sensor_idx, cfg);
    }
    return kFaceOutOfRange;
}

void face_destroy(uint32_t sensor_idx)
{
    if (sensor_idx >= slots.size())
        return;
    face_slot_t& slot = slots[sensor_idx];
    if (slot.version == FACE_VERSION_V1)
        slot.v1_handle.reset();
    else if (slot.version == FACE_VERSION_V2)
        destroy_v2(slot);
}

FaceStatus face_ctrl(uint32_t sensor_idx, FaceControl id, ControlInput in, ControlOutput out)
{
    if (sensor_idx >= slots.size())
        return kFaceNoHandle;
    const face_slot_t& slot = slots[sensor_idx];
    switch (slot.version) {
    case FACE_VERSION_V1:
        return slot.v1_handle ? face_awb_v1_ctrl(*slot.v1_handle, id, in, out) : kFaceNoHandle;
    case FACE_VERSION_V2:
        return control_v2(slot.v2_handle.get(), sensor_idx, id, in, out);
    }
    return kFaceOk;
}

} // namespace awb
