/*
 * Shows a card overlay and takes the keyboard focus, then hides it again on Escape or on a press
 * outside the card.
 */
#include "OverlayComponent.h"

namespace Brasmote
{

OverlayComponent::OverlayComponent()
{
    setWantsKeyboardFocus (true);
}

OverlayComponent::~OverlayComponent() = default;

void OverlayComponent::open()
{
    setVisible (true);
    toFront (false);
    // JUCE calls this by itself only when the size changes; the explicit call lets a subclass lay
    // out anew at each opening.
    resized();
    repaint();
    // Comes after setVisible(), because a hidden component cannot take the focus.
    grabKeyboardFocus();
}

void OverlayComponent::close()
{
    // A second close() does not run onClose again.
    if (! isVisible())
        return;

    setVisible (false);
    // With onClose set, passing the focus on is left to that callback.
    if (onClose)
        onClose();
    else if (auto* parent = getParentComponent())
        parent->grabKeyboardFocus();
}

bool OverlayComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    return false;
}

void OverlayComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto card = getCardBounds();
    // An empty card has no outside, so presses do not close it.
    if (card.isEmpty() || ! closesOnPressOutsideCard())
        return;

    if (! card.contains (event.getEventRelativeTo (this).getPosition()))
        close();
}

} // namespace Brasmote
