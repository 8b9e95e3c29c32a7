/*
 * Draws the recorder's header button and turns presses into calls to its owner. It keeps no
 * recording state of its own: painting and the menu ask the processor, so they show what was true
 * at the last repaint or opening. A plain press and the menu's start/stop item both end in
 * onClick, and the take is started or stopped behind that callback, not here. The menu runs
 * asynchronously and reports back through handleMenuResult.
 */
#include "RecordButton.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/PlatformActions.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    constexpr double pulseRate = 0.008; // radians per millisecond: about 1.3 pulses a second
}

RecordButton::RecordButton (BrasmoteAudioProcessor& p) : processor (p) {}

RecordButton::~RecordButton() = default;

void RecordButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void RecordButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void RecordButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showMenu();
    else if (onClick)
        onClick();
}

juce::String RecordButton::elapsedText (double seconds)
{
    // Negative input counts as zero and the fraction is dropped, so 65.9 gives 01:05. Minutes are
    // not folded into hours: 3600 s reads 60:00 and 6000 s reads 100:00, one character wider.
    const auto s = (juce::int64) juce::jmax (0.0, seconds);
    return juce::String::formatted ("%02d:%02d", (int) (s / 60), (int) (s % 60));
}

juce::PopupMenu RecordButton::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Master Audio Recorder");
    menu.addItem (startOrStopItem, processor.isRecording() ? "Stop Recording" : "Start Recording (24-bit WAV)");
    // Left out while there is no take on disk. Results are matched by item id, so the missing row
    // does not shift the others.
    if (processor.getLastRecordingFile().existsAsFile())
        menu.addItem (revealLastItem, "Reveal Last Recording in Finder");
    menu.addItem (openFolderItem, "Open Recordings Folder");
    return menu;
}

void RecordButton::handleMenuResult (int result)
{
    switch (result)
    {
        case startOrStopItem:
            if (onClick)
                onClick();
            break;
        case revealLastItem:
            PlatformActions::get().revealFile (processor.getLastRecordingFile());
            break;
        case openFolderItem:
            if (onRevealFolder)
                onRevealFolder();
            break;
        default:
            break;
    }
}

void RecordButton::showMenu()
{
    const auto options = insideEditor (juce::PopupMenu::Options().withTargetComponent (this), *this);
    // The button can be deleted while its menu is open; the SafePointer then turns null and the
    // result is dropped.
    juce::Component::SafePointer<RecordButton> self (this);
    launchMenu (buildMenu(), options, [self] (int result)
        {
            if (self != nullptr)
                self->handleMenuResult (result); });
}

void RecordButton::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    if (processor.isRecording())
        paintRecording (g, r);
    else
        paintIdle (g, r);
}

void RecordButton::paintRecording (juce::Graphics& g, juce::Rectangle<float> r)
{
    const float cy = r.getCentreY();
    Theme::drawThemedBody (g, r, true, hovered, Theme::record, 13.0f, true);

    // The phase comes from the clock, so extra repaints do not speed up the pulse. The halo's
    // alpha swings between 0.24 and 0.48.
    const double t = (double) juce::Time::getMillisecondCounter();
    const float pulse = (float) ((0.5 + 0.5 * std::sin (pulseRate * t)) * 0.24 + 0.24);
    g.setColour (Theme::record.withAlpha (pulse));
    g.fillEllipse (r.getX() + 6.5f, cy - 5.5f, 11.0f, 11.0f);
    g.setColour (Theme::record);
    g.fillEllipse (r.getX() + 8.5f, cy - 3.5f, 7.0f, 7.0f);

    g.setFont (Theme::themeFont (10.0f, true));
    g.setColour (Theme::textPrimary);
    // The text box runs from 20 px inside the left edge to 2 px short of the right one; jmax keeps
    // its width from going negative on a very narrow button.
    g.drawText (elapsedText (processor.getRecordedSeconds()), r.withTrimmedLeft (20.0f).withWidth (juce::jmax (0.0f, r.getWidth() - 22.0f)), juce::Justification::centredLeft, false);
}

void RecordButton::paintIdle (juce::Graphics& g, juce::Rectangle<float> r)
{
    Theme::drawThemedBody (g, r, false, hovered, Theme::record, r.getHeight() * 0.5f, true);
    g.setColour (Theme::record.withAlpha (hovered ? 1.0f : 0.8f));
    g.fillEllipse (r.getCentreX() - 3.8f, r.getCentreY() - 3.8f, 7.6f, 7.6f);
}

} // namespace Brasmote
