#pragma once

#include "ui/theme/FittedLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** The update status pill of the info strip: a themed text button whose text always fits inside
    its rim, whatever version label the update service reports. */
class StatusPillButton : public juce::TextButton
{
public:
    /** The room kept free between the text and each side of the pill. */
    static constexpr int textPadding = 8;
    /** The smallest font the text shrinks to before its middle gives way to an ellipsis. */
    static constexpr float minimumFontHeight = 8.0f;

    /** How a text is drawn in a pill of the given width. */
    static Theme::FittedLine fitText (const juce::String& text, int pillWidth);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

} // namespace Brasmote
