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

    // The parameter values are captured in the same hold as the copy: a block pulling the
    // parameters between the copy and the push would otherwise revert half of the load.
    HostParameters::Values pushed;
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        const bool tempoLocked = model.globals.bpmLocked;
        const float lockedTempo = model.globals.bpm;

        model = preset.state;
        if (tempoLocked)
        {
            model.globals.bpm = lockedTempo;
            model.globals.bpmLocked = true;
        }

        undoStack.clear();
        redoStack.clear();

        pushed = HostParameters::capture (model);
    }

    requestKnobLfoReset();
    modified = false;
    requestSequencerBank (juce::jlimit (0, numBanks - 1, preset.state.globals.editPattern));

    pushHostParameterValues (pushed, notifyHost);
}

void BrasmoteAudioProcessor::loadFxRackTemplate (int index)
{
    const auto& templates = getFxRackTemplates();
    if (templates.empty())
        return;

    pushUndoSnapshot();

    // Only the slots change, whatever the rack and slot locks say; none of them is a host parameter.
    const auto& chosen = templates[(size_t) juce::jlimit (0, (int) templates.size() - 1, index)];
    const juce::SpinLock::ScopedLockType lock (modelLock);
    model.masterFx.slots = chosen.slots;
    modified = true;
}

} // namespace Brasmote
