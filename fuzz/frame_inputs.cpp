/*
 * Builds the records that surround one frame from the rig's scene and conditions, and sends them
 * through a Call. The general path is the same: work out a record that agrees with the scene, let
 * the fuzzer's bytes edit it, then put in the pointers set here, so that an edit can bend numbers
 * but does not leave these pointers wild. Posted statistics and the main frame are tied by the
 * rig's frame number, which `stat_info` reads and `frame_input` advances. Statistics for a frame
 * must therefore be posted before it runs.
 */
#include "fuzz/frame_inputs.h"

namespace fuzz {
namespace {

// Exclusive bound for a line size chosen without regard to the real one. It bounds the buffer too:
// 96 lines stay below 786,432 bytes.
constexpr std::uint32_t kLongestLine = 8192;
constexpr std::uint32_t kBlocksSizeV8 = sizeof(hls_v8_stat_t);

// One window for each cell of the scene, so that the encoders and the scene agree on the grid. The
// rest comes from the base tuning.
awb_stat_config_t windows_of(const sim::Scene& scene)
{
    awb_stat_config_t config = base_tuning().stat_config;
    config.win_num_x = scene.width();
    config.win_num_y = scene.height();
    return config;
}

sim::RawStatistics encode(Rig& rig)
{
    const sim::Scene scene = rig.scene();
    const std::uint32_t ratio = rig.conditions.hdr_ratio;
    // The ratio is in percent, so 100 means that both exposures are equal and one is enough. ISPs
    // before 7.0 get a single exposure whatever the ratio. At a ratio of 400 the second exposure
    // is 100.0 / 400 = 0.25 of the first.
    if (ratio == 100 || rig.setup.isp < sim::Isp::k7_0)
        return sim::encode(rig.setup.isp, windows_of(scene), scene.exposed(1));
    return sim::encode(rig.setup.isp, windows_of(scene), scene.exposed(1), scene.exposed(100.0 / ratio), ratio);
}

awb_stat_info_t stat_info(Call& call)
{
    const Conditions& now = call.rig.conditions;
    // Edited before the buffer is attached, so that the number, ratio and mode may lie while
    // pointer and line size still belong together.
    auto info = call.input.edited(
        awb_stat_info_t{.magic_number = call.rig.frame_number, .hdr_ratio = now.hdr_ratio, .hdr_mode = now.hdr_mode});
    const RawBuffer raw = raw_statistics(call);
    info.aao = raw.bytes;
    info.line_size = raw.line_size;
    return info;
}

awb_main_input_t frame_input(Call& call)
{
    const Conditions& now = call.rig.conditions;
    awb_main_input_t frame = call.rig.camera.input;
    // Both numbers take the current value, and the counter moves on afterwards. With the counter
    // at 7, statistics posted before carry 7, this frame carries 7 twice, and the next one gets 8.
    frame.magic_number = frame.stat_magic_number = call.rig.frame_number++;
    frame.speed_mode = now.speed_mode;
    frame.light_value = now.light_value;
    frame.stat_kind = now.stat_kind;
    frame.strobe_fired = now.strobe_fired;
    frame.hdr_ratio = now.hdr_ratio;
    frame.hdr_mode = now.hdr_mode;
    frame.ccm = {.le = {512, 0, 0, 0, 512, 0, 0, 0, 512}, .se = {512, 0, 0, 0, 512, 0, 0, 0, 512}};
    if (now.zoomed)
        frame.zoom = {.offset_x = 64, .offset_y = 48, .width = 128, .height = 96};
    // The edit may change `speed_mode`, but the choice below goes by the conditions. A frame can
    // thus claim to be one-shot and still bring no statistics.
    frame = call.input.edited(frame);

    // Only a one-shot frame brings its statistics along. The others carry a null pointer and a
    // line size of 0, and depend on what was posted earlier.
    const RawBuffer raw = now.speed_mode == AWB_SPEED_MODE_ONE_SHOT ? raw_statistics(call) : RawBuffer{};
    frame.stat = raw.bytes;
    frame.line_size = raw.line_size;
    return frame;
}

/// What a host adds up over the frame, so that the detectors of still and changing scenes have something to watch.
awb_frame_sums_t frame_sums(const sim::Scene& scene)
{
    double r = 0;
    double g = 0;
    double b = 0;
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const sim::Color& color = scene.at(x, y).color;
            r += color.r;
            g += color.g;
            b += color.b;
        }
    }
    // Rounds down once, at the end. Two cells of 0.6 add up to 1.2 and give 1, where rounding each
    // cell would give 0. Green is returned twice, for the two middle sums.
    const auto sum = [](double total) { return static_cast<std::uint64_t>(total); };
    return {sum(r), sum(g), sum(g), sum(b)};
}

// The size is taken on trust, so callers must pass the one that belongs to the data and not an
// edited one.
std::span<const std::byte> bytes_at(const void* data, std::size_t size)
{
    return {static_cast<const std::byte*>(data), size};
}

} // namespace

RawBuffer raw_statistics(Call& call)
{
    const sim::RawStatistics raw = encode(call.rig);
    std::uint32_t line_size = raw.line_size;
    // Now and then the declared line size does not fit the encoded data: either anything below the
    // bound, or up to nearly twice the real one. The buffer grows or shrinks with it, so a reader
    // that keeps to `line_size` and the windows in force stays inside.
    if (call.input.one_in(6))
        line_size = call.input.below(call.input.one_in(2) ? kLongestLine : 2 * line_size);
    return {call.buffer(line_size * call.rig.grids().win_num_y, std::as_bytes(std::span(raw.bytes))), line_size};
}

void post_statistics(Call& call)
{
    call.set(stat_info(call));
}

void convert_statistics(Call& call)
{
    awb_stat_info_t info = stat_info(call);
    // Room for a whole working buffer, zeroed, as the place for the converted blocks.
    std::vector<std::byte> blocks(AWB_WORKING_BUF_SIZE);
    call.send(bytes_of(info), blocks);
}

void hand_over_blocks(Call& call)
{
    const sim::Scene scene = call.rig.scene();
    // Must live until the buffers below are filled, because `truth` points to its blocks. Those
    // are edited in place first, so that the bytes taken from `truth.aao` include the edits.
    sim::HdrStatistics statistics(scene, windows_of(scene), call.rig.conditions.hdr_ratio);
    awb_hls_buf_info_t truth = statistics.hand_over(call.rig.conditions.hdr_mode);
    truth.sums = frame_sums(scene);
    auto& blocks = *static_cast<hls_multi_stat_t*>(truth.aao);
    call.input.edit(bytes_of(blocks.header));
    for (hls_exposure_t* exposure : {&blocks.le, &blocks.se}) {
        // Most of the buffer lies beyond a small grid, where an edit would be lost.
        const std::uint32_t channel = call.input.below(3);
        const Bytes planes[] = {bytes_of(exposure->average[channel]), bytes_of(exposure->sum[channel]),
                                bytes_of(exposure->count[channel]), bytes_of(exposure->over_exposed),
                                bytes_of(exposure->light)};
        // Counts bytes, not cells: a 64 by 48 scene offers the first 3072 bytes of the chosen
        // plane.
        call.input.edit(call.input.pick(planes).first(scene.width() * scene.height()));
    }

    awb_hls_buf_info_t info = call.input.edited(truth);
    // An edited size may shrink but not grow past the cap. If an edit turns it into four billion,
    // the cap is used; if it turns it into 10, the buffer has 10 bytes.
    info.aao_size = std::min(info.aao_size, call.input.one_in(4) ? kBlocksSizeV8 : truth.aao_size);
    info.aaho_size = std::min(info.aaho_size, truth.aaho_size);
    info.aao = call.kept_buffer(info.aao_size, bytes_at(truth.aao, truth.aao_size));
    info.aaho = call.kept_buffer(info.aaho_size, bytes_at(truth.aaho, truth.aaho_size));
    call.set(info);
}

void post_faces(Call& call)
{
    const sim::Scene scene = call.rig.scene();
    awb_fd_info_t info = sim::detect(scene, call.rig.faces(scene));
    // The first face and the fields from `face_num` on get rounds of their own before the whole
    // record does, so that more edits land there than an even spread would give. Together that is
    // up to nine edits.
    call.input.edit(bytes_of(info.face[0]));
    call.input.edit(bytes_of(info).subspan(offsetof(awb_fd_info_t, face_num)));
    call.set(call.input.edited(info));
}

void post_face_segmentation(Call& call)
{
    const sim::Scene scene = call.rig.scene();
    const sim::Faces faces = call.rig.faces(scene);
    sim::FaceSegmentation skin(scene.exposed(1), call.rig.conditions.face_map_version, call.rig.setup.isp);
    for (const sim::Face& face : faces)
        skin.paint_skin(face.area);

    // Kept apart from `info`, whose pointers and sizes the edits may overwrite. The bytes for the
    // buffers are still read through this one.
    const awb_aifa_info_t truth = skin.info(faces);
    awb_aifa_info_t info = truth;
    info.det = {.count = 2, .person = {{{60, 60, 200, 190}}, {{0, 0, 90, 190}, 0, 1}}};
    const Bytes parts[] = {bytes_of(info),          bytes_of(info.aifa_face[0]).first(20), bytes_of(info.det),
                           bytes_of(info.geometry), bytes_of(info.fd_info.face[0]),        bytes_of(info.stat_tg)};
    // Up to five edits, each in a part picked anew, so that small parts are hit as often as the
    // whole record.
    for (std::uint32_t edits = call.input.below(6); edits > 0; --edits)
        call.input.edit_once(call.input.pick(parts));
    // Here an edited size may exceed the true one. The caps only keep the buffers small, and each
    // buffer has the size that the record declares.
    info.aifa_map_size = std::min<std::uint32_t>(info.aifa_map_size, 2 * HLS_MAX_BLOCKS);
    info.aao_size = std::min<std::uint32_t>(info.aao_size, sizeof(hls_stat_t));
    info.aifa_map = call.buffer<std::uint8_t>(info.aifa_map_size, bytes_at(truth.aifa_map, truth.aifa_map_size));
    info.aao_buf = call.buffer(info.aao_size, bytes_at(truth.aao_buf, truth.aao_size));
    call.set(info);
}

void post_sun_map(Call& call)
{
    const Conditions& now = call.rig.conditions;
    const sim::Scene scene = call.rig.scene();
    sim::SegmentationMap upright(scene.width(), scene.height());
    // Painted upright and turned afterwards, because the subject's area is given in the scene's
    // own coordinates.
    upright.paint({.width = scene.width() / 4}, SA_CLASS_GREY).paint(call.rig.subject_area(scene), now.subject_class);
    const sim::SegmentationMap map = upright.turned(now.orientation);

    const awb_sa_info_t truth = map.info(now.light_value);
    awb_sa_info_t info = call.input.edited(truth);
    // Size and map are put back after the edit, so that the other fields may be wrong while the
    // map itself stays readable.
    info.map_size = truth.map_size;
    info.map = call.kept_buffer<std::uint8_t>(truth.map_size, bytes_at(truth.map, truth.map_size));
    call.set(info);
}

void post_color_map(Call& call)
{
    const sim::ColorMap map(sim::kSampleSensor.grey(call.rig.conditions.light));
    const awb_ma_info_t truth = map.info(call.rig.conditions.light_value);
    awb_ma_info_t info = call.input.edited(truth);
    info.map_size = truth.map_size;
    info.map = call.pointer_to(*truth.map);
    call.set(info);
}

void post_color_reading(Call& call)
{
    const Conditions& now = call.rig.conditions;
    // One record for each direction, edited separately, so the two may disagree.
    for (const awb_cs_direction direction : {AWB_CS_INVERSE, AWB_CS_FRONT})
        call.set(call.input.edited(
            sim::color_reading(static_cast<float>(sim::info(now.light).cct), direction, now.light_value)));
}

void run_frame(Call& call)
{
    awb_main_input_t frame = frame_input(call);
    // The result stays in the rig's camera, where `remap_hdr_output` later picks up its private
    // part.
    call.send(bytes_of(frame), bytes_of(call.rig.camera.output));
}

void run_multi_wb_frame(Call& call)
{
    auto config = call.input.edited(awb_custom_multi_wb_config_t{.control = call.input.below(2), .enable = 1});
    // Built even if the null below is chosen, so the frame number advances either way. It is a
    // local that the record points to and has to last until the call is made.
    awb_main_input_t frame = frame_input(call);
    config.input = call.input.one_in(24) ? nullptr : &frame;
    config.output = call.pointer_to(call.rig.camera.output);
    call.set(config);
}

} // namespace fuzz
