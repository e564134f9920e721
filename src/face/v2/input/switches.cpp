/*
 * Decides whether face processing and its AIFA part run, and prepares the buffers and the debug
 * dump they use. Buffers are allocated on first need and reused by later calls, so each helper
 * first looks for an existing one. The AIFA input relies on this step, because stat_buf gets its
 * size here and dump_on and dump_frame control its files.
 */
#include "face/v2/input/switches.h"

#include "face/dump.h"

namespace awb {
namespace {

constexpr char kStep[] = "face_awb_v2_set_enable";

bool ready_statistics(face_v2_handle_t& handle)
{
    auto& buffer = handle.stat_buf;
    // An existing buffer is taken as it is, with its contents.
    if (!buffer.empty()) {
        AWB_LOG(handle.log, "[%d][%s] Existed stat buffer (%p), size (%d), magic num (%d)\n", handle.sensor_idx, kStep,
                buffer.data(), face_buffer_bytes(buffer), handle.aifa_info.aifa_magic);
        return true;
    }
    if (!allocate_face_buffer(buffer, handle.config.win_count())) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] Stat malloc fail\n", handle.sensor_idx, kStep);
        return false;
    }
    AWB_LOG(handle.log, "[%d][%s] Malloc stat buffer (%p), size (%d), magic num (%d)\n", handle.sensor_idx, kStep,
            buffer.data(), face_buffer_bytes(buffer), handle.aifa_info.aifa_magic);
    return true;
}

bool ready_exclude_map(face_v2_handle_t& handle)
{
    auto& map = handle.excl_map;
    // Reset on every call, even when the buffer is reused, so an exclude map from before the call
    // no longer counts as valid.
    handle.excl_map_valid = false;
    if (!map.empty()) {
        AWB_LOG(handle.log, "[%d][%s] Existed skin map buffer(%p), size(%d)\n", handle.sensor_idx, kStep, map.data(),
                face_buffer_bytes(map));
        return true;
    }
    // A negative product of width and height is turned into a size of 0 before it reaches the
    // allocation.
    if (!allocate_face_buffer(map, std::max(handle.config.excl_map_w * handle.config.excl_map_h, 0))) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] Exclude map malloc failed\n", handle.sensor_idx, kStep);
        return false;
    }
    AWB_LOG(handle.log, "[%d][%s] Malloc exclude map buffer(%p), size(%d)\n", handle.sensor_idx, kStep, map.data(),
            face_buffer_bytes(map));
    return true;
}

bool ready_debug_image(face_v2_handle_t& handle)
{
    auto& image = handle.dbg_img;
    if (!image.empty()) {
        AWB_LOG(handle.log, "[%d][%s] Existed debug image buffer(%p), size(%d)\n", handle.sensor_idx, kStep,
                image.data(), face_buffer_bytes(image));
        return true;
    }
    if (!allocate_face_buffer(image, handle.config.win_count())) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] Debug image malloc failed\n", handle.sensor_idx, kStep);
        return false;
    }
    // Set only when the image is newly allocated; with an existing image the flag keeps its value.
    handle.dbg_img_valid = true;
    AWB_LOG(handle.log, "[%d][%s] Malloc debug image buffer(%p), size(%d)\n", handle.sensor_idx, kStep, image.data(),
            face_buffer_bytes(image));
    return true;
}

bool ready_buffers(face_v2_handle_t& handle)
{
    // The debug image is needed only in a simulation whose sim_valid is not set. The checks below
    // stop at the first failure, and buffers that are already allocated stay.
    const bool draws_image = handle.in_simulation() && !handle.pd_info.sim_valid;
    return ready_statistics(handle) && (!handle.excl_map_en || ready_exclude_map(handle)) &&
           (!draws_image || ready_debug_image(handle));
}

void start_dump(face_v2_handle_t& handle)
{
    if (face_dump_folder_exists()) {
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Dump folder exists (%s)\n)", handle.sensor_idx, kFaceDumpFolder);
    } else {
        const int error = make_face_dump_folder();
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Make directory (%s), return (%d\n)", handle.sensor_idx, kFaceDumpFolder,
                error);
        // dump_on stays false when the folder cannot be made, so the next call that asks for a
        // dump tries again.
        if (error != 0)
            return;
    }
    handle.dump_on = true;
    handle.dump_frame = 1;
    AWB_LOG(handle.log, "[%d][FaceAWBdump] Face AWB dump start, dump folder (%s)\n", handle.sensor_idx,
            kFaceDumpFolder);
}

// Called once for each enabling call, which makes it the frame counter of the dump. Requests 1, 1,
// 1, 0 start at frame 1, go on to 2 and 3, and then stop; a later start begins at 1 again. A
// negative request starts nothing, but does not stop a running dump either.
void switch_dump(face_v2_handle_t& handle, int32_t request)
{
    if (!handle.dump_on) {
        if (request >= 1)
            start_dump(handle);
    } else if (request == 0) {
        handle.dump_on = false;
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Face AWB dump end\n", handle.sensor_idx);
    } else {
        ++handle.dump_frame;
    }
}

} // namespace

FaceStatus face_awb_v2_set_enable(face_v2_handle_t& handle, const face_enable_t& enable)
{
    AWB_LOG(handle.log,
            "[%d][%s] Face AWB param_enable/adb_enable/adb_disable (%d, %d, %d), "
            "AIFA param_enable/runtime_enable (%d, %d), dump enable (%d)\n",
            handle.sensor_idx, kStep, enable.ast_en, enable.ast_force_en, enable.ast_force_dis, enable.aifa_param_en,
            enable.aifa_run_en, enable.aifa_dump_en);
    // Needs the tuning and the table pool as well as the switches, and the forced disable wins
    // over ast_en. aifa_en builds on the result, so it cannot be on while faces are off.
    handle.face_en = handle.param.tuning && handle.param.lut_pool && enable.ast_en != 0 && enable.ast_force_dis == 0;
    handle.aifa_en = handle.face_en && enable.aifa_param_en != 0 && enable.aifa_run_en != 0;
    // Returns before buffers and dump are touched, so switching off frees nothing and leaves a
    // running dump at its frame number.
    if (!handle.face_en)
        return handle.status = kFaceDisabled;

    handle.excl_map_en = enable.excl_map_en >= 1;
    if (!ready_buffers(handle))
        return handle.status = kFaceNoMemory;
    // Comes after the buffers are ready, so a call that fails for lack of memory does not advance
    // the dump frame.
    switch_dump(handle, enable.aifa_dump_en);
    return handle.status = kFaceOk;
}

} // namespace awb
