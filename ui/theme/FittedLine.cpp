/*
 * Fits text by trying smaller font heights first, cutting characters only when the smallest height
 * is still too wide.
 */
#include "FittedLine.h"

namespace Brasmote::Theme
{

namespace
{
    constexpr float heightStep = 0.5f;
    const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

    bool fits (const juce::Font& font, const juce::String& text, float width)
    {
        return font.getStringWidthFloat (text) <= width;
    }

    /** The longest cut of the text, head and tail around an ellipsis, that fits the width. */
    juce::String elideMiddle (const juce::String& text, const juce::Font& font, float width)
    {
        for (int kept = text.length() - 1; kept > 0; --kept)
        {
            // An odd character goes to the head: "ABCDEFGH" with 5 kept has head 3 and tail 2,
            // giving "ABC…GH".
            const int head = (kept + 1) / 2;
            const auto cut = text.substring (0, head).trimEnd() + ellipsis + text.substring (text.length() - (kept - head)).trimStart();
            if (fits (font, cut, width))
                return cut;
        }
        // A width too small even for the ellipsis gives an empty text.
        return fits (font, ellipsis, width) ? ellipsis : juce::String();
    }
} // namespace

FittedLine fitLine (const juce::String& text, const juce::Font& font, float width, float minimumHeight)
{
    auto sized = font;
    // From 12 down to 10.75 this tries 12, 11.5 and 11; the minimum itself is tried after the
    // loop.
    for (float h = font.getHeight(); h > minimumHeight; h -= heightStep)
    {
        sized.setHeight (h);
        if (fits (sized, text, width))
            return { sized, text };
    }

    // jmin keeps a font that starts below the minimum from growing.
    sized.setHeight (juce::jmin (font.getHeight(), minimumHeight));
    if (fits (sized, text, width))
        return { sized, text };
    return { sized, elideMiddle (text, sized, width) };
}

} // namespace Brasmote::Theme
