#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::Theme
{

/** The look of the header's inline editors (tempo, preset name): the bold 11.5 theme font on a
    transparent body, light text, a blue selection and caret, no border, the given left indent. */
void styleInlineTextEditor (juce::TextEditor& editor, juce::Justification justification, int leftIndent);

} // namespace Brasmote::Theme
