#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::Theme
{

/** The look of the header's inline editors (tempo, preset name): the bold 11.5 theme font on a
    transparent body, light text, a blue selection and caret, no border, the given left indent. */
void styleInlineTextEditor (juce::TextEditor& editor, juce::Justification justification, int leftIndent);

/** The blue selection of those editors, for every text field: the scheme's default would be grey
    on the grey cards and hide what a keystroke is about to replace. */
void styleTextSelection (juce::TextEditor& editor);

} // namespace Brasmote::Theme
