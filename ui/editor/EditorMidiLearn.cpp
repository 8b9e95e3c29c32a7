/*
 * Switches the MIDI map overlay, lists the controls that can be mapped on the visible page, and
 * carries out what mapped MIDI messages asked for. Requests wait in MidiMap as bit masks, one for
 * general actions and several with a bit per voice. consumePendingActions takes all of them,
 * passes the set bits to runPendingAction and runVoiceActions, and at the end refreshes the editor
 * at most once. The actions themselves read a parameter struct, change it and write it back, so
 * later actions of the same pass build on earlier ones.
 */
#include "BrasmoteAudioProcessorEditor.h"

#include "engine/model/MidiActionBits.h"
#include "engine/model/MidiTargetKind.h"

// The editor's side of MIDI learn: map mode, arming a learn, the learnable controls it hands the
// overlay, and the actions the audio thread queued from mapped MIDI messages.

namespace Brasmote
{

namespace
{
    namespace Kind = MidiTargetKind;

    namespace ActionBit = MidiActionBit;

    // Passed with each target built in this file, so the header and voice section outlines share
    // one corner radius.
    constexpr float headerCornerRadius = 6.0f;
    constexpr float auditionVelocity = 0.95f;
    constexpr bool styleOne = true;
    constexpr float tempoTargetWidth = 56.0f;

    /** The fill action's amount for destination bank i: further banks vary more. */
    float variationAmount (int bank) { return 0.25f + 0.14f * (float) bank; }

    // bit must lie in 0..63, as a larger shift is undefined. The mask is 64 bits wide because
    // action numbers go beyond 31.
    bool bitSet (std::uint64_t mask, int bit) { return (mask >> bit) & 1u; }

    // getBounds is relative to the parent, so this fits only direct children of the editor. A
    // hidden control is left out and cannot be picked.
    void addIfVisible (std::vector<MidiMapOverlay::TargetItem>& targets, const juce::Component& c, int kind, int sub, const juce::String& label, bool compact)
    {
        if (c.isVisible())
            targets.push_back ({ c.getBounds().toFloat(), kind, sub, label, headerCornerRadius, compact });
    }

    // Indexed by knob number without a check, so the order must match voiceKnobs and there must be
    // at least numVoiceKnobs entries.
    const char* const voiceKnobLabels[] = { "Voice Material", "Voice Tension", "Voice Pitch", "Voice Decay", "Voice Tone", "Voice Drift", "Voice Pan", "Voice Level" };
    // The same rule for globalKnobs and numGlobalKnobs; the last entry, index 5, is outputKnob.
    const char* const globalKnobLabels[] = { "Global Signal", "Global Warp", "Global Tightness", "Global Density", "Global Gravity", "Master Output" };
} // namespace

//==============================================================================
void BrasmoteAudioProcessorEditor::showMidiMapOverlay (bool show)
{
    midiMapOverlay.setVisible (show);
    if (show)
    {
        // The overlay must be visible before this, since JUCE gives the keyboard focus only to a
        // component that is showing. toFront itself is told not to take the focus; the next line
        // does.
        midiMapOverlay.toFront (false);
        midiMapOverlay.grabKeyboardFocus();
    }
    repaint();
}

void BrasmoteAudioProcessorEditor::setMidiMapMode (bool on)
{
    auto& map = processor.getMidiMap();
    map.setMapMode (on);
    if (! on)
    {
        // Leaving map mode drops a learn that is still waiting, so a later MIDI message cannot be
        // bound to a control after the overlay has gone. The empty target clears the selection.
        map.disarmLearn();
        map.setSelectedTarget ({});
    }

    // Needed when the mode is changed by something other than the button. Without notification the
    // button's onClick does not call back into this method.
    midiMapButton.setToggleState (on, juce::dontSendNotification);
    showMidiMapOverlay (on);
}

void BrasmoteAudioProcessorEditor::armMidiLearn (MidiTarget target)
{
    processor.getMidiMap().armLearn (target);
    // No click on the button leads here, so its toggle state is set by hand to match the overlay
    // that opens.
    midiMapButton.setToggleState (true, juce::dontSendNotification);
    showMidiMapOverlay (true);
}

//==============================================================================
void BrasmoteAudioProcessorEditor::appendHeaderTargets (std::vector<MidiMapOverlay::TargetItem>& targets) const
{
    // The 0 after the kind is the sub index. Single controls leave it at 0; the knob rows use it
    // to tell their knobs apart.
    addIfVisible (targets, playButton, Kind::transportPlay, 0, "Play / Stop", false);
    addIfVisible (targets, recordButton, Kind::masterRecord, 0, "Record Master WAV", true);

    // Always there, and wider than the small knob so it also covers most of the readout.
    const auto knob = tempoKnob.getBounds();
    // Starts 2 px left of the knob with a fixed width: a knob at x = 300 gives a target from 298
    // to 354, whatever the knob's own width.
    targets.push_back ({ { (float) (knob.getX() - 2), (float) knob.getY(), tempoTargetWidth, (float) juce::jmax (knob.getHeight(), 0) }, Kind::bpm, 0, "Tempo BPM", headerCornerRadius, false });

    addIfVisible (targets, bpmLockButton, Kind::bpmLock, 0, "Tempo Lock", true);
    addIfVisible (targets, speedBox, Kind::speed, 0, "Speed Multiplier", true);
    addIfVisible (targets, keyBox, Kind::keyRoot, 0, "Key Root", true);
    addIfVisible (targets, scaleBox, Kind::scale, 0, "Scale Select", false);
    addIfVisible (targets, keyLockButton, Kind::keyLock, 0, "Key Lock", true);
    addIfVisible (targets, prevPresetButton, Kind::previousPreset, 0, "Previous Preset", true);
    addIfVisible (targets, nextPresetButton, Kind::nextPreset, 0, "Next Preset", true);
    addIfVisible (targets, mutateButton, Kind::mutateAll, 0, "Mutate All", false);
}

void BrasmoteAudioProcessorEditor::appendVoiceSectionTargets (std::vector<MidiMapOverlay::TargetItem>& targets) const
{
    addIfVisible (targets, voiceLockButton, Kind::lockSelectedVoice, 0, "Lock Selected Voice", true);
    addIfVisible (targets, voiceDiceButton, Kind::randomizeSelectedVoice, 0, "Randomize Selected Voice", true);
    addIfVisible (targets, hitButton, Kind::auditionSelectedVoice, 0, "Audition Selected Voice", true);
    // Both loops dereference the knob pointers, so createVoiceKnobs and createGlobalKnobs must
    // have filled the arrays before targets are collected.
    for (int k = 0; k < numVoiceKnobs; ++k)
        addIfVisible (targets, *voiceKnobs[(size_t) k], Kind::selectedVoiceKnob, k, voiceKnobLabels[k], false);
    for (int k = 0; k < numGlobalKnobs; ++k)
        addIfVisible (targets, *globalKnobs[(size_t) k], Kind::globalKnob, k, globalKnobLabels[k], false);
}

std::vector<MidiMapOverlay::TargetItem> BrasmoteAudioProcessorEditor::collectMidiTargets()
{
    std::vector<MidiMapOverlay::TargetItem> targets;
    appendHeaderTargets (targets);

    // Any page value other than masterAndFx takes the kit branch. The header's targets are already
    // in the list, so they win an overlap with the page's.
    if (viewPage == EditorPage::masterAndFx)
    {
        sculptPanel.appendMidiTargets (*this, targets);
        fxRackPanel.appendMidiTargets (*this, targets);
    }
    else
    {
        chamberField.appendMidiTargets (*this, targets);
        appendVoiceSectionTargets (targets);
        stepMatrix.appendMidiTargets (*this, targets);
    }
    return targets;
}

//==============================================================================
void BrasmoteAudioProcessorEditor::runPendingAction (int bit)
{
    const int voice = selectedVoice;
    // Reads the parameters afresh at each call. If tempo lock and key lock are pending together,
    // the second flip starts from the result of the first and does not undo it.
    auto flipGlobal = [this] (auto field)
    {
        auto g = processor.getGlobalParams();
        field (g);
        processor.setGlobalParams (g);
    };
    auto flipMasterFx = [this] (auto field)
    {
        auto m = processor.getMasterFxParams();
        field (m);
        processor.setMasterFxParams (m);
    };

    // Slot and edit bank bits match no case here; they pass through default to the range tests
    // after the switch.
    switch (bit)
    {
        case ActionBit::playStop:
            // The PLAY button is not touched here, because consumePendingActions refreshes the
            // editor after this action.
            processor.setPlaying (! processor.isPlaying());
            break;
        case ActionBit::record:
            toggleRecordWithSaveDialog();
            break;
        case ActionBit::tempoLock:
            flipGlobal ([] (GlobalParams& g)
                { g.bpmLocked = ! g.bpmLocked; });
            break;
        case ActionBit::keyLock:
            flipGlobal ([] (GlobalParams& g)
                { g.keyLock = ! g.keyLock; });
            break;
        case ActionBit::previousPreset:
            presetBrowser.stepPreset (-1, true);
            break;
        case ActionBit::nextPreset:
            presetBrowser.stepPreset (1, true);
            break;
        case ActionBit::mutateAll:
            processor.mutateAll();
            break;
        case ActionBit::switchPage:
            setViewPage (EditorPage::other (viewPage));
            break;
        case ActionBit::audition:
            // A pending bit carries no velocity, so the hit uses a fixed one.
            processor.auditionVoice (voice, auditionVelocity);
            break;
        case ActionBit::randomizeVoice:
            processor.randomizeVoice (voice);
            break;
        case ActionBit::lockVoice:
        {
            auto v = processor.getVoiceParams (voice);
            v.locked = ! v.locked;
            processor.setVoiceParams (voice, v);
            break;
        }
        case ActionBit::follow:
            // Follow is kept in the step matrix and not in the processor, so its button and
            // picture are updated right here, without a full refresh.
            stepMatrix.follow = ! stepMatrix.follow;
            stepMatrix.followButton.setToggleState (stepMatrix.follow, juce::dontSendNotification);
            stepMatrix.repaint();
            break;
        case ActionBit::fillBankVariations:
        {
            const int from = processor.getGlobalParams().editPattern;
            // The amount depends on the destination's index, not on its distance from the source:
            // bank 2 gets 0.25 + 0.28 = 0.53. The edited bank is skipped, so the source stays
            // unchanged while the others are derived from it.
            for (int to = 0; to < numBanks; ++to)
                if (to != from)
                    processor.makeBankVariation (from, to, variationAmount (to));
            break;
        }
        case ActionBit::regenerateBank:
            processor.regeneratePatternBank (styleOne);
            break;
        case ActionBit::sequenceLock:
        {
            auto l = processor.getLocks();
            l.seq = ! l.seq;
            processor.setLocks (l);
            break;
        }
        case ActionBit::randomizeMorph:
            processor.randomizeMorph();
            break;
        case ActionBit::orbitSwitch:
            flipMasterFx ([] (MasterFxParams& m)
                { m.orbitOn = ! m.orbitOn; });
            break;
        case ActionBit::sculptPower:
            flipMasterFx ([] (MasterFxParams& m)
                { m.sculptOn = ! m.sculptOn; });
            break;
        case ActionBit::randomizeSculpt:
            processor.randomizeSculpt();
            break;
        case ActionBit::firstLfoPower:
        case ActionBit::firstLfoPower + 1:
        {
            // Two consecutive bits stand for the two LFOs, and the difference, 0 or 1, is the
            // index into lfos.
            const auto lfo = (size_t) (bit - ActionBit::firstLfoPower);
            flipMasterFx ([lfo] (MasterFxParams& m)
                { m.lfos[lfo].enabled = ! m.lfos[lfo].enabled; });
            break;
        }
        case ActionBit::firstRandomizeLfo:
        case ActionBit::firstRandomizeLfo + 1:
            processor.randomizeMasterLfo (bit - ActionBit::firstRandomizeLfo);
            break;
        case ActionBit::randomizeFxRack:
            processor.randomizeFxRack();
            break;
        default:
            break;
    }

    if (bit >= ActionBit::firstSlotPower && bit < ActionBit::firstSlotPower + numFxSlots)
    {
        const int slot = bit - ActionBit::firstSlotPower;
        auto s = processor.getMasterFxParams().slots[(size_t) slot];
        // An empty slot that is off becomes on with type 1. The next press only clears enabled, so
        // the slot keeps type 1 from then on.
        s.enabled = ! s.enabled;
        // Switching on an empty slot gives it the first effect, so the switch is heard.
        if (s.enabled && s.type == 0)
            s.type = 1;
        processor.setFxSlot (slot, s);
    }
    else if (bit >= ActionBit::firstRandomizeSlot && bit < ActionBit::firstRandomizeSlot + numFxSlots)
    {
        processor.randomizeFxSlot (bit - ActionBit::firstRandomizeSlot);
    }
    else if (bit >= ActionBit::firstEditBank && bit < ActionBit::firstEditBank + numBanks)
    {
        const int bank = bit - ActionBit::firstEditBank;
        // Selects the bank instead of flipping anything: asking for the bank already being edited
        // leaves it in place.
        flipGlobal ([bank] (GlobalParams& g)
            { g.editPattern = bank; });
    }
}

bool BrasmoteAudioProcessorEditor::runVoiceActions (const std::array<std::uint32_t, MidiMap::numVoiceMasks>& masks)
{
    // Read once, after the general actions have run, so lanes are regenerated in a bank that was
    // selected in the same pass.
    const int bank = processor.getGlobalParams().editPattern;
    bool any = false;

    for (int i = 0; i < numVoices; ++i)
    {
        // Voice 3 is bit value 8 in each mask. A 32-bit mask limits numVoices to 32.
        const auto bit = std::uint32_t { 1 } << i;
        const bool mute = (masks[VoiceActionMask::mute] & bit) != 0;
        const bool solo = (masks[VoiceActionMask::solo] & bit) != 0;
        const bool lock = (masks[VoiceActionMask::lock] & bit) != 0;

        if (mute || solo || lock)
        {
            // The three flags share one read and one write, so a mute and a lock for the same
            // voice both take effect. A flag without a request keeps its value.
            auto v = processor.getVoiceParams (i);
            v.muted = mute ? ! v.muted : v.muted;
            v.soloed = solo ? ! v.soloed : v.soloed;
            v.locked = lock ? ! v.locked : v.locked;
            processor.setVoiceParams (i, v);
            any = true;
        }
        if ((masks[VoiceActionMask::regenerateLane] & bit) != 0)
        {
            processor.regenerateLane (bank, i, styleOne);
            any = true;
        }
    }
    return any;
}

void BrasmoteAudioProcessorEditor::consumePendingActions()
{
    auto& map = processor.getMidiMap();
    // The masks are all fetched before the first action runs, so an action cannot change the set
    // being worked on.
    const std::uint64_t actions = map.takePendingActionMask();
    std::array<std::uint32_t, MidiMap::numVoiceMasks> voiceMasks {};
    bool anyVoice = false;
    for (int m = 0; m < MidiMap::numVoiceMasks; ++m)
    {
        voiceMasks[(size_t) m] = map.takePendingVoiceActionMask (m);
        anyVoice = anyVoice || voiceMasks[(size_t) m] != 0;
    }
    // This is reached by polling, so an idle pass must end before it causes a refresh.
    if (actions == 0 && ! anyVoice)
        return;

    // Bit 36 only says that a mapped continuous control moved: it asks for a refresh alone.
    bool changed = bitSet (actions, ActionBit::modelChanged);

    // Runs in ascending bit order, whatever order the messages came in.
    for (int bit = 0; bit <= ActionBit::lastBeforeSlots; ++bit)
    {
        if (! bitSet (actions, bit))
            continue;
        runPendingAction (bit);
        // These four need no full re-read: an audition only plays a sound, follow updates its own
        // button, and recording and page switching go through methods of their own.
        const bool refreshes = bit != ActionBit::record && bit != ActionBit::switchPage && bit != ActionBit::audition && bit != ActionBit::follow;
        changed = changed || refreshes;
    }

    // The slot bits go slot by slot: power, randomise, then the edit bank of the same number.
    for (int s = 0; s < numFxSlots; ++s)
    {
        for (const int bit : { ActionBit::firstSlotPower + s, ActionBit::firstRandomizeSlot + s, ActionBit::firstEditBank + s })
        {
            if (bitSet (actions, bit))
            {
                runPendingAction (bit);
                changed = true;
            }
        }
    }

    // The call stands on the left of || on purpose: with changed first, a true value would
    // short-circuit and the voice actions, already taken from the map, would be lost.
    changed = runVoiceActions (voiceMasks) || changed;

    // One refresh covers the whole batch, however many actions ran.
    if (changed)
        refreshAll();
}

} // namespace Brasmote
