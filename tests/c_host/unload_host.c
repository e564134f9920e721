/* A camera service that loads the library for a session and unloads it after, as services do, and uses SQLite
 * itself before, between and after: unload_host LIBRARY KEY_MAP_DB PARAMETER_DB FOLDER LINE_SIZE
 *
 * FOLDER holds the ISP's statistics windows, an awb_stat_config_t in "windows", and one frame of its statistics, in
 * lines of LINE_SIZE bytes, in "statistics". Each of the three sessions loads a copy of LIBRARY of its own, made in
 * FOLDER, so that a copy may land where the one before it lay, and balances that frame automatically. It prints a
 * line for each session: "session N: library at ADDRESS, set ID, gains R G B", and exits 0 once it has used SQLite
 * after the last; a line on standard error says what failed otherwise. */
#define _GNU_SOURCE /* for dladdr */
#include <sqlite3.h>

#include "host_library.h"

enum { SESSIONS = 3, SENSOR = 2 };

static host_functions awb;

static void copy_file(const char* from, const char* to)
{
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    CHECK(in && out);
    char buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, in)) > 0;)
        CHECK(fwrite(buffer, 1, got, out) == got);
    CHECK(!ferror(in) && fclose(out) == 0);
    fclose(in);
}

static int count_rows(void* rows, int columns, char** values, char** names)
{
    (void)columns;
    (void)names;
    *(int*)rows = atoi(values[0]);
    return 0;
}

/* What a service does with SQLite of its own: its own file, the VFSes that SQLite has, and one more of its own, a
 * new one each time, registered and used. `time` counts from 0, and the file has a row for each time before. */
static void use_sqlite(const char* folder, int time)
{
    static sqlite3_vfs own[SESSIONS + 1];
    static char own_names[SESSIONS + 1][16];
    char path[4096];
    snprintf(path, sizeof path, "%s/service.db", folder);

    sqlite3* service = NULL;
    CHECK(sqlite3_open_v2(path, &service, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) == SQLITE_OK);
    CHECK(sqlite3_exec(service, "CREATE TABLE IF NOT EXISTS time (number)", NULL, NULL, NULL) == SQLITE_OK);
    int rows = -1;
    CHECK(sqlite3_exec(service, "SELECT count(*) FROM time", count_rows, &rows, NULL) == SQLITE_OK);
    CHECK(rows == time);
    CHECK(sqlite3_exec(service, "INSERT INTO time VALUES (1)", NULL, NULL, NULL) == SQLITE_OK);
    CHECK(sqlite3_close(service) == SQLITE_OK);

    CHECK(sqlite3_vfs_find("unix-dotfile") != NULL);
    own[time] = *sqlite3_vfs_find(NULL);
    own[time].pNext = NULL;
    snprintf(own_names[time], sizeof own_names[time], "service-%d", time);
    own[time].zName = own_names[time];
    CHECK(sqlite3_vfs_register(&own[time], 0) == SQLITE_OK);
    CHECK(sqlite3_vfs_find(own_names[time]) == &own[time]);

    CHECK(sqlite3_open_v2(path, &service, SQLITE_OPEN_READONLY, own_names[time]) == SQLITE_OK);
    rows = -1;
    CHECK(sqlite3_exec(service, "SELECT count(*) FROM time", count_rows, &rows, NULL) == SQLITE_OK);
    CHECK(rows == time + 1);
    CHECK(sqlite3_close(service) == SQLITE_OK);
}

/* What the ISP gives the camera: its windows, and a frame of statistics. */
typedef struct isp_frame {
    awb_stat_config_t windows;
    void* statistics;
    uint32_t line_size;
} isp_frame;

/* The contents of the file `name` in `folder`, of `size` bytes at the least; `size` is set to what it holds. */
static void* read_whole(const char* folder, const char* name, size_t* size)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* file = fopen(path, "rb");
    CHECK(file != NULL);
    CHECK(fseek(file, 0, SEEK_END) == 0);
    const long length = ftell(file);
    CHECK(length >= (long)*size && fseek(file, 0, SEEK_SET) == 0);
    void* bytes = malloc((size_t)length);
    CHECK(bytes != NULL && fread(bytes, 1, (size_t)length, file) == (size_t)length);
    fclose(file);
    *size = (size_t)length;
    return bytes;
}

/* One session of the camera, from the selection of its tuning to its destruction: a frame in one shot, which the
 * automatic mode balances at once. */
static void run_camera(const awb_db_paths_t* paths, isp_frame* frame, awb_param_load_result_t* loaded,
                       awb_output_t* output)
{
    const awb_select_input_t selection = {.db_paths = *paths};
    uint32_t platform = 0;
    CHECK(awb.select(SENSOR, &selection, sizeof selection, &platform, sizeof platform) == AWB_OK);
    CHECK(awb.create(SENSOR) == AWB_OK);

    awb_init_param_t init = {.awb_mode = AWB_MODE_AUTO, .isp_platform = HW_ADAPT_PLF_V4_6_PACKED, .db_paths = *paths};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_INIT, &init, sizeof init, NULL, 0) == AWB_OK);
    awb_stat_conf_input_t configuration = {.config = &frame->windows};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_STAT_CONF, &configuration, sizeof configuration, NULL, 0) == AWB_OK);
    awb_param_map_key_t keys = {.refresh = 1};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, &keys, sizeof keys, loaded, sizeof *loaded) == AWB_OK);
    awb_init_output_t start = {.output = output};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_INIT_DONE, NULL, 0, &start, sizeof start) == AWB_OK);
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
    awb_main_input_t input = {.stat = frame->statistics,
                              .line_size = frame->line_size,
                              .speed_mode = AWB_SPEED_MODE_ONE_SHOT,
                              .exposure_us = 10000,
                              .frame_rate = 30000,
                              .light_value = 80,
                              .hdr_ratio = 100,
                              .magic_number = 1,
                              .full_scale_level = 4096,
                              .midtone_gain = 1024};
    CHECK(awb.main(SENSOR, &input, output) == AWB_OK);
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_FREE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
    CHECK(awb.destroy(SENSOR) == AWB_OK);
}

int main(int argc, char** argv)
{
    if (argc != 6) {
        fputs("usage: unload_host LIBRARY KEY_MAP_DB PARAMETER_DB FOLDER LINE_SIZE\n", stderr);
        return 2;
    }
    const awb_db_paths_t paths = {argv[2], argv[3]};
    const char* folder = argv[4];
    isp_frame frame = {.line_size = (uint32_t)strtoul(argv[5], NULL, 10)};
    size_t size = sizeof frame.windows;
    void* windows = read_whole(folder, "windows", &size);
    memcpy(&frame.windows, windows, sizeof frame.windows);
    free(windows);
    size = frame.line_size;
    frame.statistics = read_whole(folder, "statistics", &size);

    use_sqlite(folder, 0);
    for (int session = 1; session <= SESSIONS; ++session) {
        char copy[4096];
        snprintf(copy, sizeof copy, "%s/libchroma_eq-%d.so", folder, session);
        copy_file(argv[1], copy);
        void* library = host_load(copy, RTLD_LOCAL, &awb);
        Dl_info where;
        CHECK(dladdr(dlsym(library, "awb_algo_select"), &where) != 0);

        static awb_output_t output;
        memset(&output, 0, sizeof output);
        awb_param_load_result_t loaded = {0};
        run_camera(&paths, &frame, &loaded, &output);
        printf("session %d: library at %p, set %d, gains %u %u %u\n", session, where.dli_fbase, loaded.current_id,
               output.pv_awb_gain.r, output.pv_awb_gain.g, output.pv_awb_gain.b);
        fflush(stdout);
        CHECK(dlclose(library) == 0);
        use_sqlite(folder, session);
    }
    free(frame.statistics);
    return EXIT_SUCCESS;
}
