/*
 * Tests MIDI learn across the editor, its overlay and the processor's MIDI map. The editor lists
 * the controls that can be learned as targets, each with a kind and a sub index; one is armed, and
 * the next controller message in an audio block is bound to it. Actions posted to the map wait
 * there until the editor's timer callback takes them, so the tests call that callback by hand.
 * Whether a tick refreshed the widgets is found out by moving one knob away from the model first.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/Snapshot.h"

namespace
{

using namespace BrasmoteTests;
using Brasmote::MidiMap;
using Brasmote::MidiTarget;

// A start past the end gives an empty list and a count too large is cut, so a short target list
// fails in the comparison instead of being read out of bounds.
std::vector<juce::String> labelsOf (const std::vector<Brasmote::MidiMapOverlay::TargetItem>& items, size_t from, size_t count)
{
    std::vector<juce::String> labels;
    for (size_t i = from; i < juce::jmin (items.size(), from + count); ++i)
        labels.push_back (items[i].label);
    return labels;
}

// Only the kind is compared, so one item with any sub index is enough.
bool hasKind (const std::vector<Brasmote::MidiMapOverlay::TargetItem>& items, int kind)
{
    return std::any_of (items.begin(), items.end(), [kind] (const auto& i)
        { return i.kind == kind; });
}

class EditorMidiLearnTest : public EditorTest
{
protected:
    /** A voice knob moved away from the model without notification: only a refresh puts it back. */
    void unsyncVoiceKnob()
    {
        const double model = proc().getVoiceParams (ed().selectedVoice).material;
        // The value is taken from the other side of the middle, so it differs from the model by at
        // least 0.4, far more than the tolerance used to detect a resync.
        ed().voiceKnobs[0]->slider.setValue (model > 0.5 ? 0.1 : 0.9, juce::dontSendNotification);
    }
    bool voiceKnobResynced() { return std::abs (ed().voiceKnobs[0]->slider.getValue() - proc().getVoiceParams (ed().selectedVoice).material) < 1e-3; }

    // The sub index picks the voice or the effect slot for the kinds that need one and stays 0 for
    // the others.
    void post (int kind, int sub = 0) { proc().getMidiMap().postActionTarget ({ kind, sub }); }

    // Runs one block on the calling thread, so its effects can be checked on return. The MIDI is
    // copied because processBlock takes a buffer it may change, and the audio is cleared because a
    // new AudioBuffer holds undefined samples.
    void runBlock (const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        audio.clear();
        juce::MidiBuffer m (midi);
        proc().processBlock (audio, m);
    }

    static constexpr int blockSize = 256;
};

TEST_F (EditorMidiLearnTest, TargetsFollowTheTableOnBothPages)
{
    // The size is fixed because exact bounds are compared below.
    ed().setSize (1240, 800);
    const std::vector<juce::String> header { "Play / Stop", "Record Master WAV", "Tempo BPM", "Tempo Lock", "Speed Multiplier", "Key Root", "Scale Select", "Key Lock", "Previous Preset", "Next Preset", "Mutate All" };

    auto kit = ed().collectMidiTargets();
    EXPECT_EQ (labelsOf (kit, 0, 11), header);
    // In the header the kind is the position plus one, so Play / Stop is 1 and Mutate All is 11.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (kit[(size_t) i].kind, i + 1) << header[(size_t) i];
    // The tempo target has an area of its own: it runs from x = 216 to 272, while the knob covers
    // only 218 to 248.
    EXPECT_EQ (kit[2].bounds, (juce::Rectangle<float> (216, 19, 56, 30)));
    EXPECT_EQ (kit[0].bounds, ed().playButton.getBounds().toFloat());
    EXPECT_TRUE (kit[1].compact);
    EXPECT_FALSE (kit[0].compact);
    EXPECT_EQ (kit[0].cornerRadius, 6.0f);

    // Then the chamber field's pads, the voice card and globals, and last the step matrix.
    const auto voiceStart = (size_t) std::distance (kit.begin(), std::find_if (kit.begin(), kit.end(), [] (const auto& i)
                                                                     { return i.label == "Lock Selected Voice"; }));
    // The start is searched for because the number of chamber pads before it is not fixed here. If
    // the label is missing, the index equals the size, and the checks below would read past the
    // end.
    ASSERT_LT (voiceStart, kit.size());
    for (size_t i = 11; i < voiceStart; ++i)
        EXPECT_EQ (kit[i].kind, 13) << "a chamber pad before the voice card: " << kit[i].label;
    EXPECT_EQ (labelsOf (kit, voiceStart, 17),
        (std::vector<juce::String> { "Lock Selected Voice", "Randomize Selected Voice", "Audition Selected Voice", "Voice Material", "Voice Tension", "Voice Pitch", "Voice Decay", "Voice Tone", "Voice Drift", "Voice Pan", "Voice Level", "Global Signal", "Global Warp", "Global Tightness", "Global Density", "Global Gravity", "Master Output" }));
    // After three buttons come eight voice knobs at offsets 3 to 10 and six globals at 11 to 16.
    // The sub index is the place within the group, so offset 10 has sub 7 and offset 16 has sub 5.
    EXPECT_EQ (kit[voiceStart + 3].kind, 14);
    EXPECT_EQ (kit[voiceStart + 3 + 7].sub, 7);
    EXPECT_EQ (kit[voiceStart + 16].kind, 19);
    EXPECT_EQ (kit[voiceStart + 16].sub, 5);
    for (size_t i = voiceStart + 17; i < kit.size(); ++i)
        EXPECT_TRUE (kit[i].kind != 14 && kit[i].kind != 19) << "the step matrix's items come last: " << kit[i].label;

    ed().setViewPage (1);
    auto master = ed().collectMidiTargets();
    EXPECT_EQ (labelsOf (master, 0, 11), header);
    for (int kind : { 14, 16, 17, 18, 19 })
        EXPECT_FALSE (hasKind (master, kind)) << "no voice item on page 1: kind " << kind;
    EXPECT_TRUE (hasKind (master, 40)) << "the sculpt panel's knobs";
    EXPECT_TRUE (hasKind (master, 47)) << "the effects rack's knobs";

    // Hidden header controls drop out, except the tempo target.
    ed().tempoKnob.setVisible (false);
    ed().recordButton.setVisible (false);
    master = ed().collectMidiTargets();
    EXPECT_EQ (master[0].label, "Play / Stop");
    // The record target at index 1 has dropped out, so the tempo moves up into its place although
    // its knob is hidden too.
    EXPECT_EQ (master[1].label, "Tempo BPM");
}

TEST_F (EditorMidiLearnTest, MapModeArmingAndThePassThroughAreas)
{
    auto& map = proc().getMidiMap();
    ed().midiMapButton.triggerClick();
    pumpUntil ([&]
        { return map.isMapMode(); });
    EXPECT_TRUE (ed().midiMapOverlay.isVisible());
    EXPECT_FALSE (map.isLearnArmed()) << "map mode alone arms nothing";
    EXPECT_EQ (ed().midiMapButton.getTooltip(), juce::String::fromUTF8 ("Toggle Universal MIDI Learn mode \xe2\x80\x94 click any control (including header) to map CC or Note"));

    const auto areas = ed().midiMapOverlay.getPassThroughAreas();
    EXPECT_EQ (areas, (std::vector<juce::Rectangle<int>> { ed().kitPageButton.getBounds(), ed().masterPageButton.getBounds(), ed().midiMapButton.getBounds() }));
    // A failed hit test makes JUCE hand the click to the component below. The page buttons and the
    // map button need this, or the page could not be changed, nor map mode left with its button,
    // while the overlay covers them.
    EXPECT_FALSE (ed().midiMapOverlay.hitTest (ed().kitPageButton.getX() + 2, ed().kitPageButton.getY() + 2));
    EXPECT_TRUE (ed().midiMapOverlay.hitTest (ed().mutateButton.getX() + 2, ed().mutateButton.getY() + 2));

    ed().armMidiLearn ({ 40, 2 });
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (map.getSelectedTarget(), (MidiTarget { 40, 2 }));

    // Leaving map mode also disarms and resets the selected target to its default, so a later MIDI
    // message cannot be learned by a control picked earlier.
    ed().setMidiMapMode (false);
    EXPECT_FALSE (map.isMapMode());
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (map.getSelectedTarget(), MidiTarget {});
    EXPECT_FALSE (ed().midiMapButton.getToggleState());
    EXPECT_FALSE (ed().midiMapOverlay.isVisible());

    // The overlay's Escape reaches the editor through onChange.
    ed().armMidiLearn ({ 3, 0 });
    ed().midiMapOverlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (ed().midiMapButton.getToggleState());
    EXPECT_FALSE (ed().midiMapOverlay.isVisible());
}

TEST_F (EditorMidiLearnTest, MapModePicturesOfBothPages)
{
    ed().setSize (1240, 800);
    Brasmote::MidiMap::Mappings table {};
    // The last two numbers are the target's kind and sub index. Kind 14 is a voice knob found only
    // on the kit page, 40 a sculpt knob found only on the master page and 1 the play button on
    // both, so each picture has mapped controls.
    table[0] = { true, Brasmote::MidiMapping::controller, 2, 74, false, 14, 0 };
    table[1] = { true, Brasmote::MidiMapping::note, 0, 61, false, 1, 0 };
    table[2] = { true, Brasmote::MidiMapping::controller, 0, 20, false, 40, 0 };
    proc().getMidiMap().setMappings (table);
    // Arming a target is enough to bring up the overlay; map mode is not switched on separately.
    ed().armMidiLearn ({ 3, 0 });

    const auto kit = renderComponent (ed());
    savePng (kit, "midi-map-mode-kit");
    ed().setViewPage (1);
    const auto master = renderComponent (ed());
    savePng (master, "midi-map-mode-master");

    // The page button passes clicks through but is still veiled like the rest of the window.
    const auto play = ed().playButton.getBounds();
    // Only the relation of blue to green is compared, as a sign of the overlay's tint, so the test
    // does not depend on an exact colour.
    EXPECT_GT (kit.getPixelAt (play.getX() + 3, play.getCentreY()).getBlue(), kit.getPixelAt (play.getX() + 3, play.getCentreY()).getGreen());
}

TEST_F (EditorMidiLearnTest, TransportAndPageActions)
{
    // The knob is put out of step before each action, so its position afterwards tells whether
    // that action caused a refresh. Switching the page must not, play / stop must.
    unsyncVoiceKnob();
    post (12); // switch page
    ed().timerCallback();
    EXPECT_EQ (ed().viewPage, 1);
    EXPECT_FALSE (voiceKnobResynced()) << "the page action refreshes nothing else";

    ed().setViewPage (0);
    unsyncVoiceKnob();
    post (1); // play / stop
    ed().timerCallback();
    EXPECT_TRUE (proc().isPlaying());
    EXPECT_TRUE (voiceKnobResynced());

    auto& map = proc().getMidiMap();
    // The tick must have taken the pending actions, leaving empty masks. Otherwise the last part
    // of this test would run a leftover action and see a refresh.
    EXPECT_EQ (map.takePendingActionMask(), 0u);
    for (int m = 0; m < MidiMap::numVoiceMasks; ++m)
        EXPECT_EQ (map.takePendingVoiceActionMask (m), 0u);

    unsyncVoiceKnob();
    ed().timerCallback();
    EXPECT_FALSE (voiceKnobResynced()) << "no action, no refresh";
}

TEST_F (EditorMidiLearnTest, SlotPowerOnAnEmptySlotGivesItTheFirstEffect)
{
    // Type 0 is an empty slot. Power on such a slot sets type 1 as well as the enabled flag, while
    // a second press only clears the flag and keeps the type.
    auto slot = proc().getMasterFxParams().slots[0];
    slot.type = 0;
    slot.enabled = false;
    proc().setFxSlot (0, slot);

    post (45, 0);
    ed().timerCallback();
    // slot is a local copy, so it has to be fetched again after the tick.
    slot = proc().getMasterFxParams().slots[0];
    EXPECT_TRUE (slot.enabled);
    EXPECT_EQ (slot.type, 1);

    post (45, 0);
    ed().timerCallback();
    EXPECT_FALSE (proc().getMasterFxParams().slots[0].enabled);
    EXPECT_EQ (proc().getMasterFxParams().slots[0].type, 1);
}

TEST_F (EditorMidiLearnTest, FillWritesVariationsIntoTheOtherBanksAndKeepsTheChainMode)
{
    // A second processor gets the same parameters and the direct variation calls, and its banks
    // serve as the expected result. This works only while both start from equal banks and a
    // variation is repeatable for the same input.
    Brasmote::BrasmoteAudioProcessor reference;
    for (auto* p : { &proc(), &reference })
    {
        auto g = p->getGlobalParams();
        g.editPattern = 1;
        g.chainMode = 2;
        p->setGlobalParams (g);
    }
    // Bank 1 is the source and is skipped; the amount grows with the target's index, as in 0.25 +
    // 0.14 x 2 = 0.53 for bank 2.
    for (int to : { 0, 2, 3 })
        reference.makeBankVariation (1, to, 0.25f + 0.14f * (float) to);

    post (23);
    ed().timerCallback();

    EXPECT_EQ (proc().getEngineState().banks, reference.getEngineState().banks) << "amounts 0.25, 0.53 and 0.67 from bank B";
    EXPECT_EQ (proc().getGlobalParams().chainMode, 2);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 1);
}

// Pending voice actions are bits, one per voice in a mask for each action. Posting mute for voice
// 3 twice sets the same bit and flips it once, while mute and solo for voice 5 sit in different
// masks and both take effect.
TEST_F (EditorMidiLearnTest, VoiceMasksFlipOncePerTick)
{
    post (26, 3);
    post (26, 3);
    post (26, 5);
    post (27, 5);
    ed().timerCallback();

    EXPECT_TRUE (proc().getVoiceParams (3).muted) << "two mutes in one tick flip once";
    EXPECT_TRUE (proc().getVoiceParams (5).muted);
    EXPECT_TRUE (proc().getVoiceParams (5).soloed);
    EXPECT_FALSE (proc().getVoiceParams (4).muted);
}

TEST_F (EditorMidiLearnTest, LearnEndToEndThroughTheAudioBlock)
{
    // Must come before the first block, since processBlock relies on the prepared rate and block
    // size; releaseResources at the end is its counterpart.
    proc().prepareToPlay (48000.0, blockSize);
    ed().setSize (1240, 800);

    ed().voiceKnobs[0]->onLearnRequest(); // "Voice Material"
    auto& map = proc().getMidiMap();
    ASSERT_TRUE (map.isLearnArmed());

    juce::MidiBuffer midi;
    // The first controller message after arming makes the binding and disarms, so the same
    // controller in a later block moves the knob's parameter.
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, 90), 0);
    runBlock (midi);
    EXPECT_FALSE (map.isLearnArmed());

    const auto targets = ed().collectMidiTargets();
    const auto item = *std::find_if (targets.begin(), targets.end(), [] (const auto& i)
        { return i.label == "Voice Material"; });
    // The place of the badge comes from the overlay's own function, so the sampled pixel follows a
    // change of its layout.
    const auto badge = Brasmote::MidiMapOverlay::badgeBounds (item, "CC74");

    // The overlay picks up the new mapping on the tick; a picture taken before it would lack the
    // badge.
    ed().timerCallback();
    const auto picture = renderComponent (ed().midiMapOverlay);
    savePng (picture, "midi-learn-after-learn");
    const auto badgeColour = picture.getPixelAt ((int) badge.getX() + 2, (int) badge.getCentreY());
    // The overlay is rendered without the editor behind it, so the alpha shows what the overlay
    // itself painted there.
    EXPECT_GT (badgeColour.getAlpha(), 0xd0) << "the badge is drawn after the tick";

    const float before = proc().getVoiceParams (ed().selectedVoice).material;
    juce::MidiBuffer move;
    move.addEvent (juce::MidiMessage::controllerEvent (2, 74, 10), 0);
    runBlock (move);
    const float after = proc().getVoiceParams (ed().selectedVoice).material;
    // A controller value of 10 on the 0 to 127 scale gives about 0.079.
    EXPECT_NEAR (after, 10.0f / 127.0f, 0.02f);
    EXPECT_NE (after, before);

    // The moved control asks for a refresh alone: the knob follows, nothing else runs.
    ed().timerCallback();
    EXPECT_NEAR (ed().voiceKnobs[0]->slider.getValue(), after, 1e-3);
    EXPECT_FALSE (proc().isPlaying());
    EXPECT_EQ (ed().viewPage, 0);
    proc().releaseResources();
}

} // namespace
