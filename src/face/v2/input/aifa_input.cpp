/*
 * Takes in one frame of the host's segmentation map together with the statistics and the detector
 * result that belong to it. The entry point keeps the description, checks the host's buffers,
 * sizes its own, aligns the two grids, places the faces, and then copies colour, class and
 * confidence for the blocks under the faces' widened boxes. The order matters: alignment stores
 * the statistics grid that face placement reads from the handle, and the copy walks the boxes that
 * placement has produced. Results go to stat_buf, aifa_buf and aifa_info in the handle.
 */
#include "face/v2/input/aifa_input.h"

#include "face/dump.h"
#include "face/grid.h"
#include "face/segmentation.h"
#include "face/v2/input/detector_input.h"

namespace awb {
namespace {

constexpr char kStep[] = "face_awb_v2_set_aifa_info";

/// From the map's bytes to confidences.
constexpr int32_t kMapConfidenceScale = 4;

/// Beyond any sensor, in pixels, and near enough that no side or area of a person's box overflows.
constexpr int32_t kFarthestCoordinate = UINT16_MAX;

/// Where the statistic blocks fall on the map.
struct MapAxes {
    MapAxis x;
    MapAxis y;
};

/// Reads the host's map. A cell beyond an edge is the one on that edge.
class MapReader {
public:
    // Keeps a reference to the input, so a reader must not outlive it. Erosion needs both the
    // tuning switch and a map with its own grid.
    MapReader(const face_v2_handle_t& handle, const face_aifa_info_t& input)
        : input_(input), columns_(handle.config.win_num_x), rows_(handle.config.win_num_y),
          erodes_(handle.tuning().aifa_erode_en && map_has_own_grid(input.map_version))
    {
    }

    // Positions are in map cells and may be fractional or outside the map. With erosion the label
    // is 1 for inner skin and 0 for the rest; without it the label is the class itself. The
    // confidence is the cell's own in both cases, so a byte of 255 becomes 1020.
    SegmentedBlock at(float across, float down) const
    {
        const int32_t x = std::clamp(saturate_cast<int32_t>(across), 0, columns_ - 1);
        const int32_t y = std::clamp(saturate_cast<int32_t>(down), 0, rows_ - 1);
        return {.label = static_cast<int32_t>(erodes_ ? is_inner_skin(x, y) : class_at(x, y)),
                .conf = confidence_plane(input_)[index(x, y)] * kMapConfidenceScale};
    }

private:
    // Clamps again although at() has done so, because is_inner_skin asks for cells one step
    // further out. In column 0 the left neighbour is the cell itself, so skin that touches the
    // map's edge is not eroded from that side.
    int32_t index(int32_t x, int32_t y) const
    {
        return std::clamp(y, 0, rows_ - 1) * columns_ + std::clamp(x, 0, columns_ - 1);
    }

    uint32_t class_at(int32_t x, int32_t y) const
    {
        return class_of_label(input_.map_version, label_plane(input_)[index(x, y)]);
    }

    // One step of erosion with a cross of five cells. Away from the edges, a strip of skin two
    // cells wide vanishes and one three cells wide keeps its middle.
    bool is_inner_skin(int32_t x, int32_t y) const
    {
        const auto skin = [&](int32_t dx, int32_t dy) { return class_at(x + dx, y + dy) == kSkinClass; };
        return skin(0, 0) && skin(-1, 0) && skin(1, 0) && skin(0, -1) && skin(0, 1);
    }

    const face_aifa_info_t& input_;
    int32_t columns_;
    int32_t rows_;
    bool erodes_;
};

void log_input(const face_v2_handle_t& handle, const face_aifa_info_t& input)
{
    AWB_LOG(handle.log,
            "[%d][%s] Map version (%d), AIFA magic num (%d), AIFA face num (%d), AIFA buffer (%p), "
            "AIFA buffer size (%d), stat magic num (%d), stat buffer (%p), stat buffer size (%d), "
            "stat offset (%d, %d), stat pitch (%d, %d), hdr ratio (%d), midtone gain (%d)\n",
            handle.sensor_idx, kStep, input.map_version, input.aifa_magic, input.aifa_count, input.aifa_map,
            input.aifa_map_size, input.stat_magic, input.aao_buf, input.aao_size, input.stat_tg.off_x,
            input.stat_tg.off_y, input.stat_tg.pitch_x, input.stat_tg.pitch_y, input.hdr_ratio, input.midtone_gain);
    AWB_LOG(handle.log, "[%d][%s] detection version (%d), count (%d)\n", handle.sensor_idx, kStep, input.det.version,
            input.det.count);
}

// Runs before the buffers are checked, so the persons and gains are kept even if the map is then
// refused. The labels are emptied for the same reason: after a refusal, none of an earlier frame
// remain beside the new description.
void keep_description(KeptAifaInput& kept, const face_aifa_info_t& input)
{
    kept.aifa_magic = input.aifa_magic;
    kept.hdr_ratio = input.hdr_ratio;
    kept.midtone_gain = input.midtone_gain;
    kept.det = input.det;
    // A count of -1 becomes 0, and one above AWB_MAX_PERSONS becomes AWB_MAX_PERSONS.
    kept.det.count = std::clamp<int32_t>(static_cast<int32_t>(input.det.count), 0, AWB_MAX_PERSONS);
    // Limits every slot in place, also those past the count.
    for (auto& person : kept.det.person) {
        for (int32_t* edge : {&person.area.left, &person.area.top, &person.area.right, &person.area.bottom})
            *edge = std::clamp(*edge, -kFarthestCoordinate, kFarthestCoordinate);
    }
    kept.labels.clear();
}

FaceProcStatus refusal_code(AifaFault fault)
{
    switch (fault) {
    case AifaFault::kNoMap:
        return kProcAifaNoMap;
    case AifaFault::kNoStatistics:
        return kProcAifaNoStatistics;
    case AifaFault::kWrongMapSize:
        return kProcAifaWrongFormat;
    case AifaFault::kShortStatistics:
        return kProcAifaShortStatistics;
    case AifaFault::kNone:
        break;
    }
    return kProcPending;
}

// The second file is tried even if the first fails; success is logged only when both were written.
void dump_input(const face_v2_handle_t& handle, const face_aifa_info_t& input)
{
    const uint32_t frame = handle.dump_frame;
    const FaceDump map = write_face_dump("in_map", frame, input.aifa_magic, input.aifa_map, input.aifa_map_size);
    const FaceDump stat = write_face_dump("in_stat", frame, input.stat_magic, input.aao_buf, input.aao_size);
    if (map.written && stat.written) {
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Face input dump success (%s, %s)\n", handle.sensor_idx, map.name.data(),
                stat.name.data());
    } else {
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Face input dump error (%p, %p)\n", handle.sensor_idx, input.aifa_map,
                input.aao_buf);
    }
}

// Writes the handle's own buffers under the frame number that dump_input used, so that input and
// output can be paired.
void dump_output(const face_v2_handle_t& handle, const face_aifa_info_t& input)
{
    const auto dump = [&](const char* stem, uint32_t magic, const auto& buffer) {
        return write_face_dump(stem, handle.dump_frame, magic, buffer.data(), face_buffer_bytes(buffer));
    };
    const FaceDump map = dump("out_map", input.aifa_magic, handle.aifa_buf);
    const FaceDump stat = dump("out_stat", input.stat_magic, handle.stat_buf);
    if (map.written && stat.written) {
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Face output dump success (%s, %s)\n", handle.sensor_idx, map.name.data(),
                stat.name.data());
    } else {
        AWB_LOG(handle.log, "[%d][FaceAWBdump] Face output dump error (%p, %p)\n", handle.sensor_idx,
                handle.aifa_buf.data(), handle.stat_buf.data());
    }
}

bool ready_buffers(face_v2_handle_t& handle)
{
    auto& buffer = handle.aifa_buf;
    // Read before allocating, because it decides which of the two messages is logged.
    const bool existed = !buffer.empty();
    const size_t blocks = handle.config.win_count();
    // The labels were emptied by keep_description, so they get their size back here, before the
    // final copy writes through begin().
    if (!allocate_face_buffer(buffer, blocks) || !allocate_face_buffer(handle.aifa_info.labels, blocks)) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] AIFA malloc fail\n", handle.sensor_idx, kStep);
        return false;
    }
    if (existed) {
        AWB_LOG(handle.log, "[%d][%s] Existed AIFA buffer (%p), size (%d)\n", handle.sensor_idx, kStep, buffer.data(),
                face_buffer_bytes(buffer));
    } else {
        AWB_LOG(handle.log, "[%d][%s] Malloc AIFA buffer (%p), size (%d)\n", handle.sensor_idx, kStep, buffer.data(),
                face_buffer_bytes(buffer));
    }
    return true;
}

/// The map covers the whole sensor. So do the statistics, unless the input says where they lie.
MapAxes align_with_map(face_v2_handle_t& handle, const face_aifa_info_t& input)
{
    const face_config_t& config = handle.config;
    const awb_face_grid_t map = full_fov_grid(config);
    // Both pitches must be positive for the input's grid to count. If only one is, the map's grid
    // replaces the offsets as well.
    const awb_face_grid_t stat = input.stat_tg.pitch_x > 0 && input.stat_tg.pitch_y > 0 ? input.stat_tg : map;
    const MapAxes axes{map_axis(stat.off_x, stat.pitch_x, map.off_x, map.pitch_x),
                       map_axis(stat.off_y, stat.pitch_y, map.off_y, map.pitch_y)};
    // Must be stored before the faces are placed, since face_awb_v2_set_fd_info builds its
    // projection from it.
    handle.stat_tg = stat;
    AWB_LOG(handle.log,
            "[%d][%s] Sensor size (%d, %d), window number (%d, %d), stat tg offset (%d, %d), stat tg stride (%d, %d), "
            "aifa tg offset (%d, %d), aifa tg stride (%d, %d), stat aifa offset (%f, %f), stat aifa stride (%f, %f)\n",
            handle.sensor_idx, kStep, config.sensor_w, config.sensor_h, config.win_num_x, config.win_num_y, stat.off_x,
            stat.off_y, stat.pitch_x, stat.pitch_y, map.off_x, map.off_y, map.pitch_x, map.pitch_y, axes.x.offset,
            axes.y.offset, axes.x.pitch, axes.y.pitch);
    return axes;
}

void copy_blocks(face_v2_handle_t& handle, const face_aifa_info_t& input, const MapAxes& axes, const face_win_t& box)
{
    const MapReader map(handle, input);
    // The position on the map is computed for the first block and then advanced by the pitch: from
    // 3.0 with a pitch of 0.5 the blocks read at 3.0, 3.5 and 4.0. The box's right and bottom
    // edges are included.
    float down = axes.y.at(box.top);
    for (int32_t y = box.top; y <= box.bottom; ++y, down += axes.y.pitch) {
        float across = axes.x.at(box.left);
        for (int32_t x = box.left; x <= box.right; ++x, across += axes.x.pitch) {
            // Both buffers use one index, so a block's colour and segmentation stay paired. Blocks
            // outside the box are not touched.
            const int32_t index = handle.block_index(x, y);
            handle.stat_buf[index] = RatioColor::of(input.aao_r[index], input.aao_g[index], input.aao_b[index]);
            handle.aifa_buf[index] = map.at(across, down);
        }
    }
}

/// False for a map of an unknown version.
bool face_awb_v2_aifa_map_convert(face_v2_handle_t& handle, const face_aifa_info_t& input, const MapAxes& axes)
{
    const bool on_stat_grid = map_is_on_stat_grid(input.map_version);
    if (!on_stat_grid && !map_has_own_grid(input.map_version)) {
        for (face_v2_face_t& face : handle.faces()) {
            face.proc_type = kProcUnusable;
            face.proc_status = kProcAifaWrongFormat;
        }
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] Map version (%d) error!\n", handle.sensor_idx, __func__,
                       input.map_version);
        return false;
    }

    // A map on the statistics' grid serves only the first aifa_count faces: with three faces and a
    // count of 2, the third keeps the type that placement gave it. Taking the minimum also keeps
    // first() within the list.
    const uint32_t segmented = on_stat_grid ? std::min(input.aifa_count, handle.face_num) : handle.face_num;
    for (face_v2_face_t& face : handle.faces().first(segmented)) {
        if (face.proc_type == kProcUnusable)
            continue;
        // Replaces kProcLandmarks where placement had set it; the landmarks and patches stay in
        // the face.
        face.proc_type = kProcAifa;
        // stat_buf gets its size in face_awb_v2_set_enable, not here. While it is empty the type
        // is set but no block is copied.
        if (!handle.stat_buf.empty())
            copy_blocks(handle, input, on_stat_grid ? MapAxes{} : axes, face.ext_box);
    }
    return true;
}

} // namespace

// There are two kinds of refusal: the buffer check returns before any face is replaced, whereas an
// unknown map version is found only after the new faces have been placed.
FaceStatus face_awb_v2_set_aifa_info(face_v2_handle_t& handle, const face_aifa_info_t& input)
{
    log_input(handle, input);
    KeptAifaInput& kept = handle.aifa_info;
    keep_description(kept, input);
    if (const AifaFault fault = check_aifa_buffers(input, handle.config.win_count()); fault != AifaFault::kNone) {
        // The count is the new input's, while the faces are still the earlier ones. With two
        // reported, slots 0 and 1 get the reason and the others go back to pending.
        for (uint32_t i = 0; i < handle.face.size(); ++i)
            handle.face[i].proc_status = i < input.fd_info.face_num ? refusal_code(fault) : kProcPending;
        return handle.status = kFaceAifaRefused;
    }
    if (handle.dump_on)
        dump_input(handle, input);
    if (!ready_buffers(handle))
        return handle.status = kFaceNoMemory;

    const MapAxes axes = align_with_map(handle, input);
    face_awb_v2_set_fd_info(handle, input.fd_info);
    if (!face_awb_v2_aifa_map_convert(handle, input, axes)) {
        // The labels already have their size but nothing of this frame in them, so they are
        // emptied again rather than left looking filled.
        kept.labels.clear();
        return handle.status = kFaceAifaRefused;
    }
    kept.map_version = input.map_version;
    std::ranges::copy(label_plane(input), kept.labels.begin());
    if (handle.dump_on && map_has_own_grid(input.map_version))
        dump_output(handle, input);
    return kFaceOk;
}

} // namespace awb
