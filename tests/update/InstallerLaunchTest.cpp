/*
 * Launches shell scripts that stand in for installers and checks that the service reports success
 * just for a file in its updates folder that starts and does not fail. A marker file written by
 * the good script proves that it ran. A last test checks that unsuitable web addresses are refused
 * and not opened.
 */
#include "support/UpdateTestFixture.h"

#include "update/PlatformLaunch.h"

using namespace BrasmoteTests;
using xelto::UpdateService;

namespace
{
juce::File writeScript (const juce::File& file, const juce::String& body)
{
    // Line ends are fixed to "\n", as a carriage return after /bin/sh would become part of the
    // interpreter's name.
    file.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
    file.setExecutePermission (true);
    return file;
}
} // namespace

TEST_F (UpdateServiceFixture, InstallerLaunchReportsWhetherItStarted)
{
    UpdateService service (localSettings());
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto marker = home.getChildFile ("installer-ran");
    const auto updates = UpdateService::getUpdatesFolder();

    // The folder's path holds a space ("Bras Mote"): the path must reach the program as one argument.
    const auto good = writeScript (updates.getChildFile ("Xelto-bras-mote-Update-v1.2.0-b60.exe"),
        "echo \"$0\" > \"" + marker.getFullPathName() + "\"");
    EXPECT_TRUE (service.launchInstaller (good.getFullPathName()));
    EXPECT_TRUE (pumpMessagesUntil ([&]
        { return marker.existsAsFile(); },
        5000));
    // The script wrote its own $0, so equality shows that the path arrived whole and was not split
    // at the space.
    EXPECT_EQ (marker.loadFileAsString().trim(), good.getFullPathName());

    // This one does start, but its exit code 3 must still count as a failed launch.
    const auto failing = writeScript (updates.getChildFile ("Xelto-bras-mote-Update-v1.2.1.exe"), "exit 3");
    // Would run and exit with 0, so its place outside the updates folder is what gets it refused.
    const auto elsewhere = writeScript (home.getChildFile ("Xelto-bras-mote-Update-v1.2.0.exe"), "exit 0");

    EXPECT_FALSE (service.launchInstaller (failing.getFullPathName()));
    EXPECT_FALSE (service.launchInstaller (elsewhere.getFullPathName()));
    EXPECT_FALSE (service.launchInstaller (updates.getChildFile ("missing.exe").getFullPathName()));
    EXPECT_FALSE (service.launchInstaller ("Xelto-bras-mote-Update-v1.2.0-b60.exe"));
}

TEST (UpdateWebPages, DisallowedAddressesAreNeverOpened)
{
    for (auto address : { "file:///etc/passwd", "javascript:alert(1)", "http://example.com/", "https://a.test/\"; touch x" })
        EXPECT_FALSE (xelto::openWebAddress (address, true)) << address;
}
