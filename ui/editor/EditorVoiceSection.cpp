/*
 * Connects the voice card and the global knobs to the processor in both directions. A user's edit
 * runs through a handler that fetches a parameter struct, changes one field in its local copy and
 * hands the whole struct back, then refreshes the views that show it. The sync methods go the
 * other way and set the controls without notification, so that a refresh can't come back as an
 * edit. Both create methods must have run before configureVoiceSection or a sync, which
 * dereference the knob pointers. Handlers read selectedVoice when they fire, so one set of
 * controls serves whichever voice is selected.
 */
#include "BrasmoteAudioProcessorEditor.h"

#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"
#include "engine/model/MidiTargetKind.h"
#include "ui/common/ControlKnob.h"
#include "ui/panels/EditGestures.h"
#include "ui/theme/Palette.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

// The voice card (family, model, lock, dice, HIT, eight knobs) and the six global knobs.

namespace Brasmote
{

namespace
{
    // Despite its name, this velocity also sounds the audition after a model change.
    constexpr float familyChangeVelocity = 0.9f;
    constexpr float hitVelocity = 0.95f;
    constexpr int voiceKnobTargetKind = MidiTargetKind::selectedVoiceKnob;
    constexpr int globalKnobTargetKind = MidiTargetKind::globalKnob;

    /** The field behind global knob knob: signal, warp, tightness, density, then the gravity for anything past them. */
    float& globalField (GlobalParams& g, int knob) { return Knobs::specAt (Knobs::global, knob).field (g); }

    // The literal holds raw UTF-8 bytes, so it has to go through fromUTF8: juce::String's plain
    // char constructor expects ASCII. It is built once, on the first call.
    const juce::String& titleSeparator()
    {
        static const auto separator = juce::String::fromUTF8 (" \xc2\xb7 ");
        return separator;
    }

    // Calls setLocked only when the state differs, so a sync that finds nothing new leaves the
    // knob alone.
    void setLockIfChanged (Theme::XeltoKnob& knob, bool locked)
    {
        if (knob.isLocked() != locked)
            knob.setLocked (locked);
    }
} // namespace

void BrasmoteAudioProcessorEditor::createVoiceKnobs()
{
    // The index k is the knob's identity everywhere: it picks the spec here, and later the lock
    // slot, the MIDI learn target and the LFO index.
    for (size_t k = 0; k < voiceKnobs.size(); ++k)
        voiceKnobs[k] = makeControlKnob (Knobs::voice[k]);
}

void BrasmoteAudioProcessorEditor::createGlobalKnobs()
{
    // The output knob takes the one slot after the global specs' knobs. The build fails if the
    // count no longer leaves exactly that slot, or if outputKnob and the master gain's MIDI number
    // drift apart.
    static_assert (outputKnob == Knobs::masterGain.midiSub && numGlobalKnobs == Knobs::global.size() + 1);
    for (size_t k = 0; k < Knobs::global.size(); ++k)
        globalKnobs[k] = makeControlKnob (Knobs::global[k]);
    globalKnobs[Knobs::global.size()] = makeControlKnob (Knobs::masterGain);
}

void BrasmoteAudioProcessorEditor::configureVoiceSection()
{
    // Item ids are the index plus one, because a ComboBox reserves id 0 for "nothing selected".
    // The handlers subtract the one again.
    for (int f = 0; f < Theme::numVoiceFamilies; ++f)
        familyBox.addItem (Theme::familyName (f), f + 1);
    familyBox.setWantsKeyboardFocus (false);
    modelBox.setWantsKeyboardFocus (false);
    familyBox.onChange = [this]
    { onFamilyChosen(); };
    modelBox.onChange = [this]
    { onModelChosen(); };

    // The button flips its own state before onClick runs, so the handler below reads the new state
    // and not the old one.
    voiceLockButton.setClickingTogglesState (true);
    voiceLockButton.iconColour = Theme::accent;
    voiceLockButton.setWantsKeyboardFocus (false);
    voiceLockButton.setTooltip ("Lock this voice & lane from randomization and Mutate All");
    voiceLockButton.onClick = [this]
    {
        // This lock belongs to the whole voice and is stored in its parameters, apart from the
        // per-knob locks in getLocks(). The sync that follows also enables or disables the dice.
        auto v = processor.getVoiceParams (selectedVoice);
        v.locked = voiceLockButton.getToggleState();
        processor.setVoiceParams (selectedVoice, v);
        syncVoiceControls();
        stepMatrix.repaint();
        chamberField.repaint();
    };

    voiceDiceButton.setWantsKeyboardFocus (false);
    voiceDiceButton.setTooltip ("Randomize this voice's sound & model");
    voiceDiceButton.onClick = [this]
    {
        processor.randomizeVoice (selectedVoice);
        syncVoiceControls();
        stepMatrix.syncFromProcessor();
        chamberField.repaint();
    };

    hitButton.setWantsKeyboardFocus (false);
    hitButton.onClick = [this]
    { processor.auditionVoice (selectedVoice, hitVelocity); };

    for (int k = 0; k < numVoiceKnobs; ++k)
    {
        auto& knob = *voiceKnobs[(size_t) k];
        knob.onValueChange = [this, k] (double x)
        { writeVoiceKnob (k, x); };
        knob.onLockToggled = [this, k] (bool locked)
        {
            auto l = processor.getLocks();
            // The clamp keeps the array index in range: a selectedVoice of -1 would address voice
            // 0. The same clamp is used wherever the lock table is read.
            l.vK[(size_t) juce::jlimit (0, numVoices - 1, selectedVoice)][(size_t) k] = locked;
            processor.setLocks (l);
        };
        knob.onLearnRequest = [this, k]
        { armMidiLearn ({ voiceKnobTargetKind, k }); };
        knob.onLfoRequest = [this, k] (Theme::XeltoKnob& source)
        {
            // The family is looked up at the time of the request, so the title follows a family
            // changed since this setup.
            const auto family = Theme::familyName (processor.getVoiceParams (selectedVoice).role);
            openKnobLfoPopover (KnobIndex::voiceKnob (selectedVoice, k), juce::String (family) + titleSeparator() + source.name, source);
        };
    }

    for (int k = 0; k < numGlobalKnobs; ++k)
    {
        auto& knob = *globalKnobs[(size_t) k];
        EditGestures::bracketDrags (knob.slider, processor);
        knob.onValueChange = [this, k] (double x)
        { writeGlobalKnob (k, x); };
        knob.onLockToggled = [this, k] (bool locked)
        {
            auto l = processor.getLocks();
            l.gK[(size_t) k] = locked;
            processor.setLocks (l);
        };
        knob.onLearnRequest = [this, k]
        { armMidiLearn ({ globalKnobTargetKind, k }); };
        // The output knob gets no LFO request: globalSignal + k covers just the knobs before it,
        // and refreshKnobLfoBadges stops at the same place.
        if (k != outputKnob)
            knob.onLfoRequest = [this, k] (Theme::XeltoKnob& source)
            { openKnobLfoPopover (KnobIndex::globalSignal + k, "Global" + titleSeparator() + source.name, source); };
    }
}

void BrasmoteAudioProcessorEditor::writeVoiceKnob (int knob, double value)
{
    auto v = processor.getVoiceParams (selectedVoice);
    // A stepped knob (pitch, in whole semitones) stores whole steps.
    const auto& spec = Knobs::voice[(size_t) juce::jlimit (0, knobsPerVoice - 1, knob)];
    // With a step of 1, 2.6 is stored as 3 and -2.5 as -3, since lround rounds halves away from
    // zero. A step of 0 means continuous and also must not reach the division.
    spec.field (v) = spec.step > 0.0f ? spec.step * (float) std::lround (value / (double) spec.step) : (float) value;
    processor.setVoiceParams (selectedVoice, v);
    chamberField.repaint();
}

void BrasmoteAudioProcessorEditor::writeGlobalKnob (int knob, double value)
{
    // The master gain lives in the master effect parameters, not in GlobalParams. Without the
    // return its value would also be written to a global field.
    if (knob == outputKnob)
    {
        auto m = processor.getMasterFxParams();
        Knobs::masterGain.field (m) = (float) value;
        processor.setMasterFxParams (m);
        return;
    }

    auto g = processor.getGlobalParams();
    globalField (g, knob) = (float) value;
    processor.setGlobalParams (g);
    chamberField.repaint(); // its pads show the morph
}

void BrasmoteAudioProcessorEditor::onFamilyChosen()
{
    // With nothing selected the id is 0, which gives -1 and is clamped to family 0.
    const int family = juce::jlimit (0, Theme::numVoiceFamilies - 1, familyBox.getSelectedId() - 1);
    auto v = processor.getVoiceParams (selectedVoice);
    // Choosing the current family again must not reset the model or sound the voice.
    if (family == v.role)
        return;

    // A model index only has meaning within its family, so it restarts at 0. The parameters are
    // stored before the audition so that the hit uses the new family, and syncVoiceControls then
    // rebuilds the model list.
    v.role = family;
    v.model = 0;
    processor.setVoiceParams (selectedVoice, v);
    processor.auditionVoice (selectedVoice, familyChangeVelocity);
    syncVoiceControls();
    stepMatrix.syncFromProcessor();
    chamberField.repaint();
}

void BrasmoteAudioProcessorEditor::onModelChosen()
{
    // An empty selection gives -1 and is ignored here, where the family handler clamps instead.
    const int model = modelBox.getSelectedId() - 1;
    auto v = processor.getVoiceParams (selectedVoice);
    if (model < 0 || model >= Theme::modelCount (v.role))
        return;

    v.model = model;
    processor.setVoiceParams (selectedVoice, v);
    processor.auditionVoice (selectedVoice, familyChangeVelocity);
    stepMatrix.syncFromProcessor();
    chamberField.repaint();
}

void BrasmoteAudioProcessorEditor::syncVoiceControls()
{
    const auto v = processor.getVoiceParams (selectedVoice);

    familyBox.setSelectedId (Theme::clampFamily (v.role) + 1, juce::dontSendNotification);

    // The model list depends on the family, so it is rebuilt on each sync. The clamp affects the
    // display alone: a stored model of 7 in a family of 4 shows the last entry, id 4, and the
    // parameter stays 7.
    const int models = Theme::modelCount (v.role);
    modelBox.clear (juce::dontSendNotification);
    for (int m = 0; m < models; ++m)
        modelBox.addItem (Theme::modelName (v.role, m), m + 1);
    modelBox.setSelectedId (juce::jlimit (0, models - 1, v.model) + 1, juce::dontSendNotification);

    voiceLockButton.setToggleState (v.locked, juce::dontSendNotification);
    voiceDiceButton.setEnabled (! v.locked);

    for (int k = 0; k < numVoiceKnobs; ++k)
    {
        auto& knob = *voiceKnobs[(size_t) k];
        knob.slider.setValue (Knobs::voiceKnobField (v, k), juce::dontSendNotification);
        knob.repaint();
    }

    // These are the individual knob locks, independent of v.locked above.
    const auto locks = processor.getLocks();
    const auto& voiceLocks = locks.vK[(size_t) juce::jlimit (0, numVoices - 1, selectedVoice)];
    for (int k = 0; k < numVoiceKnobs; ++k)
        setLockIfChanged (*voiceKnobs[(size_t) k], voiceLocks[(size_t) k]);

    refreshKnobLfoBadges();
    repaint (voiceCardArea);
}

void BrasmoteAudioProcessorEditor::syncGlobalKnobs()
{
    // Not const, because globalField returns a mutable reference. It is a local copy that is never
    // written back.
    auto g = processor.getGlobalParams();
    const auto m = processor.getMasterFxParams();
    const auto locks = processor.getLocks();

    for (int k = 0; k < numGlobalKnobs; ++k)
    {
        auto& knob = *globalKnobs[(size_t) k];
        knob.slider.setValue (k == outputKnob ? m.masterGain : globalField (g, k), juce::dontSendNotification);
        knob.repaint();
        setLockIfChanged (knob, locks.gK[(size_t) k]);
    }
}

// Refreshes the LFO state of the knobs on the current page only, so a page change needs another
// call to bring the other page's knobs up to date.
void BrasmoteAudioProcessorEditor::refreshKnobLfoBadges()
{
    const auto& engine = processor.getKnobLfoEngine();
    auto refresh = [&] (Theme::XeltoKnob* knob, int index)
    {
        if (knob == nullptr)
            return;
        const auto lfo = processor.getKnobLfo (index);
        // The engine's output is asked for only with a valid index; otherwise the knob is given 0.
        knob->setLfoState (lfo.enabled, lfo.shape, KnobIndex::isValid (index) ? engine.getCurrentOutput (index) : 0.0f);
    };

    if (viewPage == EditorPage::kitAndGroove)
    {
        for (int k = 0; k < numVoiceKnobs; ++k)
            refresh (voiceKnobs[(size_t) k].get(), KnobIndex::voiceKnob (juce::jlimit (0, numVoices - 1, selectedVoice), k));
        for (int k = 0; k < outputKnob; ++k)
            refresh (globalKnobs[(size_t) k].get(), KnobIndex::globalSignal + k);
        return;
    }

    // The filter knobs have consecutive LFO indices from sculptCutoff, so getFilterKnob's order
    // must match them: knob 2 reads sculptCutoff + 2.
    for (int k = 0; k < numSculptKnobs; ++k)
        refresh (sculptPanel.getFilterKnob (k), KnobIndex::sculptCutoff + k);
    for (int s = 0; s < numFxSlots; ++s)
        for (int k = 0; k < knobsPerFxSlot; ++k)
            refresh (fxRackPanel.getSlotKnob (s, k), KnobIndex::fxSlotKnob (s, k));
}

void BrasmoteAudioProcessorEditor::openKnobLfoPopover (int index, juce::String title, Theme::XeltoKnob& knob)
{
    // The knob may sit deep inside child panels, so its bounds are converted to the editor's
    // coordinates.
    const auto anchor = getLocalArea (&knob, knob.getLocalBounds());
    if (! KnobIndex::isValid (index))
        return;

    knobLfoPopover.knobIndex = index;
    knobLfoPopover.title = title.toUpperCase();
    knobLfoPopover.anchorArea = anchor;

    auto lfo = processor.getKnobLfo (index);
    // Opening the popover on a knob whose LFO is off switches it on at once, and onChange reports
    // this like an edit. An LFO already enabled is left as it is.
    if (! lfo.enabled)
    {
        lfo.enabled = true;
        processor.setKnobLfo (index, lfo);
        if (knobLfoPopover.onChange)
            knobLfoPopover.onChange();
    }

    // The controls load the LFO of knobIndex, so this comes after the index is set and before the
    // popover shows.
    knobLfoPopover.syncLfoControls();
    knobLfoPopover.open();
}

} // namespace Brasmote
