/* A camera service that loads the library for a session and unloads it after, as services do, and uses SQLite
 * itself before, between and after: unload_host LIBRARY KEY_MAP_DB PARAMETER_DB FOLDER AWB_MODE
 *
 * Each of its three sessions loads a copy of LIBRARY of its own, made in FOLDER, so that a copy may land where the one
 * before it lay. It prints a line for each session: "session N: library at ADDRESS, set ID, gains R G B", and exits 0
 * once it has used SQLite after the last; a line on standard error says what failed otherwise. */
#define _GNU_SOURCE /* for dladdr */
#include <sqlite3.h>

#include "host_library.h"

enum { SESSIONS = 3, FRAMES = 3, SENSOR = 2, WIDTH = 128, HEIGHT = 96 };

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

/* A frame of grey blocks. In one shot, the speed of mode 0, a preset of the session sets its gains at once. */
static void run_frame(uint32_t frame, awb_output_t* output)
{
    static uint16_t blocks[WIDTH * HEIGHT][4];
    static const uint16_t kBlock[4] = {100 << 4, 100 << 4, 100 << 4, 0x0F00};
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        memcpy(blocks[i], kBlock, sizeof kBlock);
    awb_stat_info_t statistics = {
        .magic_number = frame, .aao = blocks, .line_size = WIDTH * sizeof kBlock, .hdr_ratio = 100};
    const awb_main_input_t input = {.frame_rate = 30000, .light_value = 80, .magic_number = frame};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_STAT_INFO, &statistics, sizeof statistics, NULL, 0) == AWB_OK);
    CHECK(awb.main(SENSOR, &input, output) == AWB_OK);
}

/* One session of the camera, from the selection of its tuning to its destruction. */
static void run_camera(const awb_db_paths_t* paths, uint32_t mode, awb_param_load_result_t* loaded,
                       awb_output_t* output)
{
    const awb_select_input_t selection = {.db_paths = *paths};
    uint32_t platform = 0;
    CHECK(awb.select(SENSOR, &selection, sizeof selection, &platform, sizeof platform) == AWB_OK);
    CHECK(awb.create(SENSOR) == AWB_OK);

    awb_init_param_t init = {.awb_mode = mode, .isp_platform = HW_ADAPT_PLF_V4_6_PACKED, .db_paths = *paths};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_INIT, &init, sizeof init, NULL, 0) == AWB_OK);
    awb_stat_config_t windows = {.win_num_x = WIDTH, .win_num_y = HEIGHT, .rotation = {.cos = 256}};
    awb_stat_conf_input_t configuration = {.config = &windows};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_STAT_CONF, &configuration, sizeof configuration, NULL, 0) == AWB_OK);
    awb_param_map_key_t keys = {.refresh = 1};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, &keys, sizeof keys, loaded, sizeof *loaded) == AWB_OK);
    awb_init_output_t start = {.output = output};
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_INIT_DONE, NULL, 0, &start, sizeof start) == AWB_OK);
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
    for (uint32_t frame = 1; frame <= FRAMES; ++frame)
        run_frame(frame, output);
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_FREE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
    CHECK(awb.destroy(SENSOR) == AWB_OK);
}

int main(int argc, char** argv)
{
    if (argc != 6) {
        fputs("usage: unload_host LIBRARY KEY_MAP_DB PARAMETER_DB FOLDER AWB_MODE\n", stderr);
        return 2;
    }
    const awb_db_paths_t paths = {argv[2], argv[3]};
    const char* folder = argv[4];
    const uint32_t mode = (uint32_t)strtoul(argv[5], NULL, 10);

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
        run_camera(&paths, mode, &loaded, &output);
        printf("session %d: library at %p, set %d, gains %u %u %u\n", session, where.dli_fbase, loaded.current_id,
               output.pv_awb_gain.r, output.pv_awb_gain.g, output.pv_awb_gain.b);
        fflush(stdout);
        CHECK(dlclose(library) == 0);
        use_sqlite(folder, session);
    }
    return EXIT_SUCCESS;
}
