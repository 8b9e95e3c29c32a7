#pragma once

// The one violation: the model reaches up into the DSP.
#include "engine/dsp/Filter.h"
