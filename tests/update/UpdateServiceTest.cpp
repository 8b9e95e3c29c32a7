/*
 * Checks how UpdateService compares versions, takes in release manifests, stores them in a state
 * file and fetches them from a server, both at the user's request and by itself. A manifest comes
 * in directly through applyServerUpdateInfo or over HTTP, and the tests read the outcome from the
 * version label, the change counter and the stored text. The state file outlives the service that
 * wrote it and the next service loads it, so a loop that needs a known start deletes or rewrites
 * the file before building one. Results of user checks arrive by callback while messages are
 * pumped. Later tests time how quickly a service, or a processor that owns one, goes away while a
 * server gives no answer.
 */
#include "support/UpdateTestFixture.h"

#include "parsing/JsonReader.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/SanitizerBuild.h"
#include "update/WorkerRetirement.h"

#include <sys/resource.h>

using namespace BrasmoteTests;
using xelto::UpdateService;
namespace JsonReader = xelto::JsonReader;

namespace
{
// The extra text goes in just before the closing brace, so it must bring its own leading comma.
// Nothing is escaped here; callers write JSON escapes themselves.
juce::String manifest (const juce::String& version, int build, const juce::String& extra = {})
{
    return "{\"ok\": true, \"latest_version\": \"" + version + "\", \"latest_build\": " + juce::String (build) + extra + "}";
}
} // namespace

TEST (UpdateVersions, ComparesThreeNumericParts)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool lower;
    };
    // Equal versions must give false in both directions, hence the swapped pairs. The row with
    // 1..2 reads as 1, 0, 2 and is below 1.0.3; if the empty part were dropped it would read as
    // 1.2 and be above.
    const Case cases[] = {
        { "1.9.0", "1.10.0", true }, // numbers, not text
        { "1.10.0", "1.9.0", false },
        { "1.0", "1.0.0", false }, // a missing part counts as 0
        { "1.0.0", "1.0", false },
        { "1.0.0", "1.0.1", true },
        { " 1.2.0 ", "1.2.0", false }, // trimmed
        { "1.2.0-beta", "1.2.1", true },
        { "1.2.0.9", "1.2.0", false }, // parts beyond the third are ignored
        { "v2.0.0", "1.0.0", true }, // a part without a leading number is 0
        { "1..2", "1.0.3", true }, // empty parts are kept in place
    };

    for (const auto& c : cases)
        EXPECT_EQ (UpdateService::isVersionLower (c.a, c.b), c.lower) << c.a << " < " << c.b;
}

TEST_F (UpdateServiceFixture, NewerEqualAndOlderReleasesAgainstThisOne)
{
    // One service takes all the rows in turn, so they also show that a later manifest replaces a
    // newer one: 0.9.9 after 1.0.1 makes the update unavailable again.
    UpdateService service (localSettings());
    struct Case
    {
        const char* version;
        int build;
        bool available;
        const char* label;
    };
    // The installed release is 1.0.0 build 57. The build decides only between equal versions:
    // 0.9.9 build 999 is no update, while 1.0.1 without a build is one. Build 0 means that none is
    // known, so it is left out of the label and never makes 1.0 newer than 1.0.0.
    const Case cases[] = {
        { "1.0.0", 57, false, "v1.0.0 (Build 57)" },
        { "1.0.0", 58, true, "v1.0.0 (Build 58)" },
        { "1.0", 0, false, "v1.0" },
        { "1.0.1", 0, true, "v1.0.1" },
        { "0.9.9", 999, false, "v0.9.9 (Build 999)" },
        { "1.2.0", 60, true, "v1.2.0 (Build 60)" },
    };

    for (const auto& c : cases)
    {
        service.applyServerUpdateInfo (juce::JSON::parse (manifest (c.version, c.build)));
        EXPECT_EQ (service.isUpdateAvailable(), c.available) << c.version << " build " << c.build;
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String (c.label));
    }

    EXPECT_EQ (UpdateService::getInstalledVersionLabel(), "v1.0.0 (Build 57)");

    // Build numbers that are no whole number within int's range count as none (the framework's
    // own conversion overflowed on them).
    const std::pair<const char*, const char*> odd[] = {
        { "58.0", "v1.0.0 (Build 58)" },
        { "6018446744073709551616", "v1.0.0" },
        { "1e30", "v1.0.0" },
        { "-2147483649", "v1.0.0" },
        { "57.5", "v1.0.0" },
        { "\"58\"", "v1.0.0" },
    };
    for (const auto& [build, label] : odd)
    {
        // A manifest with build 0 ends in "0}", and no zero of the version stands before a brace,
        // so only the build is replaced. Working on the text keeps the number's spelling, such as
        // 58.0 or 1e30, for the parser to deal with.
        const auto text = manifest ("1.0.0", 0).replace ("0}", build + juce::String ("}"));
        juce::var parsed;
        ASSERT_TRUE (JsonReader::parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), 1024, parsed)) << text;
        service.applyServerUpdateInfo (parsed);
        // 58.0 counts because its value is whole, while 57.5 does not. The quoted 58 is a string
        // and is not converted.
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String (label)) << build;
    }
}

TEST_F (UpdateServiceFixture, UnusableManifestsChangeNothing)
{
    UpdateService service (localSettings());
    const auto counter = service.getChangeCounter();
    // These are values that are no object, and objects without a usable version. Build 99 is above
    // the installed 57 on purpose: a build without a version must not pass as a newer build of the
    // installed release, and a version of blanks counts as missing.
    const juce::var manifests[] = {
        juce::var(),
        juce::JSON::parse ("not json at all"),
        juce::JSON::parse ("[1, 2, 3]"),
        juce::JSON::parse ("\"1.2.0\""),
        juce::JSON::parse ("{\"latest_build\": 99}"),
        juce::JSON::parse ("{\"latest_version\": \"   \", \"latest_build\": 99}"),
    };

    for (const auto& m : manifests)
        service.applyServerUpdateInfo (m);

    EXPECT_EQ (service.getChangeCounter(), counter);
    EXPECT_FALSE (service.isUpdateAvailable());
    EXPECT_EQ (service.getLatestVersionLabel(), "v1.0.0 (Build 57)");
    EXPECT_EQ (service.getDownloadPageUrl(), server.url ("/download-page"));
    // Ignoring a manifest also means writing nothing, so the state file must not even have been
    // created.
    EXPECT_FALSE (UpdateService::getStateFile().exists());
}

TEST_F (UpdateServiceFixture, ManifestAddressesAndTheStoredStateRoundTrip)
{
    juce::int64 counterBefore = 0;

    {
        // The scope ends this service before the file is read and a second service loads it, so
        // what is restored can come only from the disk.
        UpdateService service (localSettings());
        counterBefore = service.getChangeCounter();

        // Without an installer address the default one replaces the download page and no checksum is kept.
        service.applyServerUpdateInfo (juce::JSON::parse (manifest ("1.1.0", 3, ", \"release_notes\": \"  Old  \", \"sha512_win\": \"ab\"")));
        // Replaces the first manifest as a whole: neither its build 3 nor its notes may show up in
        // the stored text.
        service.applyServerUpdateInfo (juce::JSON::parse (manifest ("1.2.0", 60, ", \"release_notes\": \" Fixes \\u00e9 \"")));
        EXPECT_EQ (service.getDownloadPageUrl(), server.url ("/default/Setup.exe"));
        EXPECT_EQ (service.getChangeCounter(), counterBefore + 2);
    }

    const auto text = UpdateService::getStateFile().loadFileAsString();
    // The file is compared as exact text, so key order, spacing and the escaped form of the
    // accented letter are part of the check. The notes appear trimmed, and the checksum is an
    // empty string, not a missing key.
    const juce::String expected = "{\"auto_check_updates\": true, \"latest_version\": \"1.2.0\", \"latest_build\": 60, "
                                  "\"release_notes\": \"Fixes \\u00e9\", \"download_url\": \""
                                  + server.url ("/default/Setup.exe") + "\", "
                                                                        "\"direct_installer_url\": \""
                                  + server.url ("/default/Setup.exe") + "\", \"direct_installer_sha512\": \"\"}";
    EXPECT_EQ (text, expected);

    UpdateService restored (localSettings());
    EXPECT_TRUE (restored.isUpdateAvailable());
    EXPECT_EQ (restored.getLatestVersionLabel(), "v1.2.0 (Build 60)");
    EXPECT_EQ (restored.getReleaseNotes(), juce::String::fromUTF8 ("Fixes \xc3\xa9"));
    EXPECT_EQ (restored.getDownloadPageUrl(), server.url ("/default/Setup.exe"));
    EXPECT_EQ (restored.getChangeCounter(), 1); // loading moves nothing the interface watches
}

TEST_F (UpdateServiceFixture, StoredStatesThatRestoreLittleOrNothing)
{
    struct Case
    {
        juce::String text;
        bool autoCheck;
        const char* label;
    };
    // Without a stored version the rest of the release is ignored, build 90 and its address
    // included, but the user's auto-check choice still counts. If the text does not parse or is no
    // object, that choice falls back to true, even where false can be read before the break. A
    // version is trimmed on loading, and without a build the label shows the version alone.
    const Case cases[] = {
        { "{\"auto_check_updates\": false, \"latest_version\": \"\", \"latest_build\": 90, \"download_url\": \"https://x.test/a.exe\"}", false, "v1.0.0 (Build 57)" },
        // A single-quoted string hides a double quote from a scan that knows only double quotes.
        { "{\"latest_version\":\"9.9.9\",\"x\":['\"'," + juce::String::repeatedString ("[", 50000), true, "v1.0.0 (Build 57)" },
        { "[\"auto_check_updates\", false]", true, "v1.0.0 (Build 57)" },
        { "{\"auto_check_updates\": false, \"latest_version\"", true, "v1.0.0 (Build 57)" },
        { "{\"latest_version\": \" 1.3.0 \"}", true, "v1.3.0" },
    };

    for (const auto& c : cases)
    {
        // Written before the service is built, because the state is loaded during construction.
        UpdateService::getStateFile().replaceWithText (c.text);
        UpdateService service (localSettings());
        EXPECT_EQ (service.getAutoCheckUpdates(), c.autoCheck) << c.text;
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String (c.label)) << c.text;
        EXPECT_EQ (service.getDownloadPageUrl(), server.url ("/download-page")) << c.text;
    }
}

TEST_F (UpdateServiceFixture, UserCheckReportsTheServersAnswer)
{
    struct Case
    {
        const char* body;
        bool ok;
        bool available;
        const char* label;
    };
    // Unless ok is present and true, the check fails and the version beside it is ignored, here
    // 9.0.0. An answer with ok but no version is a success that reports the release already known.
    const Case cases[] = {
        { "{\"ok\": true, \"latest_version\": \"1.2.0\", \"latest_build\": 60, \"release_notes\": \"New\"}", true, true, "v1.2.0 (Build 60)" },
        { "{\"ok\": true, \"latest_version\": \"1.0.0\", \"latest_build\": 57}", true, false, "v1.0.0 (Build 57)" },
        { "{\"ok\": true}", true, false, "v1.0.0 (Build 57)" }, // keeps the known release
        { "{\"ok\": false, \"latest_version\": \"9.0.0\"}", false, false, "v1.0.0 (Build 57)" },
        { "{\"latest_version\": \"9.0.0\"}", false, false, "v1.0.0 (Build 57)" },
        { "<html>busy</html>", false, false, "v1.0.0 (Build 57)" },
        { "", false, false, "v1.0.0 (Build 57)" },
        { "[{\"ok\": true}]", false, false, "v1.0.0 (Build 57)" },
    };

    for (const auto& c : cases)
    {
        // Otherwise a release stored by an earlier row would be loaded as the known one. The first
        // row stores 1.2.0, and the third would then show that instead of the installed version.
        UpdateService::getStateFile().deleteFile();
        serveManifest (c.body);
        UpdateService service (localSettings());
        const auto counter = service.getChangeCounter();
        const auto result = runCheck (service);

        ASSERT_TRUE (result.has_value()) << c.body;
        EXPECT_EQ (result->ok, c.ok) << c.body;
        EXPECT_EQ (result->updateAvailable, c.available) << c.body;
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String (c.label)) << c.body;
        EXPECT_FALSE (service.isCheckInProgress());
        // The counter moves after a failed check too, so code that watches it learns that the
        // check has ended.
        EXPECT_GT (service.getChangeCounter(), counter);

        if (c.ok)
        {
            // Builds the label again from the result's own fields, which shows that the result and
            // the service agree on the release. As in the service, the build part appears only
            // from 1 upwards.
            EXPECT_EQ ("v" + result->latestVersion + (result->latestBuild >= 1 ? " (Build " + juce::String (result->latestBuild) + ")" : ""), juce::String (c.label));
            EXPECT_TRUE (result->errorMessage.isEmpty());
        }
        else
        {
            // One message covers every failing row, whether the body was empty, was not JSON or
            // lacked a true ok.
            EXPECT_EQ (result->errorMessage, "Could not reach the update service. Check your internet or host firewall settings.");
            EXPECT_TRUE (result->latestVersion.isEmpty());
            EXPECT_EQ (result->latestBuild, 0);
        }
    }

    const auto requests = server.getRequests();
    ASSERT_FALSE (requests.isEmpty());
    // Compared up to the line end, so an extra query parameter or another HTTP version would fail
    // here. The header below is matched without regard to case.
    EXPECT_TRUE (requests[0].startsWith ("GET /v1/version?product=bras-mote HTTP/1.1\r\n"));
    EXPECT_TRUE (requests[0].containsIgnoreCase ("\r\nAccept: application/json"));
}

TEST_F (UpdateServiceFixture, HostileServersGiveAFailedCheckAndStoreNothing)
{
    // Copies the UTF-8 bytes without a terminator, so the pieces can be joined into one body with
    // no zero byte in between.
    const auto text = [] (const juce::String& t)
    {
        juce::MemoryBlock b;
        b.append (t.toRawUTF8(), t.getNumBytesAsUTF8());
        return b;
    };
    const auto notesOpening = text ("{\"ok\": true, \"latest_version\": \"9.0.0\", \"release_notes\": \"");

    // The 300 MiB of filling are given as a count and not held in the body. A real block of that
    // size would sit in this very process and break the memory check further down.
    LocalHttpServer::Response huge;
    huge.body = notesOpening;
    huge.fillBytes = 300 * 1024 * 1024;
    huge.tail = text ("\"}");

    auto endless = huge;
    endless.mode = LocalHttpServer::Mode::endless;

    // Valid JSON nested past the parser's safe depth, small enough to be read whole.
    const auto deep = LocalHttpServer::json ("{\"ok\": true, \"latest_version\": \"9.0.0\", \"x\": "
                                             + juce::String::repeatedString ("[", 40) + juce::String::repeatedString ("]", 40) + "}");

    const juce::String walkOpening = "{\"ok\": true, \"latest_version\": \"9.9.9\", \"x\": ['\"',";
    // Pads the text with opening brackets to exactly 65536 characters. If the single-quoted part
    // hides them from a depth check, the parser would meet tens of thousands of nested arrays.
    const auto singleQuoteWalkAround = walkOpening + juce::String::repeatedString ("[", 64 * 1024 - walkOpening.length());

    auto drip = LocalHttpServer::json ("{\"ok\": true, \"latest_version\": \"9.0.0\", \"release_notes\": \""
                                       + juce::String::repeatedString ("x", 8000) + "\"}");
    // Sending 40 bytes every 100 ms stretches more than 8000 bytes over at least 20 seconds. Some
    // data keeps arriving, so a time-out for each single read would not end this; a deadline for
    // the whole check has to.
    drip.mode = LocalHttpServer::Mode::slow;
    drip.chunkBytes = 40;
    drip.chunkDelayMs = 100;

    // Where a body names a version it is 9.0.0 or 9.9.9, above the installed one, so a manifest
    // taken by mistake would show in the label.
    const std::vector<std::pair<const char*, LocalHttpServer::Response>> cases {
        { "300 MB", huge },
        { "endless", endless },
        { "100,000 deep", LocalHttpServer::json (juce::String::repeatedString ("[", 100000)) },
        { "64 KB deep behind a single-quoted string", LocalHttpServer::json (singleQuoteWalkAround) },
        { "40 deep", deep },
        { "drip feed", drip },
    };

    auto settings = localSettings();
    settings.checkDeadlineMs = 1500;

    for (const auto& [name, response] : cases)
    {
        SCOPED_TRACE (name);
        UpdateService::getStateFile().deleteFile();
        server.serve (UpdateService::getManifestPath(), response);
        UpdateService service (settings);

        // The wait of 8000 ms is well above the 1500 ms deadline and well below the 20 seconds the
        // drip feed needs. A missing result therefore means that the deadline did not hold.
        const auto result = runCheck (service, 8000);
        ASSERT_TRUE (result.has_value()) << "no answer within the deadline";
        EXPECT_FALSE (result->ok);
        EXPECT_FALSE (service.isCheckInProgress());
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String ("v1.0.0 (Build 57)"));
        EXPECT_FALSE (UpdateService::getStateFile().existsAsFile());
    }

    // The whole run read at most a manifest's worth of each body.
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    // The figure is the peak of the whole process so far, so memory used by earlier tests counts
    // as well. A 300 MiB body read whole would go past the limit of 256 MiB. A sanitizer's
    // allocator keeps extra memory of its own, which would make the figure useless here.
    if (! BrasmoteTests::sanitizerOwnsMalloc)
    {
        EXPECT_LT (usage.ru_maxrss, 256L * 1024) << "peak memory in KiB";
    }

    // The automatic check takes the same road.
    server.serve (UpdateService::getManifestPath(), LocalHttpServer::json (juce::String::repeatedString ("{\"a\":", 100000)));
    {
        // Taken before the service is built, since the cases above have already fetched this path
        // and the new service sends its request without being asked.
        const auto before = server.countRequestsFor (UpdateService::getManifestPath());
        UpdateService service (localSettings (true));
        ASSERT_TRUE (pumpMessagesUntil ([&]
            { return server.countRequestsFor (UpdateService::getManifestPath()) > before; },
            5000));
        juce::Thread::sleep (300);
        EXPECT_EQ (service.getLatestVersionLabel(), juce::String ("v1.0.0 (Build 57)"));
    }

    // A manifest within the limits keeps its texts, each held to a sane length.
    serveManifest (manifest ("1.2.0", 60, ", \"release_notes\": \"" + juce::String::repeatedString ("n", 40000) + "\""));
    UpdateService service (settings);
    const auto result = runCheck (service);
    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->ok);
    // Overlong notes are cut from 40000 to 16000 characters and the check still succeeds, unlike a
    // body that is too large as a whole. The file limit below leaves room for the shortened notes
    // and the other fields.
    EXPECT_EQ (service.getReleaseNotes().length(), 16000);
    EXPECT_LT (UpdateService::getStateFile().getSize(), 20000);
}

TEST_F (UpdateServiceFixture, AutomaticCheckAppliesAManifestWithoutOk)
{
    // The same kind of answer fails a check started by the user, which insists on ok; the
    // automatic check accepts it.
    serveManifest ("{\"latest_version\": \"1.4.0\", \"latest_build\": 70}");
    // A new service starts with its counter at 1, so the wait below ends at the first change.
    UpdateService service (localSettings (true));

    // The counter moves once the answer is applied and stored.
    EXPECT_TRUE (pumpMessagesUntil ([&]
        { return service.getChangeCounter() > 1; },
        10000));
    EXPECT_TRUE (service.isUpdateAvailable());
    EXPECT_EQ (service.getLatestVersionLabel(), "v1.4.0 (Build 70)");
    EXPECT_TRUE (UpdateService::getStateFile().existsAsFile());
}

TEST_F (UpdateServiceFixture, AutomaticChecksSwitchedOff)
{
    serveManifest (manifest ("1.4.0", 70));
    const auto path = UpdateService::getManifestPath();

    {
        // Not allowed by the settings, or no base address: nothing is fetched at all.
        UpdateService notAllowed (localSettings (false));
        // An explicit request must not get past the setting either.
        notAllowed.requestAutomaticCheck();
        auto offline = localSettings (true);
        offline.baseAddress = {};
        UpdateService noNetwork (offline);
        // Without a base address a user check still calls back, with a failure, so the caller is
        // not left waiting.
        const auto result = runCheck (noNetwork);
        ASSERT_TRUE (result.has_value());
        EXPECT_FALSE (result->ok);
        // Gives a request that should not have been sent the time to show up in the server's
        // count.
        juce::Thread::sleep (300);
        EXPECT_EQ (server.countRequestsFor (path), 0);
    }

    // Switched off by the user: stored, and the next service checks nothing until it is switched on.
    {
        UpdateService first (localSettings (false));
        first.setAutoCheckUpdates (false);
    }
    EXPECT_TRUE (UpdateService::getStateFile().loadFileAsString().startsWith ("{\"auto_check_updates\": false"));

    // These settings do allow automatic checks, so only the choice stored by the first service can
    // hold them back.
    UpdateService service (localSettings (true));
    EXPECT_FALSE (service.getAutoCheckUpdates());
    service.requestAutomaticCheck();
    juce::Thread::sleep (300);
    EXPECT_EQ (server.countRequestsFor (path), 0);

    const auto counter = service.getChangeCounter();
    // Switching the option on starts a check by itself. No requestAutomaticCheck follows, and the
    // count at the end must be exactly one.
    service.setAutoCheckUpdates (true);
    EXPECT_GT (service.getChangeCounter(), counter);
    EXPECT_TRUE (UpdateService::getStateFile().loadFileAsString().startsWith ("{\"auto_check_updates\": true"));
    EXPECT_TRUE (pumpMessagesUntil ([&]
        { return service.isUpdateAvailable(); },
        10000));
    EXPECT_EQ (server.countRequestsFor (path), 1);
}

TEST_F (UpdateServiceFixture, StalledServerDoesNotHoldUpANewCheckOrShutDown)
{
    server.serve (UpdateService::getManifestPath(), LocalHttpServer::stall());
    // The callbacks hold these flags too, so a call that comes after the service is gone still
    // finds them alive.
    auto firstCalled = std::make_shared<std::atomic<bool>> (false);
    auto secondCalled = std::make_shared<std::atomic<bool>> (false);

    auto service = std::make_unique<UpdateService> (localSettings (true));
    // The service has already begun its automatic check, so together with this one the server
    // should see two requests.
    service->startUpdateCheck ([firstCalled] (xelto::UpdateCheckResult)
        { firstCalled->store (true); });
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return server.countRequestsFor (UpdateService::getManifestPath()) >= 2; },
        5000));

    auto started = juce::Time::getMillisecondCounterHiRes();
    service->startUpdateCheck ([secondCalled] (xelto::UpdateCheckResult)
        { secondCalled->store (true); });
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1400.0);
    // The third request shows that the new check has really started and is not queued behind the
    // stalled one.
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return server.countRequestsFor (UpdateService::getManifestPath()) >= 3; },
        5000));

    // The automatic check and the user check both wait on the server; neither runs into its time-out.
    started = juce::Time::getMillisecondCounterHiRes();
    service.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";

    // The condition never holds, so this pumps messages for the full 200 ms and lets a queued
    // callback run before the flags are read. A check that is replaced or shut down must stay
    // silent, whereas a download reports a cancel.
    pumpMessagesUntil ([]
        { return false; },
        200);
    EXPECT_FALSE (firstCalled->load());
    EXPECT_FALSE (secondCalled->load());
}

TEST_F (UpdateServiceFixture, AFirewalledServerNeverHoldsUpShuttingDown)
{
    // A connection attempt that gets no answer is cut off: shutting down joins its worker at once
    // and drops its result instead of waiting for the attempt's time-out.
    SwallowingPort firewalled;
    auto settings = localSettings (true);
    // Both the automatic check and the user check use this base address, so both get stuck while
    // connecting.
    settings.baseAddress = firewalled.url ("");
    auto called = std::make_shared<std::atomic<bool>> (false);

    {
        auto service = std::make_unique<UpdateService> (settings);
        service->startUpdateCheck ([called] (xelto::UpdateCheckResult)
            { called->store (true); });
        juce::Thread::sleep (1500); // by now the network library waits in its long connect poll

        const auto started = juce::Time::getMillisecondCounterHiRes();
        service.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
        EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";
    }

    // A processor that owns such a service goes as quickly.
    xelto::UpdateSettings::setProcessDefaults (settings);
    {
        auto processor = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        juce::Thread::sleep (1500);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        processor.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
        EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";
    }
    // The defaults apply to the whole process. Left as they were, they would send processors built
    // by later tests to the dead port.
    xelto::UpdateSettings::setProcessDefaults (xelto::UpdateSettings::offline());

    // Their answers reach nobody.
    pumpMessagesUntil ([]
        { return false; },
        100);
    EXPECT_FALSE (called->load());
    // A new service loads the state file, so the installed version in its label shows that the
    // dropped checks stored nothing.
    EXPECT_EQ (UpdateService (localSettings()).getLatestVersionLabel(), juce::String ("v1.0.0 (Build 57)"));
}

// Guards the tests that build a processor for other reasons: with the defaults in force here it
// has no address to ask and no leave to check by itself.
TEST (UpdateServiceInProcessor, ProcessorsInTestsHaveNoNetwork)
{
    Brasmote::BrasmoteAudioProcessor processor;
    const auto& settings = processor.getUpdateService().getSettings();
    EXPECT_TRUE (settings.baseAddress.isEmpty());
    EXPECT_FALSE (settings.automaticChecksAllowed);
}
