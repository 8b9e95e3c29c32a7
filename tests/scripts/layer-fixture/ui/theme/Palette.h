#pragma once

// Allowed: the theme draws with JUCE and reads the model.
#include "engine/model/Voice.h"
#include <juce_graphics/juce_graphics.h>
