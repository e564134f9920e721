/* All that a host of libchroma_eq.so needs. Start with functions.h and control_ids.h. */
#ifndef CHROMA_EQ_CHROMA_EQ_H
#define CHROMA_EQ_CHROMA_EQ_H

#include "chroma_eq/api_test.h"
#include "chroma_eq/assists.h"
#include "chroma_eq/block_statistics.h"
#include "chroma_eq/context.h"
#include "chroma_eq/control_ids.h"
#include "chroma_eq/debug.h"
#include "chroma_eq/debug_info.h"
#include "chroma_eq/face.h"
#include "chroma_eq/face_debug.h"
#include "chroma_eq/frame.h"
#include "chroma_eq/functions.h"
#include "chroma_eq/hdr_registers.h"
#include "chroma_eq/life_cycle.h"
#include "chroma_eq/manual.h"
#include "chroma_eq/nvram.h"
#include "chroma_eq/queries.h"
#include "chroma_eq/results.h"
#include "chroma_eq/statistics.h"
#include "chroma_eq/sync.h"
#include "chroma_eq/tuning.h"
#include "chroma_eq/types.h"

#endif
