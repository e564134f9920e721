/* The parts of the first generation's debug information that its modules write. */
#ifndef CHROMA_EQ_DEBUG_GEN1_MODULES_H
#define CHROMA_EQ_DEBUG_GEN1_MODULES_H

#include "chroma_eq/debug/assists.h"
#include "chroma_eq/types.h"

typedef struct awb1_dbg_face_t {
    int32_t reserved[318];
} awb1_dbg_face_t;
AWB_ASSERT_SIZE(awb1_dbg_face_t, 1272);

typedef struct awb1_dbg_hdr_t {
    int32_t reserved[269];
    uint32_t remap_bit_depth; /* these two are written into the host's copy by AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT */
    uint32_t remap_hdr_ratio;
} awb1_dbg_hdr_t;
AWB_ASSERT_SIZE(awb1_dbg_hdr_t, 1084);

#endif
