#pragma once

namespace Brasmote
{

// Skeleton until the voice engine lands: the processor's life cycle calls only these.
class VoiceEngine
{
public:
    void prepareVoices (double) noexcept {}
    void allVoicesOff() noexcept {}
};

} // namespace Brasmote
