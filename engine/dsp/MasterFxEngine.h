#pragma once

namespace Brasmote
{

// Skeleton until the effects rack lands: the processor's life cycle calls only these.
class MasterFxEngine
{
public:
    void prepareMasterFx (double) {}
    void resetMasterFx() noexcept {}
};

} // namespace Brasmote
