// The second generation, platform 751: a fixed sequence of processors over a store of properties and tuned tables.
#pragma once

#include "instance/generation.h"

namespace awb {

extern const Generation kGeneration2;

} // namespace awb
