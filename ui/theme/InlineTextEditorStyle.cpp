/*
 * Applies the theme to a text editor through its font, colour ids and spacing; the full style
 * calls the selection style, which also works alone.
 */
#include "InlineTextEditorStyle.h"

#include "Palette.h"
#include "ThemeFont.h"

namespace Brasmote::Theme
{

void styleInlineTextEditor (juce::TextEditor& editor, juce::Justification justification, int leftIndent)
{
    // JUCE gives this font and the text colour below to text added later, so style the editor
    // before filling it.
    editor.setFont (themeFont (11.5f, true));
    editor.setJustification (justification);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, textPrimary);
    styleTextSelection (editor);
    editor.setColour (juce::CaretComponent::caretColourId, accentBlue);
    editor.setBorder (juce::BorderSize<int> (0));
    editor.setIndents (leftIndent, 0);
}

void styleTextSelection (juce::TextEditor& editor)
{
    // The fill is translucent, and white replaces the normal text colour inside the selection.
    editor.setColour (juce::TextEditor::highlightColourId, accentBlueDeep.withAlpha (0.55f));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
}

} // namespace Brasmote::Theme
