/*
 * Builds fonts from height and weight alone, naming no typeface.
 */
#include "ThemeFont.h"

namespace Brasmote::Theme
{

juce::Font themeFont (float height, bool bold)
{
    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
}

} // namespace Brasmote::Theme
