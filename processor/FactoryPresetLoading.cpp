/*
 * Replaces the whole model with a factory preset, or only its effect slots with a rack template.
 * Both paths clamp the index, return early on an empty list and write through editModel; the
 * preset path then asks for a knob LFO reset and for the preset's pattern bank.
 */
#include "persistence/FxRackTemplates.h"
#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

void BrasmoteAudioProcessor::loadFactoryPreset (int index, bool notifyHost)
{
    if (factoryPresets.empty())
        return;

    const int i = juce::jlimit (0, (int) factoryPresets.size() - 1, index);
    const auto& preset = factoryPresets[(size_t) i];
    presetIdx.store (i);
    userPresetActive.store (false);

    const auto notification = notifyHost ? editRestoresParameters : editWithoutHostNotification;
    editModel (editClearsModified | editPushesParameters | notification, [this, &preset] (EngineState& m, Locks&)
        {
            // The lock is read before the assignment below overwrites it: a locked 128 BPM
            // survives a preset stored at 90.
            const bool tempoLocked = m.globals.bpmLocked;
            const float lockedTempo = m.globals.bpm;

            m = preset.state;
            if (tempoLocked)
            {
                m.globals.bpm = lockedTempo;
                m.globals.bpmLocked = true;
            }

            // Older snapshots are dropped, so undo cannot step back past the load.
            undoStack.clear();
            redoStack.clear(); });

    requestKnobLfoReset();
    requestSequencerBank (juce::jlimit (0, numBanks - 1, preset.state.globals.editPattern));
}

void BrasmoteAudioProcessor::loadFxRackTemplate (int index)
{
    const auto& templates = getFxRackTemplates();
    if (templates.empty())
        return;

    // Only the slots change, whatever the rack and slot locks say; none of them is a host parameter.
    const auto& chosen = templates[(size_t) juce::jlimit (0, (int) templates.size() - 1, index)];
    editModel (editUndoable | editMarksModified, [&chosen] (EngineState& m, Locks&)
        { m.masterFx.slots = chosen.slots; });
}

} // namespace Brasmote
