#include "UpdateSettings.h"

#include <mutex>

namespace xelto
{

UpdateSettings UpdateSettings::forRelease()
{
    UpdateSettings s;
    s.baseAddress = "https://updates.xelto.audio";
    s.defaultInstallerAddress = "https://downloads.xelto.audio/bras-mote/Xelto-bras-mote-Setup.exe";
    s.downloadPageAddress = "https://www.xelto.audio/bras-mote/download";
    return s;
}

UpdateSettings UpdateSettings::offline()
{
    UpdateSettings s;
    s.automaticChecksAllowed = false;
    return s;
}

namespace
{
    std::mutex& processDefaultsMutex()
    {
        static std::mutex m;
        return m;
    }

    UpdateSettings& processDefaults()
    {
        static UpdateSettings s = UpdateSettings::forRelease();
        return s;
    }
} // namespace

UpdateSettings UpdateSettings::getProcessDefaults()
{
    const std::lock_guard<std::mutex> lock (processDefaultsMutex());
    return processDefaults();
}

void UpdateSettings::setProcessDefaults (const UpdateSettings& settings)
{
    const std::lock_guard<std::mutex> lock (processDefaultsMutex());
    processDefaults() = settings;
}

} // namespace xelto
