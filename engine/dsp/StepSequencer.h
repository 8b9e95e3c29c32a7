#pragma once

namespace Brasmote
{

// Skeleton until the sequencer lands: the processor's life cycle calls only these.
class StepSequencer
{
public:
    void prepareSequencer (double) noexcept {}
    void resetSequencer() noexcept {}
    bool running = false;
};

} // namespace Brasmote
