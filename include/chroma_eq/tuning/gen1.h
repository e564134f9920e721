/* Tuning records of the first generation. */
#ifndef CHROMA_EQ_TUNING_GEN1_H
#define CHROMA_EQ_TUNING_GEN1_H

#include "chroma_eq/tuning/gen1/estimation.h"
#include "chroma_eq/tuning/gen1/extra_color.h"
#include "chroma_eq/tuning/gen1/prediction.h"
#include "chroma_eq/tuning/gen1/preference.h"

#endif
