/* Replays a recording of an instance's calls and compares the outputs with the recorded ones. */
#ifndef CHROMA_EQ_API_TEST_H
#define CHROMA_EQ_API_TEST_H

#include "chroma_eq/results.h"
#include "chroma_eq/types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { AWB_API_TEST_PATH_SIZE = 1024 };

typedef enum awb_api_test_op_t {
    AWB_API_TEST_OP_INIT = 1,        /* names the recording and opens the logs. In: awb_api_test_init_t */
    AWB_API_TEST_OP_CLOSE = 2,       /* closes the logs */
    AWB_API_TEST_OP_RUN = 3,         /* replays the recording; the verdicts go to the logs */
    AWB_API_TEST_OP_SET_DB_PATH = 4, /* the databases that replayed calls open. In: awb_api_test_db_paths_t */
} awb_api_test_op_t;

/* A null function takes the library's default. */
typedef struct awb_api_test_init_t {
    awb_print_fn print;
    awb_print_err_fn print_err;
    awb_property_get_fn property_get;
    awb_property_set_fn property_set;
    char csv_path[AWB_API_TEST_PATH_SIZE];
    char bin_dir[AWB_API_TEST_PATH_SIZE];
} awb_api_test_init_t;
AWB_ASSERT_SIZE(awb_api_test_init_t, 2080);

typedef struct awb_api_test_db_paths_t {
    char key_map[AWB_API_TEST_PATH_SIZE];
    char parameters[AWB_API_TEST_PATH_SIZE];
} awb_api_test_db_paths_t;
AWB_ASSERT_SIZE(awb_api_test_db_paths_t, 2048);

AWB_EXPORT awb_result_t awb_algo_api_test_create(uint32_t sensor_index);
AWB_EXPORT awb_result_t awb_algo_api_test_destroy(uint32_t sensor_index);
/* Answers 0 whatever the operation did, once the sensor has a replay context. */
AWB_EXPORT awb_result_t awb_algo_api_test_ctrl(uint32_t sensor_index, uint32_t op, const void* in, uint32_t in_size);
AWB_EXPORT const char* awb_algo_api_test_GetModuleVersionString(void);
AWB_EXPORT uint32_t awb_algo_api_test_GetModuleVersion(void);

#ifdef __cplusplus
}
#endif

#endif
