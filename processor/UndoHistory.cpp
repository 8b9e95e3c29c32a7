#include "BrasmoteAudioProcessor.h"

namespace Brasmote
{

namespace
{
    using ScopedModelLock = juce::SpinLock::ScopedLockType;

    /** Makes room for one more entry before the model lock is taken, so the hold itself never
        allocates or shifts old snapshots: capacity is reserved once and the oldest entries go. */
    void makeRoom (std::vector<EngineState>& stack, size_t limit)
    {
        if (stack.capacity() < limit)
            stack.reserve (limit);
        if (stack.size() >= limit)
            stack.erase (stack.begin(), stack.begin() + (std::ptrdiff_t) (stack.size() - limit + 1));
    }

    /** Moves the newest entry of from into the model, keeping the tempo when the tempo lock is on.
        from is not empty and to has room (makeRoom). */
    void stepHistory (std::vector<EngineState>& from, std::vector<EngineState>& to, EngineState& model)
    {
        to.push_back (model);

        const float keptBpm = model.globals.bpm;
        const bool tempoLocked = model.globals.bpmLocked;
        model = from.back();
        from.pop_back();

        if (tempoLocked)
        {
            model.globals.bpm = keptBpm;
            model.globals.bpmLocked = true;
        }
    }
} // namespace

void BrasmoteAudioProcessor::makeUndoRoom()
{
    makeRoom (undoStack, maxUndoEntries);
}

void BrasmoteAudioProcessor::takeUndoSnapshotInHold() noexcept
{
    undoStack.push_back (model);
    redoStack.clear();
}

void BrasmoteAudioProcessor::pushUndoSnapshot()
{
    editModel (editUndoable, [] (EngineState&, Locks&) {});
}

bool BrasmoteAudioProcessor::moveThroughHistory (std::vector<EngineState>& from, std::vector<EngineState>& to)
{
    if (from.empty())
        return false;

    makeRoom (to, maxUndoEntries);
    editModel (editDefault | editRestoresParameters, [&] (EngineState& m, Locks&)
        { stepHistory (from, to, m); });
    return true;
}

bool BrasmoteAudioProcessor::undo() { return moveThroughHistory (undoStack, redoStack); }

bool BrasmoteAudioProcessor::redo() { return moveThroughHistory (redoStack, undoStack); }

bool BrasmoteAudioProcessor::canUndo() const
{
    const ScopedModelLock lock (modelLock);
    return ! undoStack.empty();
}

bool BrasmoteAudioProcessor::canRedo() const
{
    const ScopedModelLock lock (modelLock);
    return ! redoStack.empty();
}

} // namespace Brasmote
