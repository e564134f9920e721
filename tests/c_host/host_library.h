/* What a host in plain C needs to load the library by hand, find the functions that a camera calls, and fail. */
#ifndef HOST_LIBRARY_H
#define HOST_LIBRARY_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "chroma_eq/chroma_eq.h"

#define CHECK(condition) ((condition) ? (void)0 : host_fail(__FILE__, __LINE__, #condition))

static inline void host_fail(const char* file, int line, const char* condition)
{
    fprintf(stderr, "%s:%d: Failure: %s\n", file, line, condition);
    exit(EXIT_FAILURE);
}

/* The functions of a camera, as found in a library loaded by hand. */
typedef struct host_functions {
    awb_result_t (*select)(uint32_t, const void*, uint32_t, void*, uint32_t);
    awb_result_t (*create)(uint32_t);
    awb_result_t (*init)(uint32_t, const awb_init_input_t*, awb_init_output_t*);
    awb_result_t (*ctrl)(uint32_t, uint32_t, void*, uint32_t, void*, uint32_t);
    awb_result_t (*main)(uint32_t, const awb_main_input_t*, awb_output_t*);
    awb_result_t (*destroy)(uint32_t);
    const char* (*version)(void);
} host_functions;

static inline void host_find(void* library, const char* name, void* function)
{
    void* address = dlsym(library, name);
    CHECK(address != NULL);
    memcpy(function, &address, sizeof address);
}

/* Loads the library at `path`, as RTLD_NOW and `flags` ask, fills `functions`, and answers the library's handle. */
static inline void* host_load(const char* path, int flags, host_functions* functions)
{
    void* library = dlopen(path, RTLD_NOW | flags);
    if (!library)
        host_fail(__FILE__, __LINE__, dlerror());
    host_find(library, "awb_algo_select", &functions->select);
    host_find(library, "awb_algo_create", &functions->create);
    host_find(library, "awb_algo_init", &functions->init);
    host_find(library, "awb_algo_ctrl", &functions->ctrl);
    host_find(library, "awb_algo_main", &functions->main);
    host_find(library, "awb_algo_destroy", &functions->destroy);
    host_find(library, "chroma_eq_GetModuleVersionString", &functions->version);
    return library;
}

#endif
