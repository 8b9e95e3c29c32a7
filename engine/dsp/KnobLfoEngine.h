#pragma once

namespace Brasmote
{

// Skeleton until modulation lands: the processor's life cycle calls only these.
class KnobLfoEngine
{
public:
    void setSampleRate (double rate) noexcept { sampleRate = rate; }
    double getSampleRate() const noexcept { return sampleRate; }
    void resetKnobLfoEngine() noexcept {}

private:
    double sampleRate = 48000.0;
};

} // namespace Brasmote
