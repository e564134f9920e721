/* Replays a recording as a test tool does: replay_host CSV BIN_FOLDER KEY_MAP_DB PARAMETER_DB
 *
 * Exits 0 when no call of the recording got "Fail" or "Error", 1 when one did, and 2 when the arguments name no
 * recording that can be replayed, the replay did not run or every line got "Unknown"; a line on standard error then
 * says why. */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "chroma_eq/api_test.h"

enum { EXIT_VERDICTS = 1, EXIT_NOT_RUN = 2 };

static const char* const kUsage = "usage: replay_host CSV BIN_FOLDER KEY_MAP_DB PARAMETER_DB\n";

/* The counts of the summary that the replay prints. */
typedef struct summary_t {
    int total, pass, fail, skip, error, unknown;
} summary_t;

/* The replay repeats nothing from a CSV without a line feed, and says nothing of it. */
static int check_csv(const char* path)
{
    FILE* csv = fopen(path, "r");
    if (!csv) {
        fprintf(stderr, "replay_host: cannot read the recording %s: %s\n", path, strerror(errno));
        return 0;
    }
    int character = 0;
    while ((character = fgetc(csv)) != EOF && character != '\n') {
    }
    const int failed = ferror(csv);
    const int saved_errno = errno;
    fclose(csv);
    if (failed)
        fprintf(stderr, "replay_host: cannot read the recording %s: %s\n", path, strerror(saved_errno));
    else if (character != '\n')
        fprintf(stderr, "replay_host: the recording %s holds no line\n", path);
    return !failed && character == '\n';
}

/* Without its bin folder every call would run on zeros and get a verdict that says nothing of the cause. */
static int check_bin_dir(const char* path)
{
    DIR* folder = opendir(path);
    if (!folder) {
        fprintf(stderr, "replay_host: cannot open the bin folder %s: %s\n", path, strerror(errno));
        return 0;
    }
    closedir(folder);
    return 1;
}

/* The last one, should the CSV path hold the same words. */
static const char* last_occurrence(const char* text, const char* words)
{
    const char* last = NULL;
    for (const char* found = strstr(text, words); found; found = strstr(found + 1, words))
        last = found;
    return last;
}

static int read_summary(const char* line, summary_t* summary)
{
    const char* counts = last_occurrence(line, "'total test api':");
    return counts && sscanf(counts, "'total test api':%d, 'pass':%d, 'fail':%d, 'skip':%d, 'error':%d, 'unknown':%d",
                            &summary->total, &summary->pass, &summary->fail, &summary->skip, &summary->error,
                            &summary->unknown) == 6;
}

/* Passes on what the run printed, and finds its summary there. */
static int echo_and_summarise(FILE* printed, summary_t* summary)
{
    char text[4096];
    int at_line_start = 1;
    int found = 0;
    rewind(printed);
    while (fgets(text, sizeof text, printed)) {
        fputs(text, stdout);
        if (at_line_start && strncmp(text, "<dict>{", strlen("<dict>{")) == 0)
            found = read_summary(text, summary);
        at_line_start = strchr(text, '\n') != NULL;
    }
    fflush(stdout);
    return found;
}

/* The operations tell nothing of the verdicts, and the summary that the run prints does: the run prints into a file of
 * ours, which then goes on to standard output. Says why when there is no summary. */
static int run_and_summarise(summary_t* summary)
{
    FILE* printed = tmpfile();
    fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    if (!printed || console < 0 || dup2(fileno(printed), STDOUT_FILENO) < 0) {
        fprintf(stderr, "replay_host: cannot take what the replay prints: %s\n", strerror(errno));
        if (printed)
            fclose(printed);
        if (console >= 0)
            close(console);
        return 0;
    }
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_RUN, NULL, 0);
    fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);
    const int found = echo_and_summarise(printed, summary);
    fclose(printed);
    if (!found)
        fputs("replay_host: the replay printed no summary\n", stderr);
    return found;
}

int main(int argc, char** argv)
{
    static awb_api_test_init_t recording;
    static awb_api_test_db_paths_t databases;
    if (argc != 5) {
        fputs(kUsage, stderr);
        return EXIT_NOT_RUN;
    }
    for (int argument = 1; argument < argc; ++argument) {
        if (strlen(argv[argument]) >= AWB_API_TEST_PATH_SIZE) {
            fprintf(stderr, "replay_host: the path %s is longer than %d characters\n", argv[argument],
                    AWB_API_TEST_PATH_SIZE - 1);
            return EXIT_NOT_RUN;
        }
    }
    if (!check_csv(argv[1]) || !check_bin_dir(argv[2]))
        return EXIT_NOT_RUN;
    snprintf(recording.csv_path, sizeof recording.csv_path, "%s", argv[1]);
    snprintf(recording.bin_dir, sizeof recording.bin_dir, "%s", argv[2]);
    snprintf(databases.key_map, sizeof databases.key_map, "%s", argv[3]);
    snprintf(databases.parameters, sizeof databases.parameters, "%s", argv[4]);

    const awb_result_t created = awb_algo_api_test_create(0);
    if (created != AWB_OK) {
        fprintf(stderr, "replay_host: the library made no replay context (0x%x)\n", (unsigned)created);
        return EXIT_NOT_RUN;
    }
    /* Once the context exists, the operations answer 0 whatever they did; the summary tells. */
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_INIT, &recording, sizeof recording);
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_SET_DB_PATH, &databases, sizeof databases);
    summary_t summary = {0};
    const int summarised = run_and_summarise(&summary);
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_CLOSE, NULL, 0);
    awb_algo_api_test_destroy(0);
    if (!summarised)
        return EXIT_NOT_RUN;
    /* A file that is no recording gets nothing but "Unknown", and must not pass for a clean replay. */
    if (summary.pass + summary.fail + summary.skip + summary.error == 0) {
        fprintf(stderr, "replay_host: nothing in the recording %s was replayed: every line got Unknown\n", argv[1]);
        return EXIT_NOT_RUN;
    }
    return summary.fail > 0 || summary.error > 0 ? EXIT_VERDICTS : EXIT_SUCCESS;
}
