/* Tuning records of the second generation. Its curves and weights are LUTs, which the other records name by id, and
 * the inputs of those LUTs are properties, named by id as well. */
#ifndef CHROMA_EQ_TUNING_GEN2_H
#define CHROMA_EQ_TUNING_GEN2_H

#include "chroma_eq/tuning/common.h"
#include "chroma_eq/tuning/gen1.h"
#include "chroma_eq/tuning/gen2/integrator.h"
#include "chroma_eq/tuning/gen2/luts.h"
#include "chroma_eq/tuning/gen2/object_detectors.h"
#include "chroma_eq/tuning/gen2/processors.h"
#include "chroma_eq/tuning/gen2/properties.h"

/* The first-generation records that the common core and the preset white balance read in either generation. */
typedef struct awb_multiwbinfo_Param {
    awb_spatgain_Param spatgain;
    awb_noisereduce_Param noisereduce;
    awb_refinement_Param refinement;
    awb_oneshot_Param oneshot;
} awb_multiwbinfo_Param;
AWB_ASSERT_SIZE(awb_multiwbinfo_Param, 860);

#endif
