// Needs a real X display (run under xvfb-run -a): clicks go through the window's peer, so they
// reach whatever JUCE finds under the pointer, the overlay's hit test included.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include "ScreenReader.h"

#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

class MidiMapWindowTest : public EditorTest
{
protected:
    bool showOnScreen() { return screen.showAtOrigin (ed()); }

    /** A left click through the peer at a point of the editor. */
    void click (juce::Point<int> at)
    {
        // The peer exists only once showOnScreen() has put the editor on the desktop. Its
        // coordinates are the editor's own, so the centre of a direct child's bounds can be passed
        // as it is.
        auto* peer = ed().getPeer();
        const auto now = juce::Time::currentTimeMillis();
        // Button down, then the same point with no button 20 ms later: JUCE takes the pair as one
        // click.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 20);
        pumpFor (50);
    }

    ScreenReader screen;
};

TEST_F (MidiMapWindowTest, InMapModePageButtonsWorkAndOtherClicksArmALearn)
{
    if (! showOnScreen())
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    click (ed().midiMapButton.getBounds().getCentre());
    auto& map = proc().getMidiMap();
    ASSERT_TRUE (pumpUntil ([&]
        { return map.isMapMode(); }))
        << "the switch itself passes through";
    ASSERT_TRUE (ed().midiMapOverlay.isVisible());

    // A copy taken before the click, to compare by value with the state after it.
    const auto before = proc().getEngineState();
    click (ed().mutateButton.getBounds().getCentre());
    EXPECT_TRUE (proc().getEngineState() == before) << "MUTATE under the overlay does not mutate";
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (map.getLearnTarget(), (Brasmote::MidiTarget { 11, 0 }));

    // Map mode is still on, so this click and the next one meet the overlay too.
    click (ed().masterPageButton.getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([&]
        { return ed().viewPage == 1; }))
        << "a page button passes through";
    click (ed().kitPageButton.getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([&]
        { return ed().viewPage == 0; }))
        << "KIT & GROOVE switches back";
    EXPECT_TRUE (ed().midiMapOverlay.isVisible());

    // The picture is only saved for a person to look at; the probe at 60, 30 tells when the window
    // shows the painted frame.
    savePng (screen.grabOnceShown (ed(), { 60, 30 }), "midi-map-mode-window");

    // Leaving map mode must also leave no learn armed, though the click on MUTATE armed one.
    click (ed().midiMapButton.getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([&]
        { return ! map.isMapMode(); }));
    EXPECT_FALSE (ed().midiMapOverlay.isVisible());
    EXPECT_FALSE (map.isLearnArmed());
}

} // namespace
