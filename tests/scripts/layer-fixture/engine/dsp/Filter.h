#pragma once

// Allowed: the DSP stands on the model.
#include "engine/model/Voice.h"
