#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** Where the update service may connect and what it may do. Fixed for the lifetime of a service. */
struct UpdateSettings
{
    /** Origin of the update web service, e.g. "https://updates.example.com". Empty: no network at all. */
    juce::String baseAddress;

    /** Installer fetched when the manifest names none (or one of an unknown kind). */
    juce::String defaultInstallerAddress;

    /** The product's download page: what the browser button opens until the service has answered. */
    juce::String downloadPageAddress;

    /** How long one update check may take in all, however slowly the server answers. */
    int checkDeadlineMs = 20000;

    /** Largest installer the download accepts. */
    juce::int64 maxDownloadBytes = (juce::int64) 2 * 1024 * 1024 * 1024;

    /** When false the service never checks on its own; user checks still run. */
    bool automaticChecksAllowed = true;

    /** Also accept plain http to 127.0.0.1 (local test servers). Every other address must be https. */
    bool allowLoopbackHttp = false;

    /** The maker's addresses, as shipped. */
    static UpdateSettings forRelease();

    /** No addresses at all: nothing is ever fetched. */
    static UpdateSettings offline();

    /** What a processor builds its service with: forRelease() unless a program (the test runner,
        for one) replaced it with setProcessDefaults() before creating any processor. */
    static UpdateSettings getProcessDefaults();
    static void setProcessDefaults (const UpdateSettings& settings);
};

} // namespace xelto
