/* What the library's functions answer. */
#ifndef CHROMA_EQ_RESULTS_H
#define CHROMA_EQ_RESULTS_H

#include <stdint.h>

typedef uint32_t awb_result_t;

#define AWB_OK 0u
#define E_LIBAWB_DISABLE 0x80000301u            /* AWB mode 0: white balance is off for the frame */
#define E_LIBAWB_STATISTIC_ERROR 0x80000302u    /* no usable statistics for the frame */
#define E_LIBAWB_UNSUPPORT 0x80000303u          /* nothing serves the request */
#define E_LIBAWB_INVALID_PARAM 0x80000305u      /* a wrong record size or argument */
#define E_LIBAWB_NULL_POINTER 0x80000306u       /* a pointer, a module or memory is missing */
#define E_LIBAWB_STATEMACHINE_ERROR 0x8000030au /* the life-cycle state does not allow the call */
#define E_LIBAWB_INVALID_INSTANCE 0x8000030bu   /* a sensor index of 20 or more, or no instance */
/* No generation is bound, a common control refused the request, or awb_algo_create had a sensor index of 20 or more. */
#define E_LIBAWB_FUNC_UNAVAILABLE 0x8000030cu

#endif
