/*
 * Keeps undo and redo as two bounded stacks of whole EngineState copies, newest at the back. A
 * snapshot has to be pushed before the edit it should revert. Each step swaps the live model with
 * the newest entry of one stack and appends the replaced model to the other. The stacks are
 * touched under modelLock; host parameters are pushed after its release.
 */
#include "BrasmoteAudioProcessor.h"

namespace Brasmote
{

namespace
{
    using ScopedModelLock = juce::SpinLock::ScopedLockType;

    // With a limit of 3 and 3 entries held, 3 - 3 + 1 = 1 is erased, so the append ends at 3
    // again. The limit must be at least 1.
    void appendBounded (std::vector<EngineState>& stack, const EngineState& state, size_t limit)
    {
        // Erasing the oldest before appending keeps the vector within its first allocation.
        if (stack.size() >= limit)
            stack.erase (stack.begin(), stack.begin() + (std::ptrdiff_t) (stack.size() - limit + 1));
        stack.push_back (state);
    }

    /** Moves the newest entry of from into the model, keeping the tempo when the tempo lock is on. */
    bool stepHistory (std::vector<EngineState>& from, std::vector<EngineState>& to, EngineState& model, size_t limit)
    {
        if (from.empty())
            return false;

        // Must precede the assignment below, which overwrites the state the opposite step returns
        // to.
        appendBounded (to, model, limit);

        const float keptBpm = model.globals.bpm;
        const bool tempoLocked = model.globals.bpmLocked;
        model = from.back();
        from.pop_back();

        // The entry may carry another tempo with the lock off: a model locked at 120 that restores
        // 90 unlocked stays at 120 and locked.
        if (tempoLocked)
        {
            model.globals.bpm = keptBpm;
            model.globals.bpmLocked = true;
        }
        return true;
    }
} // namespace

void BrasmoteAudioProcessor::pushUndoSnapshot()
{
    const ScopedModelLock lock (modelLock);
    if (undoStack.capacity() < maxUndoEntries)
        undoStack.reserve (maxUndoEntries);
    appendBounded (undoStack, model, maxUndoEntries);
    redoStack.clear();
}

bool BrasmoteAudioProcessor::undo()
{
    HostParameters::Values pushed;
    {
        const ScopedModelLock lock (modelLock);
        if (redoStack.capacity() < maxUndoEntries)
            redoStack.reserve (maxUndoEntries);
        if (! stepHistory (undoStack, redoStack, model, maxUndoEntries))
            return false;
        pushed = HostParameters::capture (model);
    }

    modified = true;
    pushHostParameterValues (pushed, true);
    return true;
}

bool BrasmoteAudioProcessor::redo()
{
    HostParameters::Values pushed;
    {
        const ScopedModelLock lock (modelLock);
        if (! stepHistory (redoStack, undoStack, model, maxUndoEntries))
            return false;
        pushed = HostParameters::capture (model);
    }

    modified = true;
    pushHostParameterValues (pushed, true);
    return true;
}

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
