// The update service's stored state file, read by every construction of the service.
#include "../support/FuzzEnvironment.h"
#include "update/UpdateService.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BrasmoteFuzz::Environment::get();
    const auto file = xelto::UpdateService::getStateFile();
    file.replaceWithData (data, size);

    // No address: the service reads its state and never reaches the network.
    xelto::UpdateSettings offline;
    xelto::UpdateService service (offline);
    (void) service.getLatestVersionLabel();
    return 0;
}
