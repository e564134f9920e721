/*
 * Controls the state that all runs in a process share. `reset_process` gives the listed
 * properties, the simulation flag, the log level and the debug folder the same start each time;
 * `set_property` and `post_autotest_command` then disturb properties from that same list, so the
 * next reset undoes them. The printers from `silent_hooks` keep no state.
 */
#include "fuzz/process.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/debug_files.h"
#include "platform/system_properties.h"
#include "runtime/log.h"
#include "simulator/temp_dir.h"

namespace fuzz {
namespace {

// Serves both the reset and the random choice. A property that a run sets but that is not listed
// here would carry over into the next run. Choices go by position, so a new entry changes what
// recorded inputs pick.
constexpr const char* kProperties[] = {
    "vendor.autotesttool.enable",
    "vendor.awb.debug.dump.enable",
    "vendor.awb.debug.hdrwb.disable",
    "vendor.awb.debug.ut.dump",
    "vendor.awb.debug.ut.verify",
    "vendor.debug.aiawb.ga.log.enable",
    "vendor.debug.aiawb.ga.type",
    "vendor.debug.avoidfacearea.force_disable",
    "vendor.debug.avoidfacearea.force_enable",
    "vendor.debug.awb.cache.disable",
    "vendor.debug.awb.cache.log.level",
    "vendor.debug.awb.cs.log.enable",
    "vendor.debug.awb.cs.log.level",
    "vendor.debug.awb.cs.mode",
    "vendor.debug.awb.enable",
    "vendor.debug.awb.enable.0",
    "vendor.debug.awb.fpsctrl.mgr.disable",
    "vendor.debug.awb.gainB",
    "vendor.debug.awb.gainG",
    "vendor.debug.awb.gainR",
    "vendor.debug.awb.input.0",
    "vendor.debug.awb.latency.disable",
    "vendor.debug.awb.latency.log.level",
    "vendor.debug.awb.log.type",
    "vendor.debug.awb.multiFrmUpdate.disable",
    "vendor.debug.awb.option",
    "vendor.debug.awb.perframe.prop_check",
    "vendor.debug.awb.rwb",
    "vendor.debug.awb.sa.log.enable",
    "vendor.debug.awb.sa.log.level",
    "vendor.debug.awb.sa.mode",
    "vendor.debug.awb.standbysync.debug",
    "vendor.debug.awb.standbysync.enable",
    "vendor.debug.awb.standbysync.mprint.enable",
    "vendor.debug.awb.vgamma.ct",
    "vendor.debug.awb.vgamma.en",
    "vendor.debug.awb.vgamma.tp",
    "vendor.debug.awb_CalIllum.disable",
    "vendor.debug.awb_CalIllumDbg.enable",
    "vendor.debug.awb_alg.log.level",
    "vendor.debug.faceawb.aifa.dump",
    "vendor.debug.faceawb.aifa_disable",
    "vendor.debug.faceawb.aifa_enable",
    "vendor.debug.faceawb.assist.force_disable",
    "vendor.debug.faceawb.assist.force_enable",
    "vendor.debug.faceawb.disable",
    "vendor.debug.faceawb.dump_enable",
    "vendor.debug.faceawb.enable",
    "vendor.debug.faceawb.pref.force_disable",
    "vendor.debug.faceawb.pref.force_enable",
    "vendor.debug.sync2a.aaodebug",
    "vendor.debug.sync2a.awbmode",
    "vendor.debug.sync2a.enable",
    "vendor.debug.sync2a.forceawb",
    "vendor.debug.sync2a.info.enable",
    "vendor.debug.sync2a.print.enable",
    "vendor.debug.syncawb.master",
};

// The result is the length of the full text, even where the line was cut to 255 characters. The 0
// in the attribute says that the arguments come as a `va_list` and cannot be checked against the
// format here.
[[gnu::format(printf, 1, 0)]] int format_line(const char* format, va_list args)
{
    char line[256];
    return std::vsnprintf(line, sizeof line, format, args);
}

[[gnu::format(printf, 2, 3)]] int print(int /*level*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = format_line(format, args);
    va_end(args);
    return length;
}

[[gnu::format(printf, 1, 2)]] int print_err(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = format_line(format, args);
    va_end(args);
    return length;
}

} // namespace

void reset_process()
{
    // Made on the first call and kept for the life of the process. Only its contents are removed
    // below, so the path handed to the library stays valid.
    static const sim::TempDir root;
    awb::set_debug_root(root.path().string());
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        std::filesystem::remove_all(entry);
    // The loop above has removed these folders along with the rest, so they are made again for
    // each run.
    std::filesystem::create_directories(root.path() / "data/vendor/awb");
    std::filesystem::create_directories(root.path() / "data/vendor/camera_dump");

    awb::awb_set_is_sim(0);
    awb::awb_ext_func_global_set_level(0);
    for (const char* name : kProperties)
        awb::system_property_set(name, "");
}

void set_property(Input& input)
{
    // A quarter of the choices are "1", and so is the one that a used-up input gets. The others
    // reach the ends of a signed 32-bit number, and "x" is no number at all.
    constexpr const char* kValues[] = {"1", "1",   "1",  "0",          "2",           "3",
                                       "7", "600", "-1", "2147483647", "-2147483648", "x"};
    const char* name = input.pick(kProperties);
    awb::system_property_set(name, input.pick(kValues));
}

void post_autotest_command(Input& input)
{
    // The commands that the library serves, their fields, and values beyond them.
    constexpr std::int32_t kNumbers[] = {3, 4, 5, 5, 0, 1, 2, 6, 9, 10, 39, 40, -1, 2147483647, -2147483648};
    std::string command;
    // Up to five numbers, each followed by a space: picks of 3 and 40 give "3 40 ". Commands can
    // thus be too short for their fields.
    for (std::uint32_t count = input.below(6); count > 0; --count)
        command += std::to_string(input.pick(kNumbers)) + ' ';
    awb::system_property_set("vendor.debug.awb.input.0", command.c_str());
}

awb_algo_ext_func_t silent_hooks()
{
    // `print` ignores its level, so it can stand in for both printers that take one.
    return {.print = print, .print_err = print_err, .print2 = print};
}

} // namespace fuzz
