// The update server's manifest body, parsed and applied as the check thread does.
#include "../support/FuzzEnvironment.h"
#include "parsing/JsonReader.h"
#include "update/ManifestLimits.h"
#include "update/UpdateService.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BrasmoteFuzz::Environment::get();
    juce::var manifest;
    if (! xelto::JsonReader::parse (data, size, (size_t) xelto::ManifestLimits::maxBodyBytes, manifest))
        return 0;

    xelto::UpdateService::getStateFile().deleteFile();
    xelto::UpdateSettings offline;
    xelto::UpdateService service (offline);
    service.applyServerUpdateInfo (manifest);
    (void) service.getReleaseNotes();
    return 0;
}
