#include "OneLineText.h"

namespace Brasmote::Theme
{

juce::String oneLineText (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result += (c < 32 || c == 127) ? (juce::juce_wchar) ' ' : c;
    }
    return result;
}

void drawOneLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
{
    if (area.isEmpty())
        return;

    // The glyphs of a fitted line can overhang its box by a pixel; the clip keeps them inside.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    g.drawFittedText (oneLineText (text), area, justification, 1);
}

} // namespace Brasmote::Theme
