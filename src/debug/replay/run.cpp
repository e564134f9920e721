// The walk through a recording: each entry line finds its exit line, and each call gets a verdict.
#include <ctime>
#include <new>

#include "debug/replay/call.h"

namespace awb {
namespace {

enum ResultLevel { kAlsoConsole = 0, kTestLogOnly = 1 };

// Counts verdicts for the summary. A code that is none of the four verdicts raises only the total,
// and unknown() finds those by subtraction: 10 calls with 6 passed, 1 failed and 2 skipped leave 1
// unknown.
struct Tally {
    int total = 0;
    int pass = 0;
    int fail = 0;
    int skip = 0;
    int error = 0;

    void count(ReplayCode code)
    {
        ++total;
        pass += code == AWB_API_TEST_PASS;
        fail += code == AWB_API_TEST_FAIL;
        skip += code == AWB_API_TEST_SKIP;
        error += code == AWB_API_TEST_ERROR;
    }
    int unknown() const { return total - pass - fail - skip - error; }
};

File open_csv(const awb_api_test_ctx_t& context)
{
    return File(std::fopen(context.csv_path.c_str(), "r"));
}

// A file that cannot be opened counts as 0, the same as one without a line feed.
size_t count_line_feeds(const awb_api_test_ctx_t& context)
{
    const File csv = open_csv(context);
    size_t count = 0;
    for (int character = 0; csv && (character = std::fgetc(csv.get())) != EOF;)
        count += character == '\n';
    return count;
}

/// Looks ahead from the line after `entry`, and marks the exit line that it finds. A failed frame has none, so the
/// search ends where the same thread enters the same function again.
awb_api_test_record_t find_exit(std::FILE* csv, const awb_api_test_record_t& entry, size_t entry_line,
                                std::vector<bool>& consumed)
{
    for (size_t line = entry_line + 1; line < consumed.size(); ++line) {
        // Past the end of the file this gives an empty record, whose state is neither entry nor
        // exit.
        awb_api_test_record_t record = awb_api_test_parse_line(read_line(csv).value_or(""));
        if (record.api_index != entry.api_index || record.tid != entry.tid)
            continue;
        if (record.state == AWB_API_DUMP_REC_ENTRY)
            break;
        // An exit line serves one entry only.
        if (record.state == AWB_API_DUMP_REC_EXIT && !consumed[line]) {
            consumed[line] = true;
            return record;
        }
    }
    return {};
}

/// Leaves the file where it was.
awb_api_test_record_t exit_of(const awb_api_test_ctx_t& context, std::FILE* csv, const awb_api_test_record_t& entry,
                              size_t entry_line, std::vector<bool>& consumed)
{
    // Any other line has no exit to look for and gets an empty record.
    if (entry.state != AWB_API_DUMP_REC_ENTRY)
        return {};
    // The search reads ahead on the same file, and the walk must go on with the line right after
    // the entry.
    const off_t position = ftello(csv);
    awb_api_test_record_t exit = find_exit(csv, entry, entry_line, consumed);
    if (fseeko(csv, position, SEEK_SET) != 0)
        awb_api_test_log(context, "fseek failed\n");
    return exit;
}

// Runs for each line, including exit lines that are not replayed. The final dp is 0 for an entry
// without an exit.
void echo(const awb_api_test_ctx_t& context, const awb_api_test_record_t& record, const awb_api_test_record_t& exit)
{
    // Passed as an argument and not as the format, since a recorded name may hold a percent sign.
    awb_api_test_log(context, "%s", echo_text(record).c_str());
    if (record.state == AWB_API_DUMP_REC_ENTRY)
        awb_api_test_log(context, "final dp,%d,", exit.dp);
    awb_api_test_log(context, "\n");
}

// Turns a failed allocation into a code for this one call, so that the walk goes on with the next
// line.
ReplayCode replay_record(awb_api_test_ctx_t& context, const awb_api_test_record_t& record,
                         const awb_api_test_record_t& exit)
try {
    return awb_api_test_read_data(context, record, exit);
} catch (const std::bad_alloc&) {
    return kReplayNoMemory;
}

void write_summary(const awb_api_test_ctx_t& context, const Tally& tally, std::clock_t ticks)
{
    // clock() measures processor time, not elapsed time. With CLOCKS_PER_SEC at 1000000, as POSIX
    // has it, 2500000 ticks give 2500 ms.
    const auto milliseconds = static_cast<int>(ticks / (CLOCKS_PER_SEC / 1000));
    // The text between the tags has the form of a Python dict. The r prefix keeps backslashes in
    // the two paths as they are.
    awb_api_test_result_log(context, kAlsoConsole,
                            "\n<dict>{ 'test data':r'%s', 'time':%d, 'total test api':%d, 'pass':%d, 'fail':%d, "
                            "'skip':%d, 'error':%d, 'unknown':%d, 'log':r'%s'}</dict>\n",
                            context.csv_path.c_str(), milliseconds, tally.total, tally.pass, tally.fail, tally.skip,
                            tally.error, tally.unknown(), context.test_log_name.c_str());
    awb_api_test_result_log(context, kTestLogOnly, "log file %s\n", context.test_log_name.c_str());
}

} // namespace

// Reads the file once to count its lines and again to replay them in order. The result is the code
// of the last line replayed, or kReplayOk if there was none; the verdicts on the whole recording
// are in the summary.
ReplayCode awb_api_test_run(awb_api_test_ctx_t& context)
{
    const size_t line_feeds = count_line_feeds(context);
    if (line_feeds == 0)
        return kReplayNoRecording;
    const File csv = open_csv(context);
    if (!csv) {
        awb_api_test_log(context, "Open dump file %s error\n", context.csv_path.c_str());
        return kReplayOpenFailed;
    }

    const std::clock_t start = std::clock();
    // With 2 line feeds and text after the second there are 3 lines, 0 to 2. If nothing follows
    // the last line feed, read_line ends the loop before the spare element is used.
    std::vector<bool> consumed(line_feeds + 1); // the last line may lack its line feed
    Tally tally;
    ReplayCode code = kReplayOk;
    std::optional<std::string> text;
    for (size_t line = 0; line < consumed.size() && (text = read_line(csv.get())); ++line) {
        const awb_api_test_record_t record = awb_api_test_parse_line(*text);
        // Has to come before the echo, which prints the exit's dp, and marks a later line that the
        // walk will then pass over.
        const awb_api_test_record_t exit = exit_of(context, csv.get(), record, line, consumed);
        echo(context, record, exit);
        // An exit line that belongs to an entry was replayed with it. One that no entry claimed,
        // or a damaged line, goes on as a record of its own and counts in the total.
        if (consumed[line])
            continue;
        code = replay_record(context, record, exit);
        tally.count(code);
        awb_api_test_result_log(context, kTestLogOnly, "Test #%d %s %s\n", tally.total, record.api_name.c_str(),
                                verdict_word(code));
    }
    awb_api_test_log(context, "csv file total line: %lu\n", line_feeds);
    write_summary(context, tally, std::clock() - start);
    return code;
}

} // namespace awb
