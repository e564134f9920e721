// The first generation, platforms 650, 700 and 750: estimates which of eight lights the scene has, and mixes their
// gains.
#pragma once

#include "instance/generation.h"

namespace awb {

extern const Generation kGeneration1;

} // namespace awb
