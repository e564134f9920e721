#include "core/debug_switches.h"

#include "assists/sun/sun_assist.h"
#include "debug/recorder.h"
#include "instance/printers.h"
#include "runtime/properties.h"

namespace awb {
namespace {

constexpr const char* kLogLevelProperty = "vendor.debug.awb.enable";
constexpr const char* kLogTypeProperty = "vendor.debug.awb.log.type";

struct SwitchProperty {
    const char* name;
    int32_t DebugSwitches::*member;
};

constexpr SwitchProperty kSwitchProperties[] = {
    {"vendor.debug.awb.perframe.prop_check", &DebugSwitches::perframe_prop_check},
    {"vendor.debug.awb.systrace.db.enable", &DebugSwitches::trace_db},
    {"vendor.debug.awb.multiFrmUpdate.disable", &DebugSwitches::multi_frame_disable},
    {"vendor.debug.awb.fpsctrl.mgr.disable", &DebugSwitches::fps_ctrl_disable},
    {"vendor.debug.awb_alg.log.level", &DebugSwitches::alg_log_level},
    {kRecorderProperty, &DebugSwitches::dump_interface},
    {"vendor.debug.awb.vgamma.en", &DebugSwitches::vgamma_enable},
    {"vendor.debug.awb.rwb", &DebugSwitches::rwb},
    {"vendor.debug.awb.cache.disable", &DebugSwitches::cache_disable},
    {"vendor.debug.awb.cache.log.level", &DebugSwitches::cache_log_level},
    {"vendor.debug.awb.latency.disable", &DebugSwitches::latency_disable},
    {"vendor.debug.awb.latency.log.level", &DebugSwitches::latency_log_level},
    {"vendor.awb.debug.hdrwb.disable", &DebugSwitches::hdrwb_disable},
    {"vendor.awb.debug.ut.verify", &DebugSwitches::ut_verify},
    {"vendor.awb.debug.ut.dump", &DebugSwitches::ut_dump},
    {kLogTypeProperty, &DebugSwitches::log_type},
    {"vendor.awb.debug.dump.enable", &DebugSwitches::dump_enable},
    {"vendor.debug.awb.option", &DebugSwitches::gain_option},
};

int32_t read(const awb_inst_t& inst, const char* name)
{
    return property_int(inst.ext.property_get, name);
}

/// A tuner's virtual gamma stands in for the tone mapping's until the host sends its own, which it never overrides.
void read_debug_gamma(awb_inst_t& inst)
{
    DebugSwitches& switches = inst.switches;
    switches.vgamma_ct = read(inst, "vendor.debug.awb.vgamma.ct");
    switches.vgamma_tp = read(inst, "vendor.debug.awb.vgamma.tp");
    HostContext& host = inst.host;
    if (!host.vgamma_from_tone_mapping) {
        host.vgamma_tp = static_cast<uint32_t>(switches.vgamma_tp);
        host.vgamma_ct = static_cast<uint32_t>(switches.vgamma_ct);
    }
}

} // namespace

void read_debug_switches(awb_inst_t& inst)
{
    DebugSwitches& switches = inst.switches;
    for (const auto& [name, member] : kSwitchProperties)
        store_if_changed(switches.*member, read(inst, name));
    switches.trace = read(inst, "vendor.debug.awb.systracetag");
    switches.auto_test = read(inst, "vendor.autotesttool.enable");
    if (switches.vgamma_enable == 1)
        read_debug_gamma(inst);
    inst.log.level = read(inst, kLogLevelProperty);

    awb_api_dump_set_enable(inst.sensor_index, switches.dump_interface);
    awb_cmn_set_log_type(inst, switches.log_type);
    publish_printers(inst);
}

void take_sun_log_switches(const awb_inst_t& inst, SunLogSwitches& switches)
{
    const auto take = [&](const char* name, int32_t& value) {
        value = property_int(inst.ext.property_get, name, value);
    };
    take("vendor.debug.awb.sa.log.enable", switches.enable);
    take("vendor.debug.awb.sa.log.level", switches.level);
    take("vendor.debug.awb.sa.mode", switches.force_mode);
}

void cal_illum_get_property(awb_inst_t& inst)
{
    awb_cal_illum_t& calibration = inst.calibration;
    calibration.CalIllum_En = read(inst, "vendor.debug.awb_CalIllum.disable") == 0;
    calibration.CalIllumDbg = read(inst, "vendor.debug.awb_CalIllumDbg.enable");
    AWB_LOG(inst.log, "[CalIllum] GainSetNum %d  CalIllum_En %d CalIllumDbg = %d\n", calibration.GainSetNum,
            calibration.CalIllum_En, calibration.CalIllumDbg);
}

void read_debug_properties(awb_inst_t& inst, SunLogSwitches& sun_switches)
{
    cal_illum_get_property(inst);
    read_debug_switches(inst);
    take_sun_log_switches(inst, sun_switches);
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_LOG, input_of(sun_switches));
}

void read_debug_properties(awb_inst_t& inst)
{
    SunLogSwitches sun_switches = kUnsetSunLogSwitches;
    read_debug_properties(inst, sun_switches);
}

void set_external_functions(awb_inst_t& inst, const awb_algo_ext_func_t& functions)
{
    awb_cmn_set_ext_func(inst, functions);
    inst.switches.log_type = read(inst, kLogTypeProperty);
    awb_cmn_set_log_type(inst, inst.switches.log_type);
    if (inst.log.level <= 0)
        inst.log.level = read(inst, kLogLevelProperty);

    AWB_LOG(inst.log, "[AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION] print function success\n");
    publish_printers(inst);
}

void restart_recorder(const awb_inst_t& inst)
{
    awb_api_dump_set_ext_func(inst.sensor_index, {inst.log.print, inst.log.print_err});
    awb_api_dump_set_enable(inst.sensor_index, read(inst, kRecorderProperty));
}

} // namespace awb
