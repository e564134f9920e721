/*
 * Sets up and clears the state that a replay shares: host functions, paths, logs, open bin files
 * and kept buffers. awb_api_test_init begins with awb_api_test_deinit, so it can be called again
 * on a context in use, and awb_api_test_set_db_path is refused until it has run. The two log
 * functions write only to logs that are open, which lets the teardown run on an empty context.
 */
#include "debug/replay/context.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include "runtime/format_text.h"
#include "runtime/groundkit/console_log.h"
#include "runtime/log.h"

namespace awb {
namespace {

/// Empty when the text has no terminator.
std::string terminated(const char (&path)[AWB_API_TEST_PATH_SIZE])
{
    // strnlen gives the full array size when no terminator is found, so the longest accepted path
    // is one character shorter than the array.
    return strnlen(path, sizeof path) < sizeof path ? path : "";
}

/// The two characters before ".csv", which end the recording's stamp.
std::string log_suffix(const std::string& csv_path)
{
    // Two characters plus the four of ".csv": "dump_0412.csv" gives "12". The extension itself is
    // not checked.
    constexpr size_t kFromEnd = 6;
    const std::string suffix = csv_path.size() < kFromEnd ? "" : csv_path.substr(csv_path.size() - kFromEnd, 2);
    // A path such as "/a.csv" would yield "/a", and the slash would turn the log's name into a
    // path.
    return suffix.find('/') == std::string::npos ? suffix : "";
}

// Needs `csv_path` to be set already. Both logs get the same ending, which shows that they belong
// together. If one cannot be opened, the other stays open in the context.
bool open_logs(awb_api_test_ctx_t& context)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string ending =
        format_text("%d_%02d%02d_%02d%02d%02d_%s", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec, log_suffix(context.csv_path).c_str());
    context.test_log_name = "test_log_" + ending;
    context.test_log = open_debug_file(context.test_log_name, "w");
    context.main_log = open_debug_file("main_log_" + ending, "w");
    return context.test_log && context.main_log;
}

void api_test_file_node_delete(const awb_api_test_ctx_t& context, std::vector<awb_api_test_file_node_t>& bucket)
{
    for (const awb_api_test_file_node_t& node : bucket) {
        if (node.file)
            awb_api_test_log(context, "[%s][%d]api(%u)_param(%u):close file(%s)\n", __func__, 4771, node.api_index,
                             node.position, node.name.c_str());
    }
    // Destroys the nodes and with them their files, so the names have to be logged before this.
    bucket.clear();
}

} // namespace

ReplayCode awb_api_test_init(awb_api_test_ctx_t& context, const awb_api_test_init_t& init)
{
    // Must come first: it writes its last lines to the previous main log and then resets what the
    // lines below fill in.
    awb_api_test_deinit(context);
    context.functions = {.print = init.print ? init.print : awb_default_print,
                         .print_err = init.print_err ? init.print_err : awb_default_print_err,
                         .property_get = init.property_get ? init.property_get : awb_default_property_get,
                         .property_set = init.property_set ? init.property_set : awb_default_property_set};
    context.csv_path = terminated(init.csv_path);
    context.bin_dir = terminated(init.bin_dir);
    // Set before the logs are opened, so the context counts as initialised even when
    // kReplayOpenFailed is returned.
    context.initialised = true;
    return open_logs(context) ? kReplayOk : kReplayOpenFailed;
}

ReplayCode awb_api_test_set_db_path(awb_api_test_ctx_t& context, const awb_api_test_db_paths_t& paths)
{
    if (!context.initialised)
        return kReplayMissing;
    // Both paths are checked before either is stored, so a bad pair leaves the earlier paths in
    // place.
    std::string key_map = terminated(paths.key_map);
    std::string parameters = terminated(paths.parameters);
    if (key_map.empty() || parameters.empty())
        return kReplayMismatch;
    context.db_path_map = std::move(key_map);
    context.db_path_param = std::move(parameters);
    return kReplayOk;
}

void awb_api_test_deinit(awb_api_test_ctx_t& context)
{
    for (uint32_t bucket = 0; bucket < kBinFileBuckets; ++bucket) {
        for (const awb_api_test_file_node_t& node : context.file_nodes[bucket])
            awb_api_test_log(context, "api_test_file_ht[%u]_node_%u_%u_file_name = %s\n", bucket, node.api_index,
                             node.position, node.name.c_str());
        api_test_file_node_delete(context, context.file_nodes[bucket]);
    }
    // Closes the logs and frees the kept buffers, so it has to follow the loop, which still writes
    // to the main log.
    context = {};
}

void awb_api_test_log(const awb_api_test_ctx_t& context, const char* format, ...)
{
    if (!context.main_log)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(context.main_log.get(), format, args);
    va_end(args);
}

void awb_api_test_result_log(const awb_api_test_ctx_t& context, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatted once into a string because the text may go to two places, and a va_list cannot be
    // walked twice without a copy.
    const std::string text = vformat_text(format, args);
    va_end(args);

    if (context.test_log)
        std::fputs(text.c_str(), context.test_log.get());
    // Passed as an argument, not as the format, so a percent sign in the text is printed as it is.
    // Level 0 reaches the console, level 1 does not.
    if (level <= 0)
        share_log("%s", text.c_str());
}

const char* verdict_word(ReplayCode code)
{
    switch (code) {
    case AWB_API_TEST_PASS:
        return "Pass";
    case AWB_API_TEST_FAIL:
        return "Fail";
    case AWB_API_TEST_SKIP:
        return "Skip";
    case AWB_API_TEST_ERROR:
        return "Error";
    // Takes in kReplayOk and the operation codes, for instance kReplayMismatch.
    default:
        return "Unknown";
    }
}

} // namespace awb
