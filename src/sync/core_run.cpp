#include "sync/core_run.h"

#include <algorithm>

#include "runtime/trace.h"
#include "sync/pair/pairwise.h"
#include "sync/pair/setup.h"
#include "sync/pair/summary.h"
#include "sync/pair/window_mapping.h"

namespace awb {
namespace {

constexpr int32_t kUnityHdrRatio = 100;
constexpr int32_t kUnityMidtoneGain = 1024;

void copy_tuning(const SyncCamera& camera, awb_sync_tuning_set_t& copy)
{
    const auto lock = camera.lock();
    copy = camera.state.tuning;
}

void describe_camera(const SyncCamera& camera, const awb_sync_main_in_t& in, IspFormat format, PairCamera& out)
{
    const uint32_t sensor_index = camera.sensor_index();
    out.sensor_index = sensor_index;
    out.block = in.shared_in->cams[sensor_index];
    out.window = in.shared_in->windows[sensor_index];
    out.hdr_pick = pick_hdr(format, out.standby());
    out.hdr_ratio = in.hdr_info ? static_cast<int32_t>(in.hdr_info->hdr_ratio[sensor_index]) : kUnityHdrRatio;
    out.midtone_gain = in.hdr_info ? static_cast<int32_t>(in.hdr_info->midtone_gain[sensor_index]) : kUnityMidtoneGain;

    const auto lock = camera.lock();
    std::copy(camera.state.otp_gain.begin(), camera.state.otp_gain.end(), out.block.otp_gain);
    out.scene_info = camera.state.scene_info;
}

void awb_sync_prepare_core_input(const SyncCamera& master, const SyncCamera& slave, const awb_sync_main_in_t& in)
{
    awbsync_core_state_t& core = slave.state.core;
    awb_sync_pair_input_t& input = core.pair_input;
    input.feature_type = in.shared_in->feature_type;
    input.display_cam = in.shared_in->display_cam;
    input.zoom_ratio = in.shared_in->zoom_ratio;
    input.standby_mode = in.shared_in->standby_mode;

    const IspFormat format = slave.format();
    if (format.has_hdr()) {
        AWB_LOG(core.log(), "[%s] [Platform] Platform is %s%s \n", kSyncFrontTag, format.name(),
                format.platform == HW_ADAPT_PLF_V7_0 ? "" : " ");
    }
    describe_camera(master, in, format, input.master);
    describe_camera(slave, in, format, input.slave);
    if (!in.hdr_info) {
        AWB_LOG(core.log(), "[%s][%d] HDR input ptr is NULL. Reset HDR_ratio(%d/%d), mid_tone_gain(%d/%d)\n",
                kSyncFrontTag, slave.sensor_index(), input.master.hdr_ratio, input.slave.hdr_ratio,
                input.master.midtone_gain, input.slave.midtone_gain);
    }
}

Logger entry_log(const awbsync_core_state_t& core)
{
    return core.printers.at(core.logs(kLogEntry) ? core.printers.level : 0);
}

void log_entry(const awbsync_core_state_t& core)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    const Logger log = entry_log(core);
    AWB_LOG(log, "[%s][SyncAwbMain] Enter SyncAwbMain \n", kSyncFrontTag);
    AWB_LOG(log, "[%s]Now Preview Display Cam is = %d\n", kSyncFrontTag, input.display_cam);
    AWB_LOG(log, "[%s]Before SyncAwbMain Main (R,G,B) = (%d,%d,%d)\n", kSyncFrontTag,
            AWB_RGB(input.master.standby().free_run_gain));
    AWB_LOG(log, "[%s]Before SyncAwbMain  Sub (R,G,B) = (%d,%d,%d)\n", kSyncFrontTag,
            AWB_RGB(input.slave.standby().free_run_gain));
}

void log_exit(const awbsync_core_state_t& core)
{
    const Logger log = entry_log(core);
    const PairOutput& output = core.pair_output;
    AWB_LOG(log, "[%s]After SyncAwbMain Main (R,G,B) = (%d,%d,%d)\n", kSyncFrontTag, AWB_RGB(output.master.gain));
    AWB_LOG(log, "[%s]After SyncAwbMain  Sub (R,G,B) = (%d,%d,%d)\n", kSyncFrontTag, AWB_RGB(output.slave.gain));
}

void awb_sync_algo(const SyncCamera& slave)
{
    const TraceSection trace(slave.inst.switches.trace, __func__);
    awbsync_core_state_t& core = slave.state.core;
    log_entry(core);

    awb_sync_pair_input_t& input = core.pair_input;
    const bool synced_before = sync_globals().awb_sync_done_flag;
    input.map_mode = core.prepared.map_mode;
    input.master.fov_ratio = core.prepared.master.fov_ratio;
    input.slave.fov_ratio = core.prepared.slave.fov_ratio;
    input.isSwitch =
        synced_before && input.display_cam == input.master.sensor_index && input.display_cam != core.last_display_cam;

    slave.state.fov_map = calAAO_AWB_Mapping_Info(core);
    awbsync_normal_mode(core, {slave.state.fov_map, synced_before, slave.inst.is_gen2()});
    if (input.both_in_hdr())
        awbsync_hdr_mode(core);
    awbsync_hdr_slope(core);
    log_exit(core);
}

void awb_sync_write_output(const awbsync_core_state_t& core, IspFormat format, awb_sync_shared_out_t& shared)
{
    if (format.has_hdr())
        AWB_LOG(core.log(), "[%s] [Platform] Platform is %s \n", kSyncFrontTag, format.name());

    const awb_sync_pair_input_t& input = core.pair_input;
    for (const Role role : kRoles) {
        const PairCamera& camera = input[role];
        const CameraResult& result = core.pair_output[role];
        shared.cams[camera.sensor_index] = {result.gain, result.cct};
        if (!camera.hdr_pick.enabled())
            continue;
        write_synced_registers(format, camera.standby().isp_current, input.master.standby().isp_current,
                               {result.gain, result.se_gain, result.slopes}, input.both_in_hdr(),
                               shared.isp[camera.sensor_index]);
        if (format.blends_ccm)
            shared.se_gain = result.se_gain;
    }
}

} // namespace

void run_sync_core(const SyncCamera& master, const SyncCamera& slave, const awb_sync_main_in_t& in, SyncKind kind)
{
    awbsync_core_state_t& core = slave.state.core;
    core.printers = slave.inst.log;
    core.pair_input.bg_flag = kind == SyncKind::kBackground;
    copy_tuning(master, core.master_tuning);
    copy_tuning(slave, core.slave_tuning);

    init_sync_scenario(core, slave.sensor_index());
    awb_sync_prepare_core_input(master, slave, in);
    awb_sync_algo(slave);
    print_sync_summary(core, slave.inst.ext.printer_b);
    awb_sync_write_output(core, slave.format(), *in.shared_out);
}

} // namespace awb
