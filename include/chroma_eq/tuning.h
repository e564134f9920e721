/* Every tuning record. Hosts push them as NVRAM blocks and the parameter databases store them, one blob each. */
#ifndef CHROMA_EQ_TUNING_H
#define CHROMA_EQ_TUNING_H

#include "chroma_eq/tuning/calibration.h"
#include "chroma_eq/tuning/color_sensor.h"
#include "chroma_eq/tuning/common.h"
#include "chroma_eq/tuning/face_v1.h"
#include "chroma_eq/tuning/face_v2.h"
#include "chroma_eq/tuning/gen1.h"
#include "chroma_eq/tuning/gen2.h"
#include "chroma_eq/tuning/hdr.h"
#include "chroma_eq/tuning/hwstat.h"
#include "chroma_eq/tuning/lite.h"
#include "chroma_eq/tuning/map_assist.h"
#include "chroma_eq/tuning/panel_damping.h"
#include "chroma_eq/tuning/sun_assist.h"
#include "chroma_eq/tuning/sync.h"

#endif
