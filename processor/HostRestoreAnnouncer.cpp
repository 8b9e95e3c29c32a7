/*
 * Keeps the module's one announcer as an atomic pointer that install sets and installed reads,
 * without owning it.
 */
#include "HostRestoreAnnouncer.h"

#include <atomic>

namespace Brasmote
{

namespace
{
    std::atomic<HostRestoreAnnouncer*> moduleAnnouncer { nullptr };
}

HostRestoreAnnouncer* HostRestoreAnnouncer::installed() noexcept
{
    return moduleAnnouncer.load();
}

void HostRestoreAnnouncer::install (HostRestoreAnnouncer* announcer) noexcept
{
    moduleAnnouncer.store (announcer);
}

} // namespace Brasmote
