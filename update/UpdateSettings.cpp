/*
 * Builds the release and offline settings and keeps one process-wide default, which is handed out
 * as a copy. A service keeps its own copy from construction, so replacing the default later leaves
 * existing services as they are. A mutex guards the default, because one thread may replace it
 * while another is copying it.
 */
#include "UpdateSettings.h"

#include <mutex>

namespace xelto
{

// The maker's addresses are build settings (see formats/CMakeLists.txt); a build without them
// never goes on the network.
#ifndef BRASMOTE_UPDATE_BASE_ADDRESS
    #define BRASMOTE_UPDATE_BASE_ADDRESS ""
#endif
#ifndef BRASMOTE_UPDATE_INSTALLER_ADDRESS
    #define BRASMOTE_UPDATE_INSTALLER_ADDRESS ""
#endif
#ifndef BRASMOTE_DOWNLOAD_PAGE_ADDRESS
    #define BRASMOTE_DOWNLOAD_PAGE_ADDRESS ""
#endif

UpdateSettings UpdateSettings::forRelease()
{
    UpdateSettings s;
    s.baseAddress = BRASMOTE_UPDATE_BASE_ADDRESS;
    s.defaultInstallerAddress = BRASMOTE_UPDATE_INSTALLER_ADDRESS;
    s.downloadPageAddress = BRASMOTE_DOWNLOAD_PAGE_ADDRESS;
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
        // Made on first use, so it does not depend on the order in which static objects of other
        // files are initialised.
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
