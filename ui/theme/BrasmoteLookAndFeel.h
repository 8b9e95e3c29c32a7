#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::Theme
{

/** The look of every window: themed buttons, combo boxes, popup menus and rotary sliders over
    a dark V4 colour scheme. It holds no state of its own, so any two instances draw alike. */
class BrasmoteLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BrasmoteLookAndFeel();
    ~BrasmoteLookAndFeel() override;

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** The colour and font drawButtonText gives a button's text, for buttons that lay it out themselves. */
    static juce::Colour buttonTextColour (const juce::Button&, bool highlighted, bool down);
    static juce::Font buttonFont();

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // The shared painter for menu items; a null icon or text colour is allowed and selects the
    // default mark or shade.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    // Unpacks the item and forwards to drawPopupMenuItem, so changes to an item's look belong
    // there.
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    // The sizes returned here must leave room for the insets that drawPopupMenuItem uses.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;
    void preparePopupMenuWindow (juce::Component& newWindow) override;
    // This and the variant with options must return the same value, matched to the margins of the
    // card in drawPopupMenuBackground.
    int getPopupMenuBorderSize() override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label& labelToPosition) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Sliders
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    // Copying is ruled out, and debug builds report instances still alive at exit.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasmoteLookAndFeel)
};

} // namespace Brasmote::Theme
