// The sample tuning of HDR white balance, for both generations. Only a database can carry it.
#pragma once

#include "simulator/tuning/tuning.h"

namespace sim {

/// The highlights of a two-exposure frame get the gain of their own light, and it is believed fully.
void tune_hdr(Tuning& tuning);

} // namespace sim
