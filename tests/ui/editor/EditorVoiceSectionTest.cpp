/*
 * Works the voice and global controls through their sliders, boxes and callbacks and checks what
 * reaches the processor: parameters, locks, knob LFOs, auditions and the MIDI learn target. In the
 * other direction, state written to the processor is brought into the controls by
 * syncVoiceControls and refreshKnobLfoBadges. The editor's selectedVoice decides which voice the
 * controls address, so tests on a voice other than 0 set it first.
 */
#include "engine/model/KnobIndex.h"
#include "ui/support/EditorFixture.h"

namespace
{
using namespace BrasmoteTests;
using Brasmote::ProcessorTestAccess;

TEST_F (EditorTest, KnobTableNamesRangesAndDefaults)
{
    struct Row
    {
        const char* name;
        double min, max, def;
    };
    const Row voiceRows[] = { { "MATERIAL", 0, 1, 0.30 }, { "TENSION", 0, 1, 0.35 }, { "PITCH", -24, 24, 0 }, { "DECAY", 0, 1, 0.38 }, { "TONE", 0, 1, 0.55 }, { "DRIFT", 0, 1, 0.32 }, { "PAN", -1, 1, 0 }, { "LEVEL", 0, 1, 0.8 } };
    // Only OUTPUT goes beyond 1; OutputWritesOnlyTheMasterGain uses that room with 1.1.
    const Row globalRows[] = { { "SIGNAL", 0, 1, 0.2 }, { "WARP", 0, 1, 0.22 }, { "TIGHT", 0, 1, 0.5 }, { "DENSITY", 0, 1, 0.88 }, { "GRAVITY", 0, 1, 0.28 }, { "OUTPUT", 0, 1.2, 0.85 } };

    auto check = [] (const Brasmote::Theme::XeltoKnob& knob, const Row& row)
    {
        EXPECT_EQ (knob.name, row.name);
        EXPECT_DOUBLE_EQ (knob.slider.getMinimum(), row.min) << row.name;
        EXPECT_DOUBLE_EQ (knob.slider.getMaximum(), row.max) << row.name;
        EXPECT_DOUBLE_EQ (knob.defaultValue, row.def) << row.name;
    };
    // Rows and knobs are matched by position. Other tests rely on the same order, such as
    // voiceKnobs[2] for PITCH and globalKnobs[5] for OUTPUT.
    for (size_t k = 0; k < 8; ++k)
        check (*ed().voiceKnobs[k], voiceRows[k]);
    for (size_t k = 0; k < 6; ++k)
        check (*ed().globalKnobs[k], globalRows[k]);

    EXPECT_FALSE (ed().globalKnobs[5]->onLfoRequest); // OUTPUT has no knob LFO
    EXPECT_TRUE (ed().globalKnobs[4]->onLfoRequest);
}

TEST_F (EditorTest, FamilyChoiceRefillsModelsWritesModelZeroAndAuditionsOnce)
{
    // Taking an audition also clears it, so this removes any left from before and the 0.9 below
    // can only come from the new family.
    ProcessorTestAccess::takeAudition (proc(), 0);
    ed().familyBox.setSelectedId (4, juce::sendNotificationSync); // RESONATOR

    // Box ids start at 1 while roles and models start at 0: id 4 is stored as role 3, and id 1
    // stands for model 0.
    EXPECT_EQ (ed().modelBox.getNumItems(), 8);
    EXPECT_EQ (ed().modelBox.getSelectedId(), 1);
    const auto v = proc().getVoiceParams (0);
    EXPECT_EQ (v.role, 3);
    EXPECT_EQ (v.model, 0);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::takeAudition (proc(), 0), 0.9f);

    // The family already set does nothing.
    ed().familyBox.setSelectedId (4, juce::sendNotificationSync);
    // JUCE's combo box sends no change for an id it already has, so the handler is also called
    // directly to reach its own test for an unchanged family.
    ed().familyBox.onChange();
    EXPECT_EQ (ProcessorTestAccess::takeAudition (proc(), 0), 0.0f);

    ed().modelBox.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (proc().getVoiceParams (0).model, 7);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::takeAudition (proc(), 0), 0.9f);
}

TEST_F (EditorTest, LockDisablesTheDiceAndHitPlaysAtAccent)
{
    // The state is set silently and the handler called by hand, so it runs once and finds the new
    // state in the button.
    ed().voiceLockButton.setToggleState (true, juce::dontSendNotification);
    ed().voiceLockButton.onClick();
    EXPECT_TRUE (proc().getVoiceParams (0).locked);
    EXPECT_FALSE (ed().voiceDiceButton.isEnabled());

    // The knobs still write while the voice is locked.
    ed().voiceKnobs[0]->slider.setValue (0.61, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (proc().getVoiceParams (0).material, 0.61f);

    // Empties the audition first, so the 0.95 below is the hit button's own level and not the 0.9
    // of a family or model choice.
    ProcessorTestAccess::takeAudition (proc(), 0);
    ed().hitButton.onClick();
    EXPECT_FLOAT_EQ (ProcessorTestAccess::takeAudition (proc(), 0), 0.95f);
}

TEST_F (EditorTest, KnobsWriteTheirFieldsAndLocks)
{
    ed().selectedVoice = 2;
    // Setting the member alone does not load the knobs; this makes them show voice 2 before they
    // are moved.
    ed().syncVoiceControls();

    ed().voiceKnobs[2]->slider.setValue (4.6, juce::sendNotificationSync);
    // Pitch is stored in whole semitones: 4.6 becomes 5, and the text agrees with the stored
    // value.
    EXPECT_FLOAT_EQ (proc().getVoiceParams (2).pitch, 5.0f);
    EXPECT_EQ (ed().voiceKnobs[2]->getValueText(), "+5st");
    ed().voiceKnobs[6]->slider.setValue (-0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (proc().getVoiceParams (2).pan, -0.5f);
    EXPECT_EQ (ed().voiceKnobs[6]->getValueText(), "L25");

    ed().voiceKnobs[3]->onLockToggled (true);
    // Voice locks are indexed by voice and then knob, global locks by knob alone.
    EXPECT_TRUE (proc().getLocks().vK[2][3]);
    ed().globalKnobs[1]->onLockToggled (true);
    EXPECT_TRUE (proc().getLocks().gK[1]);

    ed().globalKnobs[3]->slider.setValue (0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (proc().getGlobalParams().density, 0.4f);
}

TEST_F (EditorTest, OutputWritesOnlyTheMasterGain)
{
    const auto globalsBefore = proc().getGlobalParams();
    auto fxBefore = proc().getMasterFxParams();

    ed().globalKnobs[5]->slider.setValue (1.1, juce::sendNotificationSync);

    auto fxAfter = proc().getMasterFxParams();
    EXPECT_FLOAT_EQ (fxAfter.masterGain, 1.1f);
    // Puts the old gain back into the copy, so a single comparison covers all the other effect
    // fields.
    fxAfter.masterGain = fxBefore.masterGain;
    EXPECT_TRUE (fxAfter == fxBefore);
    EXPECT_TRUE (proc().getGlobalParams() == globalsBefore);
}

TEST_F (EditorTest, SyncVoiceControlsReadsTheSelectedVoice)
{
    auto v = proc().getVoiceParams (1);
    v.role = 9; // a stored state may carry a family outside 0..5
    v.model = 40;
    v.tone = 0.12f;
    proc().setVoiceParams (1, v);
    auto locks = proc().getLocks();
    locks.vK[1][4] = true;
    proc().setLocks (locks);

    ed().selectedVoice = 1;
    ed().syncVoiceControls();

    EXPECT_EQ (ed().familyBox.getSelectedId(), 6); // clamped to the last family
    EXPECT_EQ (ed().modelBox.getNumItems(), 6);
    // Model 40 is held to the last of the family's 6 models, whose id is 6.
    EXPECT_EQ (ed().modelBox.getSelectedId(), 6);
    EXPECT_FLOAT_EQ ((float) ed().voiceKnobs[4]->slider.getValue(), 0.12f);
    EXPECT_TRUE (ed().voiceKnobs[4]->isLocked());
    EXPECT_FALSE (ed().voiceKnobs[3]->isLocked());
}

// With eight knobs per voice, PITCH of voice 1 has index 1 * 8 + 2 = 10. TIGHT, global knob 2, has
// index 82 further below.
TEST_F (EditorTest, PitchLfoOfASnapVoiceOpensIndexTenWithItsTitle)
{
    auto v = proc().getVoiceParams (1);
    v.role = 1; // SNAP
    proc().setVoiceParams (1, v);
    ed().selectedVoice = 1;
    auto stored = proc().getKnobLfo (10);
    // The LFO must start switched off, or the later check that opening the popover enables it
    // would prove nothing.
    ASSERT_FALSE (stored.enabled);
    stored.shape = 2;
    stored.rate = 2;
    stored.depth = -0.4f;
    proc().setKnobLfo (10, stored);

    int changes = 0;
    // Puts a counter in place of the editor's own handler; opening the popover has to report
    // exactly one change.
    ed().knobLfoPopover.onChange = [&]
    { ++changes; };
    auto& pitch = *ed().voiceKnobs[2];
    pitch.onLfoRequest (pitch);

    EXPECT_TRUE (ed().knobLfoPopover.isVisible());
    EXPECT_EQ (ed().knobLfoPopover.knobIndex, 10);
    EXPECT_EQ (ed().knobLfoPopover.title, juce::String::fromUTF8 ("SNAP \xc2\xb7 PITCH"));
    EXPECT_EQ (ed().knobLfoPopover.anchorArea, pitch.getBounds());
    const auto opened = proc().getKnobLfo (10);
    EXPECT_TRUE (opened.enabled); // switched on at once, with its stored shape, rate and depth
    EXPECT_EQ (opened.shape, 2);
    EXPECT_EQ (opened.rate, 2);
    EXPECT_FLOAT_EQ (opened.depth, -0.4f);
    EXPECT_EQ (changes, 1);

    ed().globalKnobs[2]->onLfoRequest (*ed().globalKnobs[2]);
    EXPECT_EQ (ed().knobLfoPopover.knobIndex, 82);
    EXPECT_EQ (ed().knobLfoPopover.title, juce::String::fromUTF8 ("GLOBAL \xc2\xb7 TIGHT"));

    // Switching the page closes the popover.
    ed().setViewPage (1);
    EXPECT_FALSE (ed().knobLfoPopover.isVisible());
}

// Tries one index above the table and one below it; neither may bring up the popover.
TEST_F (EditorTest, KnobLfoIndexOutsideTheTableOpensNothing)
{
    ed().openKnobLfoPopover (105, "x", *ed().voiceKnobs[0]);
    ed().openKnobLfoPopover (-1, "x", *ed().voiceKnobs[0]);
    EXPECT_FALSE (ed().knobLfoPopover.isVisible());
}

TEST_F (EditorTest, BadgesFollowTheKnobLfos)
{
    auto lfo = proc().getKnobLfo (Brasmote::KnobIndex::voiceKnob (0, 1));
    lfo.enabled = true;
    lfo.shape = 3;
    proc().setKnobLfo (Brasmote::KnobIndex::voiceKnob (0, 1), lfo);
    auto g = proc().getKnobLfo (Brasmote::KnobIndex::gravity);
    g.enabled = true;
    proc().setKnobLfo (Brasmote::KnobIndex::gravity, g);

    // The LFOs were written straight to the processor, past the popover and its change callback,
    // so the badges are refreshed by hand.
    ed().refreshKnobLfoBadges();
    EXPECT_TRUE (ed().voiceKnobs[1]->isLfoActive());
    EXPECT_EQ (ed().voiceKnobs[1]->getLfoShape(), 3);
    EXPECT_FALSE (ed().voiceKnobs[0]->isLfoActive());
    EXPECT_TRUE (ed().globalKnobs[4]->isLfoActive());
    EXPECT_FALSE (ed().globalKnobs[5]->isLfoActive());
}

TEST_F (EditorTest, KnobLearnArmsTheVoiceAndGlobalKinds)
{
    ed().voiceKnobs[3]->onLearnRequest();
    auto& map = proc().getMidiMap();
    EXPECT_TRUE (map.isMapMode());
    EXPECT_TRUE (map.isLearnArmed());
    // The second number of a target is the knob's index: 3 for DECAY here and 5 for OUTPUT below.
    EXPECT_EQ (map.getLearnTarget(), (Brasmote::MidiTarget { 14, 3 }));
    EXPECT_TRUE (ed().midiMapButton.getToggleState());
    EXPECT_TRUE (ed().midiMapOverlay.isVisible());

    // Map mode is already on, so this request only has to replace the armed target.
    ed().globalKnobs[5]->onLearnRequest();
    EXPECT_EQ (map.getLearnTarget(), (Brasmote::MidiTarget { 19, 5 }));

    // Leaving map mode must also disarm the pending learn, not just hide the overlay.
    ed().setMidiMapMode (false);
    EXPECT_FALSE (map.isMapMode());
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_FALSE (ed().midiMapOverlay.isVisible());
}

} // namespace
