/* Replays a recording as a test tool does: replay_host CSV BIN_FOLDER KEY_MAP_DB PARAMETER_DB */
#include <stdio.h>
#include <stdlib.h>

#include "chroma_eq/api_test.h"

int main(int argc, char** argv)
{
    static awb_api_test_init_t recording;
    static awb_api_test_db_paths_t databases;
    if (argc != 5)
        return EXIT_FAILURE;
    snprintf(recording.csv_path, sizeof recording.csv_path, "%s", argv[1]);
    snprintf(recording.bin_dir, sizeof recording.bin_dir, "%s", argv[2]);
    snprintf(databases.key_map, sizeof databases.key_map, "%s", argv[3]);
    snprintf(databases.parameters, sizeof databases.parameters, "%s", argv[4]);

    awb_result_t result = awb_algo_api_test_create(0);
    result |= awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_INIT, &recording, sizeof recording);
    result |= awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_SET_DB_PATH, &databases, sizeof databases);
    result |= awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_RUN, NULL, 0);
    result |= awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_CLOSE, NULL, 0);
    result |= awb_algo_api_test_destroy(0);
    return result == AWB_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}
