#pragma once

#include "ui/theme/MenuLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The master recorder's button in the header: a dot while idle, a pulsing dot and the elapsed
    time while a take runs; a right-click menu starts or stops, reveals the last take or the
    recordings folder. */
class RecordButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum MenuItem
    {
        startOrStopItem = 1,
        revealLastItem = 2,
        openFolderItem = 3
    };

    explicit RecordButton (BrasmoteAudioProcessor& p);
    ~RecordButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The right-click menu for the recorder's current state. */
    juce::PopupMenu buildMenu() const;
    /** What a chosen menu item does; 0 (dismissed) does nothing. */
    void handleMenuResult (int result);

    /** Whole seconds as "mm:ss", so 65 s reads 01:05. */
    static juce::String elapsedText (double seconds);

    std::function<void()> onClick;
    std::function<void()> onRevealFolder;
    /** Shows a popup menu; tests swap in one that keeps the menu instead of showing it. */
    MenuLauncher launchMenu = asyncMenuLauncher();

    BrasmoteAudioProcessor& processor;
    bool hovered = false;

private:
    void showMenu();
    void paintRecording (juce::Graphics&, juce::Rectangle<float> r);
    void paintIdle (juce::Graphics&, juce::Rectangle<float> r);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordButton)
};

} // namespace Brasmote
