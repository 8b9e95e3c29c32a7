#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** The platform's default sans-serif typeface at the given height, bold or regular.
    Callers add their own kerning with withExtraKerningFactor. */
juce::Font themeFont (float height, bool bold = false);

} // namespace Brasmote::Theme
