#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::Theme
{

/** The square icon button of the editor: a themed body with one glyph. Owners set its tooltip
    (juce::Button is already a juce::SettableTooltipClient). */
class HardwareIconButton : public juce::Button
{
public:
    enum Icon
    {
        dice = 0,
        power = 1,
        settings = 2,
        plus = 3,
        close = 4,
        padlock = 5
    };

    /** Any icon outside 0..5 draws the body alone. */
    HardwareIconButton (const juce::String& name, int icon);
    ~HardwareIconButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int icon;
    /** The body's colour when on; lock buttons use the gold accent. Repaint after changing it. */
    juce::Colour iconColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardwareIconButton)
};

} // namespace Brasmote::Theme
