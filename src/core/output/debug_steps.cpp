/*
 * Lets a developer replace a frame's gains and dump its debug blocks, and gathers the values that
 * describe the frame's result. awb_update_dbg_gain_option stores the option in the instance, and
 * debug_set_awbgain tests one bit of that stored value, so the update has to come first for a new
 * setting to count. The dump takes its file numbers from one counter that all sensors share.
 */
#include "core/output/debug_steps.h"

#include <atomic>
#include <cstdio>

#include "debug/debug_control.h"
#include "platform/debug_files.h"
#include "runtime/locks.h"
#include "runtime/properties.h"

namespace awb {
namespace {

/// Numbers the dump files of all sensors.
std::atomic<int32_t> dump_count{0};

/// Where the two blocks start in a dump file.
struct DumpHeader {
    uint32_t info_offset = sizeof(DumpHeader);
    // Offsets count from the start of the file. The header is two 32-bit words, so the first block
    // starts at byte 8 and the second right behind it. This holds only while dbg_proc writes
    // header, info and data in that order.
    uint32_t data_offset = sizeof(DumpHeader) + sizeof(awb_dbg_info_t);
};

awb_gain_t unity_where_unset(const awb_gain_t& gain)
{
    // Works channel by channel: 0, 700, 0 keeps the 700 and sets the other two to AWB_GAIN_UNIT.
    return per_channel(gain, [](int32_t channel) { return channel != 0 ? channel : AWB_GAIN_UNIT; });
}

awb_gain_t gain_from_properties(const awb_inst_t& inst)
{
    const auto read = [&](const char* name) { return property_int(inst.ext.property_get, name); };
    const int32_t r = read("vendor.debug.awb.gainR");
    const int32_t g = read("vendor.debug.awb.gainG");
    const int32_t b = read("vendor.debug.awb.gainB");
    return unity_where_unset(make_gain(r, g, b));
}

awb_gain_t gain_from_tool(const awb_inst_t& inst)
{
    const awb_gain_t gain{awb_debug_control_get_value(inst.sensor_index, AWB_DEBUG_GAIN_R),
                          awb_debug_control_get_value(inst.sensor_index, AWB_DEBUG_GAIN_G),
                          awb_debug_control_get_value(inst.sensor_index, AWB_DEBUG_GAIN_B)};
    AWB_LOG(inst.log, "[%s][%d]Update dbg_gain_r: %d\n", "debug_set_awbgain", inst.sensor_index, gain.r);
    AWB_LOG(inst.log, "[%s][%d]Update dbg_gain_g: %d\n", "debug_set_awbgain", inst.sensor_index, gain.g);
    AWB_LOG(inst.log, "[%s][%d]Update dbg_gain_b: %d\n", "debug_set_awbgain", inst.sensor_index, gain.b);
    return unity_where_unset(gain);
}

} // namespace

void awb_update_dbg_gain_option(awb_inst_t& inst)
{
    // A switch that is not 0 wins, and the tools' channel is read only without one.
    inst.debug.gain_option = inst.switches.gain_option != 0
                                 ? static_cast<uint32_t>(inst.switches.gain_option)
                                 : awb_debug_control_get_value(inst.sensor_index, AWB_DEBUG_GAIN_OPTION);
}

awb_gain_t debug_set_awbgain(const awb_inst_t& inst, DebugGainOption bit, const awb_gain_t& gain)
{
    const uint32_t option = inst.debug.gain_option;
    AWB_LOG(inst.log, "[%s][%d] Option %d  debug_set_awbgain\n", __func__, inst.sensor_index, option);
    if ((option & bit) == 0)
        return gain;

    const awb_gain_t from_properties = gain_from_properties(inst);
    const awb_gain_t from_tool = gain_from_tool(inst);
    // Properties that are all unset come back as unity, and that is the sign to use the tool's
    // gain. Unity written into the properties on purpose therefore yields to the tool as well. If
    // neither source is set, the result is unity and not `gain`.
    const awb_gain_t chosen = from_properties != kUnityGain ? from_properties : from_tool;
    AWB_LOG(inst.log, "[%d] Option %d  debug_set_awbgain  %4d, %4d, %4d\n", inst.sensor_index, option, AWB_RGB(chosen));
    return chosen;
}

void dbg_proc(const awb_inst_t& inst)
{
    if (inst.switches.dump_enable == 0) {
        // Numbering starts again at 0 while the switch is off. Relaxed order is enough, as the
        // counter guards no other data.
        dump_count.store(0, std::memory_order_relaxed);
        return;
    }
    char name[64];
    // The increment is atomic, so two sensors that dump at the same time get different numbers. A
    // number is used up even when the file can't be opened.
    std::snprintf(name, sizeof name, "/data/vendor/awb/awb_debug_%d.dat", dump_count++);
    const File file = open_debug_file(name, "w");
    if (!file) {
        AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %5d:, [%d] fail to open file to save file: %s", __func__, __LINE__,
                       inst.sensor_index, name);
        return;
    }
    AWB_LOG(inst.log, "%s\n", name);

    const DumpHeader header;
    // Held over both block writes so that they belong together, provided that whoever changes the
    // blocks takes the same mutex.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_DBG_INFO);
    std::fwrite(&header, sizeof header, 1, file.get());
    std::fwrite(&inst.debug.info, sizeof inst.debug.info, 1, file.get());
    std::fwrite(&inst.debug.data, sizeof inst.debug.data, 1, file.get());
}

void awb_update_awb_info(awb_inst_t& inst)
{
    // Replaces the whole record, so a member that is not named here returns to its default. The
    // temperature and tint are those that estimate_cct stored last.
    inst.debug.handle_info = {.light_value = inst.frame.light_value,
                              .neutral_pb_total = static_cast<uint32_t>(inst.light_prob.total),
                              .cct = static_cast<uint32_t>(inst.gains.cct_info.cct),
                              .asd_d65_gain = inst.common.asd_d65_gain,
                              .asd_cwf_gain = inst.common.asd_cwf_gain,
                              .output_gain = inst.gains.last_output,
                              .stable = inst.gains.stable,
                              .cct_info = inst.gains.cct_info,
                              .daylight_point = inst.common.spatial_points[AWB_SPAT_TEMPORAL]};
}

} // namespace awb
