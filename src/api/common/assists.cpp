// The requests that bring the inputs of the scene assists and of face white balance. Most are kept for the next frame.
#include <algorithm>
#include <cstddef>

#include "api/common/control_table.h"
#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "assists/sun/sun_assist.h"
#include "face/face.h"

namespace awb {
namespace {

void set_sa_enable(awb_inst_t& inst, uint32_t enable)
{
    // Any value but 0 switches the assist on.
    switch_sun_assist(inst.sensor_index, enable != 0, inst.assist_inputs.sun, inst.log);
}

void set_sa_info(awb_inst_t& inst, const awb_sa_info_t& info)
{
    inst.assist_inputs.sun = info;
    // Set after the copy, which overwrites the whole record and with it this flag.
    inst.assist_inputs.sun.is_new = 1;
    // Not every host states the size, but each fills the two planes for the windows in force.
    const awb_stat_config_t& windows = inst.window.config;
    // The size is only ever raised. With 120 x 90 windows the floor is 2 * 120 * 90 = 21600, so a
    // stated 0 becomes 21600 and a stated 30000 stays. The windows are those in force when the
    // request arrives; a later change of the configuration does not correct a size that is already
    // stored.
    inst.assist_inputs.sun.map_size = std::max<uint32_t>(info.map_size, 2 * windows.win_num_x * windows.win_num_y);
    AWB_LOG(inst.cat_log(),
            "[CAT][AWB] sensor_index:%d MagicNum:%d Orientation:%d ZoomOfsX:%d ZoomOfsY:%d ZoomWidth:%d ZoomHeight:%d "
            "MapVer:%d SetSAInfo:Stamp",
            inst.sensor_index, info.magic_number, info.orientation, info.crop_x, info.crop_y, info.crop_width,
            info.crop_height, info.map_version);
}

void set_ma_info(awb_inst_t& inst, const awb_ma_info_t& info)
{
    // Storing is left to post_map_info, which gets the stored input together with the new record.
    post_map_info(inst.sensor_index, inst.assist_inputs.map, info);
    AWB_LOG(inst.cat_log(), "[CAT][AWB] sensor_index:%d MAMagicNum:%d SceneLV:%d SetMAInfo:Stamp", inst.sensor_index,
            info.magic_number, info.light_value);
}

awb_ma_config_t awbma_get_config(const awb_inst_t& inst)
{
    return moonast_get_config(inst.sensor_index);
}

// A plain trigger: the row asks for an input to be present, but its value does not reach this
// function.
void set_cs_enable(const awb_inst_t& inst)
{
    csast_set_enable(inst.sensor_index);
}

void log_reading(const Logger& log, uint32_t sensor_index, const awb_cs_info_t& cs)
{
    // An inverse reading gets the short line alone. For any other direction the full record is
    // logged first, then the same short list of fields.
    if (cs.direction == AWB_CS_INVERSE) {
        AWB_LOG(log, "[%d][AWB_ALGO_CTRL_SET_CS_INFO] [direction:%d]%f %f %f %f %f %d\n", sensor_index, cs.direction,
                cs.cct, cs.x, cs.r, cs.ir_ratio, cs.lux, cs.light_value);
        return;
    }
    AWB_LOG(log,
            "[CAT][AWB] colorsensor_dir:%d colorsensor_r:%f colorsensor_g:%f colorsensor_b:%f colorsensor_c:%f "
            "colorsensor_w:%f colorsensor_x:%f colorsensor_y:%f colorsensor_cct:%f colorsensor_duv:%f "
            "colorsensor_irratio:%f colorsensor_lux:%f\n",
            cs.direction, cs.r, cs.g, cs.b, cs.c, cs.w, cs.x, cs.y, cs.cct, cs.duv, cs.ir_ratio, cs.lux);
    AWB_LOG(log, "[%d][AWB_ALGO_CTRL_SET_CS_INFO] [direction:%d] %f %f %f %f %f %d\n", sensor_index, cs.direction,
            cs.cct, cs.x, cs.r, cs.ir_ratio, cs.lux, cs.light_value);
}

// Works on the raw input so that it can log the size that the host sent. The row lets a shorter
// record through, and the fields that it lacks read as 0.
awb_result_t set_cs_info(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    const Logger log = inst.log.at(inst.switches.auto_test);
    AWB_LOG(log, "in_sz:%d sizeof(awb_cs_info_t):%d\n", in.size, kSizeOf<awb_cs_info_t>);
    const auto reading = in.zero_extended<awb_cs_info_t>();
    // The direction is the index into color_sensors, so a reading with AWB_CS_NUM or more is
    // dropped here. The host still gets AWB_OK.
    if (reading.direction < AWB_CS_NUM) {
        // Each direction has a slot of its own: a new reading replaces the last one from the same
        // direction and leaves the others waiting.
        inst.assist_inputs.color_sensors[reading.direction] = {.reading = reading, .is_new = true};
        log_reading(log, inst.sensor_index, reading);
    }
    return AWB_OK;
}

void set_fd_area(awb_inst_t& inst, const awb_fd_area_t& faces)
{
    inst.assist_inputs.fd = faces;
    // Only the first face is logged. With a face_num of 0 these numbers describe no face.
    const awb_face_rect_t& first = faces.face[0].area;
    AWB_LOG(inst.cat_log(),
            "[CAT][AWB] sensor_index:%d FDCount:%d FDAreaLeft:%d FDAreaRight:%d FDAreaTop:%d FDAreaBottom:%d "
            "SetFDInfo:Stamp",
            inst.sensor_index, faces.face_num, first.left, first.right, first.top, first.bottom);
    // A segmentation that still waits shows faces that have gone since.
    if (faces.face_num == 0)
        inst.assist_inputs.aifa_is_new = false;
}

void set_aifa_enable(awb_inst_t& inst, uint32_t enable)
{
    // Kept as the host sent it, not reduced to 0 or 1.
    inst.assist_inputs.aifa_enable = enable;
}

void log_segmentation(const awb_inst_t& inst, const awb_aifa_info_t& info)
{
    const awb_face_grid_t& grid = info.stat_tg;
    const awb_aifa_geometry_t& map = info.geometry;
    // The cast is there for %p, which takes a pointer to void.
    AWB_LOG(inst.cat_log(),
            "[CAT][AWB] sensor_index:%d SetFAInfo:Stamp FAMagicNum:%d MapBuf:%p MapSize:%d Orientation:%d FACount:%d "
            "FAInfCount:%d FAStatMagic:%d StatBuf:%p StatSize:%d StatTgOffsetX:%d StatTgOffsetY:%d StatTgPitchX:%d "
            "StatTgPitchY:%d AfterBinSizeX:%d AfterBinSizeY:%d MapNumX:%d MapNumY:%d MapCropX:%d MapCropY:%d "
            "MapCropW:%d MapCropH:%d TGSizeX:%d TGSizeY:%d DetVer:%d DetCount:%d HdrRatio:%d MidtoneGain:%d\n",
            inst.sensor_index, info.aifa_magic, static_cast<const void*>(info.aifa_map), info.aifa_map_size,
            info.orient, info.aifa_count, info.inference_count, info.stat_magic, info.aao_buf, info.aao_size,
            grid.off_x, grid.off_y, grid.pitch_x, grid.pitch_y, map.bin_w, map.bin_h, map.aifa_grid_w, map.aifa_grid_h,
            map.aifa_tg_off_x, map.aifa_tg_off_y, map.aifa_tg_w, map.aifa_tg_h, map.tg_w, map.tg_h, info.det.version,
            info.det.count, info.hdr_ratio, info.midtone_gain);
}

void set_aifa_info(awb_inst_t& inst, const awb_aifa_info_t& info)
{
    // This copies the addresses in the record, not the map and the statistics behind them, so the
    // host must keep both buffers valid until the record has been used. A record that still waits
    // is replaced.
    inst.assist_inputs.aifa = info;
    // A later set_fd_area without faces clears this flag again, so the order of the two requests
    // matters: the segmentation survives only if it comes after such a report. The record itself
    // stays in place either way.
    inst.assist_inputs.aifa_is_new = true;
    log_segmentation(inst, info);
}

awb_result_t set_face_sim_info(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    // The row has no check, so the size is tested here. An input of another size is ignored and
    // answered with AWB_OK, where a check in the row would refuse it.
    if (kExactly<int32_t>.accepts(in)) {
        const face_sim_info_t simulation{.sim_mode = 1, .sim_value = in.as<int32_t>()};
        face_ctrl(inst.sensor_index, FACE_CTRL_SET_SIM_INFO, input_of(simulation));
    }
    return AWB_OK;
}

// Where each record holds addresses, as offsets, because the record itself is known only when a
// request arrives. The rows below take these lists as their last entry.
constexpr size_t kSunMapAddress[] = {offsetof(awb_sa_info_t, map)};
constexpr size_t kColorMapAddress[] = {offsetof(awb_ma_info_t, map)};
constexpr size_t kSegmentationAddresses[] = {offsetof(awb_aifa_info_t, aifa_map), offsetof(awb_aifa_info_t, aao_buf)};

// kAtMost lets a host send a shorter record than the one declared here, while kPresent asks only
// that there is one.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_SA_ENABLE, setter<set_sa_enable>, kPresent, kAnySize,
     AWB_REFUSAL("[%d][SA_ENABLE] input incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_SA_INFO, setter<set_sa_info>, kPresent, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_SA_INFO] input size incorrect. %d, %d\n", sensor_index, in.size,
                 kSizeOf<awb_sa_info_t>),
     kSunMapAddress},
    {AWB_ALGO_CTRL_SET_MA_INFO, setter<set_ma_info>, kAtMost<awb_ma_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_MA_INFO] input size incorrect\n", sensor_index), kColorMapAddress},
    {AWB_ALGO_CTRL_GET_MA_CONFIG, getter<awbma_get_config>, kAnySize, kExactly<awb_ma_config_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_MA_CONFIG] output size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_CS_ENABLE, action<set_cs_enable>, kPresent},
    {AWB_ALGO_CTRL_SET_CS_INFO, set_cs_info, kAtMost<awb_cs_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_CS_INFO] input size incorrect. %d, %d", sensor_index, in.size,
                 kSizeOf<awb_cs_info_t>)},
    {AWB_ALGO_CTRL_SET_FD_AREA, setter<set_fd_area>, kAtMost<awb_fd_area_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_FD_AREA] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_AIFA_ENABLE, setter<set_aifa_enable>, kAtMost<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_AIFA_ENABLE] input incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, setter<set_aifa_info>, kAtMost<awb_aifa_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_AIFA_INFO] input size incorrect. %d, %d\n", sensor_index, in.size,
                 kSizeOf<awb_aifa_info_t>),
     kSegmentationAddresses},
    {AWB_ALGO_CTRL_SET_FACE_SIM_INFO, set_face_sim_info},
};

} // namespace

// The handler's index keeps pointers to these rows, so the table must have static storage; a local
// array would leave them dangling.
ControlTable assist_controls()
{
    return kControls;
}

} // namespace awb
