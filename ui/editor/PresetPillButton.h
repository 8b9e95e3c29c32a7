#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** The header's preset pill: the current preset's name (a click opens the browser), a favourite
    heart, a save icon and an inline editor for a new preset's name. The editor fills in the four
    preset fields and reacts to the callbacks. */
class PresetPillButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int heartZoneRight = 26;
    static constexpr float saveZoneSize = 19.0f;
    static constexpr juce::uint32 savedFlashMs = 1100;

    PresetPillButton();
    ~PresetPillButton() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Opens the inline name editor with the suggestion selected. */
    void startRename (const juce::String& suggestion);
    /** Shows "Saved: " and the name for a while; the editor's timer ends it. */
    void showSavedFlash();
    /** Shows a short error as long, in the error colour: in place of the name, or beside the typed
        name while the name editor is open. */
    void showFailedFlash (const juce::String& message);

    bool inHeartZone (juce::Point<float> p) const;
    bool inSaveZone (juce::Point<float> p) const;
    /** The tooltip the zone under p shows. */
    juce::String tooltipAt (juce::Point<float> p) const;
    /** Where the name is drawn, short of the save icon (and of the modified dot). */
    juce::Rectangle<int> nameArea() const;

    std::function<void()> onNameClick;
    std::function<void()> onHeartClick;
    std::function<void()> onSaveClick;
    std::function<void (const juce::String&)> onRenameCommitted;

    juce::TextEditor nameEditor;
    juce::String presetName;
    bool favourite = false;
    bool modified = false;
    bool userPreset = false;
    bool hovered = false, heartHovered = false, saveHovered = false;
    bool savedFlash = false; // a flash runs (a saved one, or an error when failedFlash is set)
    bool failedFlash = false;
    juce::String failedText;
    juce::uint32 savedFlashUntil = 0;

private:
    juce::Rectangle<float> body() const;
    juce::Rectangle<int> renameBounds() const;
    bool isFlashing() const;
    juce::Colour flashColour() const;
    void commitRename();
    void cancelRename();
    void paintRenaming (juce::Graphics& g, juce::Rectangle<float> r);
    void paintHeart (juce::Graphics& g, juce::Rectangle<float> r);
    void paintName (juce::Graphics& g, juce::Rectangle<float> r, bool flashing);
    void paintSaveIcon (juce::Graphics& g, juce::Rectangle<float> r);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPillButton)
};

} // namespace Brasmote
