#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** What every overlay of the editor shares: it lies over the whole editor, opens in front with the
    keyboard focus, and closes on Escape or on a press outside its card. Closing hands the focus
    back to the editor (through onClose, or to the parent when no one listens), so the editor's
    shortcuts work again at once. */
class OverlayComponent : public juce::Component
{
public:
    OverlayComponent();
    ~OverlayComponent() override;

    /** Called after the overlay hid itself. */
    std::function<void()> onClose;

    /** Visible, in front, laid out, repainted, with the keyboard focus. */
    void open();
    /** Hides the overlay and runs onClose; nothing when it is already hidden. */
    void close();

    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;

protected:
    /** The card in the overlay's coordinates; a press outside it closes the overlay. An empty
        card (the default) means the whole overlay is the card. */
    virtual juce::Rectangle<int> getCardBounds() const { return {}; }
    /** Whether a press outside the card closes; an overlay busy with something may say no. */
    virtual bool closesOnPressOutsideCard() const { return true; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayComponent)
};

} // namespace Brasmote
