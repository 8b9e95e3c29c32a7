#pragma once

#include "LocalHttpServer.h"
#include "update/UpdateService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace BrasmoteTests
{

/** A local server and a clean update data folder for every test; services built here reach
    nothing but that server. */
class UpdateServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override { xelto::UpdateService::getUpdateDataFolder().deleteRecursively(); }
    void TearDown() override { xelto::UpdateService::getUpdateDataFolder().deleteRecursively(); }

    xelto::UpdateSettings localSettings (bool automaticChecks = false) const
    {
        xelto::UpdateSettings s;
        s.baseAddress = server.url ("");
        s.defaultInstallerAddress = server.url ("/default/Setup.exe");
        s.downloadPageAddress = server.url ("/download-page");
        s.automaticChecksAllowed = automaticChecks;
        s.allowLoopbackHttp = true;
        return s;
    }

    void serveManifest (const juce::String& json)
    {
        server.serve (xelto::UpdateService::getManifestPath(), LocalHttpServer::json (json));
    }

    /** Starts a user check and waits for its result (none if it never came). */
    static std::optional<xelto::UpdateCheckResult> runCheck (xelto::UpdateService& service, int timeoutMs = 10000)
    {
        auto result = std::make_shared<std::optional<xelto::UpdateCheckResult>>();
        service.startUpdateCheck ([result] (xelto::UpdateCheckResult r)
            { *result = r; });
        pumpMessagesUntil ([result]
            { return result->has_value(); },
            timeoutMs);
        return *result;
    }

    LocalHttpServer server;
};

} // namespace BrasmoteTests
