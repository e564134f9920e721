/* The parts of the first generation's debug information that its modules write. */
#ifndef CHROMA_EQ_DEBUG_GEN1_MODULES_H
#define CHROMA_EQ_DEBUG_GEN1_MODULES_H

#include "chroma_eq/debug/assists.h"
#include "chroma_eq/debug/hdr.h"
#include "chroma_eq/types.h"

typedef struct awb1_dbg_face_t {
    int32_t reserved[318];
} awb1_dbg_face_t;
AWB_ASSERT_SIZE(awb1_dbg_face_t, 1272);

#endif
