#include "face/control_table.h"

#include <algorithm>

namespace awb {

bool check_face_records(const FaceHandleBase& handle, FaceControl id, FaceRecordSizes sizes, ControlInput in,
                        ControlOutput out)
{
    const auto rule = [](uint32_t size) { return size == 0 ? kAnySize : SizeRule{size, size}; };
    if (rule(sizes.in).accepts(in) && rule(sizes.out).accepts(out))
        return true;

    if (sizes.in != 0 && sizes.out != 0) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] CtrlID (%d) - Nullptr (%p) or size mismatch (%d, %d), (%d, %d)\n",
                       handle.sensor_idx, "face_ctrl", id, in.data, in.size, sizes.in, out.size, sizes.out);
    } else {
        const ControlInput given = sizes.in != 0 ? in : ControlInput{out.data, out.size};
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] CtrlID (%d) - Nullptr (%p) or size mismatch (%d, %d)\n", handle.sensor_idx,
                       "face_ctrl", id, given.data, given.size, std::max(sizes.in, sizes.out));
    }
    return false;
}

} // namespace awb
