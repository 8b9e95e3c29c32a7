/*
 * Paints a text button whose label is fitted to the pill's current width. The look and feel still
 * draws the body, but the label goes through fitText at each paint, so no fitted text has to be
 * refreshed after a resize or a new label.
 */
#include "StatusPillButton.h"

#include "ui/theme/BrasmoteLookAndFeel.h"

namespace Brasmote
{

Theme::FittedLine StatusPillButton::fitText (const juce::String& text, int pillWidth)
{
    // A 100 px pill leaves 84 px for the text; below 16 px the room is held at 0 instead of going
    // negative.
    return Theme::fitLine (text, Theme::BrasmoteLookAndFeel::buttonFont(), (float) juce::jmax (0, pillWidth - 2 * textPadding), minimumFontHeight);
}

void StatusPillButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    lf.drawButtonBackground (g, *this, findColour (getToggleState() ? buttonOnColourId : buttonColourId), highlighted, down);

    const auto line = fitText (getButtonText(), getWidth());
    g.setColour (Theme::BrasmoteLookAndFeel::buttonTextColour (*this, highlighted, down));
    g.setFont (line.font);
    g.drawText (line.text, getLocalBounds().reduced (textPadding, 0), juce::Justification::centred, false);
}

} // namespace Brasmote
