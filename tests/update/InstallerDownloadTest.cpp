/*
 * Runs installer downloads against a local HTTP server and checks the reported result, the
 * progress figures and what is left in the updates folder. A download test registers its answers
 * with the server, builds an UpdateService, gives it a release through announce and starts the
 * download. The result comes back through a callback that fills a shared slot while the test pumps
 * messages. The services share one updates folder, so a loop that expects it empty must first have
 * cleared what an earlier case put there. The last test checks the file name helpers alone,
 * without a service.
 */
#include "support/UpdateTestFixture.h"

#include "update/InstallerDownloadWorker.h"
#include "update/Sha512.h"
#include "update/WorkerRetirement.h"

using namespace BrasmoteTests;
using xelto::InstallerDownloadResult;
using xelto::InstallerDownloadWorker;
using xelto::UpdateService;

namespace
{
// Matches the version and build that announce sets; a change to either one there needs the same
// change here.
const juce::String finalName = "Xelto-bras-mote-Update-v1.2.0-b60.exe";

// Takes the digest over the whole block, in the hex form that announce puts into the manifest.
juce::String hexOf (const juce::MemoryBlock& block)
{
    return xelto::sha512Hex (block.getData(), block.getSize());
}

// Lists files only and does not look into subfolders. DiskProblemsAreFailures relies on this: its
// blocker is a folder, so expectFailure still sees an empty list while the blocker is in place.
juce::Array<juce::File> updatesFolderContents()
{
    return UpdateService::getUpdatesFolder().findChildFiles (juce::File::findFiles, false);
}
} // namespace

class InstallerDownload : public UpdateServiceFixture
{
protected:
    /** Makes the service know release 1.2.0 build 60 with this installer address and checksum. */
    void announce (UpdateService& service, const juce::String& address, const juce::String& sha512)
    {
        // The var built in the last line takes over this reference-counted object, so nothing here
        // deletes it.
        auto* m = new juce::DynamicObject();
        m->setProperty ("latest_version", "1.2.0");
        m->setProperty ("latest_build", 60);
        m->setProperty ("download_url_win", address);
        m->setProperty ("sha512_win", sha512);
        service.applyServerUpdateInfo (juce::var (m));
    }

    // Starts a download and pumps messages until the callback has stored a result or the time is
    // up. A time-out gives back an empty optional, so check has_value before reading the result.
    static std::optional<InstallerDownloadResult> download (UpdateService& service, int timeoutMs = 20000)
    {
        // The callback holds its own reference to this slot. A result that arrives after the wait
        // has timed out is then written to live memory and not to a stack frame that is gone.
        auto result = std::make_shared<std::optional<InstallerDownloadResult>>();
        service.startInstallerDownload ([result] (InstallerDownloadResult r)
            { *result = r; });
        pumpMessagesUntil ([result]
            { return result->has_value(); },
            timeoutMs);
        return *result;
    }

    // Checks a real failure as opposed to a cancel: neither flag is set, no path is given and the
    // message names the cause. The ASSERT leaves only this helper, so the calling test carries on
    // with its next case after a missing result.
    void expectFailure (const std::optional<InstallerDownloadResult>& result, const juce::String& message)
    {
        ASSERT_TRUE (result.has_value());
        EXPECT_FALSE (result->success);
        EXPECT_FALSE (result->cancelled);
        EXPECT_TRUE (result->installerFile.isEmpty());
        EXPECT_EQ (result->errorMessage, message);
        EXPECT_TRUE (updatesFolderContents().isEmpty()) << "no partial or final file may be left";
    }

    // At 300000 bytes this is above the 100000-byte limit of the size test and long enough for the
    // truncated case to stop at 200000. It is const, so a test that needs a damaged body alters a
    // copy.
    const juce::MemoryBlock installer = makeInstallerBody (300000);
};

// Runs the same installer once with a stated length and once without. File name, contents and
// final progress must come out the same; only the total differs.
TEST_F (InstallerDownload, VerifiedInstallerIsKeptUnderItsReleaseName)
{
    struct Case
    {
        juce::String path;
        LocalHttpServer::Mode mode;
    };
    // The upper-case .EXE shows that the saved name does not copy its extension's spelling from
    // the address, since finalName ends in .exe.
    const Case cases[] = {
        { "/files/Bras-Mote-Setup.EXE", LocalHttpServer::Mode::normal },
        { "/files/no-length.exe", LocalHttpServer::Mode::noLength },
    };

    for (const auto& c : cases)
    {
        server.serve (c.path, LocalHttpServer::bytes (installer, c.mode));
        UpdateService service (localSettings());
        // Upper-case digits must be accepted as well as the form hexOf gives, which the other
        // tests pass unchanged.
        announce (service, server.url (c.path), hexOf (installer).toUpperCase());
        // Read after announce, because applying a release moves the counter too. The two steps
        // expected below then belong to the download alone.
        const auto counter = service.getChangeCounter();

        const auto result = download (service);
        ASSERT_TRUE (result.has_value());
        EXPECT_TRUE (result->success) << result->errorMessage;
        EXPECT_FALSE (result->cancelled);
        EXPECT_TRUE (result->errorMessage.isEmpty());

        const juce::File file (result->installerFile);
        EXPECT_EQ (file, UpdateService::getUpdatesFolder().getChildFile (finalName));
        juce::MemoryBlock onDisk;
        file.loadFileAsData (onDisk);
        EXPECT_EQ (onDisk, installer);
        // A single entry also shows that the .part file used during the transfer is gone.
        EXPECT_EQ (updatesFolderContents().size(), 1);

        EXPECT_FLOAT_EQ (service.getDownloadProgress(), 1.0f);
        EXPECT_EQ (service.getBytesDownloaded(), (juce::int64) installer.getSize());
        // Without a stated length the total stays 0, although the progress still ends at 1.
        EXPECT_EQ (service.getTotalBytes(), c.mode == LocalHttpServer::Mode::normal ? (juce::int64) installer.getSize() : 0);
        EXPECT_FALSE (service.isDownloadInProgress());
        EXPECT_EQ (service.getChangeCounter(), counter + 2); // started and finished
        file.deleteFile();
    }
}

// Follows one good chain to its end, then checks that an endless chain and two refused targets
// each end as a failed connection.
TEST_F (InstallerDownload, RedirectsAreFollowedOnlyWithinBoundsAndAllowedAddresses)
{
    server.serve ("/files/final.exe", LocalHttpServer::bytes (installer));
    // The good chain goes from /r/one.exe to /r/two by a relative address and on to
    // /files/final.exe by an absolute one with status 307. The middle address has no installer
    // extension, so that rule must not be applied to each hop.
    server.serve ("/r/one.exe", LocalHttpServer::redirect ("/r/two"));
    server.serve ("/r/two", LocalHttpServer::redirect (server.url ("/files/final.exe"), 307));
    server.serve ("/loop.exe", LocalHttpServer::redirect ("/loop.exe"));
    server.serve ("/to-file.exe", LocalHttpServer::redirect ("file:///etc/hostname"));
    // The target exists and matches the announced checksum, so this case can fail only because the
    // address itself is refused.
    server.serve ("/to-localhost.exe", LocalHttpServer::redirect ("http://localhost:" + juce::String (server.getPort()) + "/files/final.exe"));

    {
        UpdateService service (localSettings());
        announce (service, server.url ("/r/one.exe"), hexOf (installer));
        const auto result = download (service);
        ASSERT_TRUE (result.has_value());
        EXPECT_TRUE (result->success) << result->errorMessage;
        // Removed because expectFailure below wants an empty folder.
        juce::File (result->installerFile).deleteFile();
    }

    for (auto path : { "/loop.exe", "/to-file.exe", "/to-localhost.exe" })
    {
        UpdateService service (localSettings());
        announce (service, server.url (path), hexOf (installer));
        expectFailure (download (service), InstallerDownloadWorker::connectFailedMessage);
    }

    EXPECT_EQ (server.countRequestsFor ("/loop.exe"), 6); // the first request and five redirects
    // The one request belongs to the good chain; a second would mean that the localhost redirect
    // was followed.
    EXPECT_EQ (server.countRequestsFor ("/files/final.exe"), 1);
}

// Each row uses a new service and must end with the message for the stage that failed, an empty
// folder and no download marked as running.
TEST_F (InstallerDownload, FailuresLeaveNoFileAndSayWhy)
{
    auto corrupted = installer;
    // Flipping one bit keeps the length at 300000, so only the checksum can tell this body from
    // the good one.
    static_cast<char*> (corrupted.getData())[1000] ^= 1;
    auto truncated = LocalHttpServer::bytes (installer, LocalHttpServer::Mode::truncated);
    truncated.sendBytes = 200000;
    // One byte short of 65536. Its row passes the matching checksum, so the expected failure
    // cannot come from a mismatch.
    const auto small = makeInstallerBody (65535);

    server.serve ("/corrupted.exe", LocalHttpServer::bytes (corrupted));
    server.serve ("/truncated.exe", truncated);
    server.serve ("/small.exe", LocalHttpServer::bytes (small));
    server.serve ("/error.exe", LocalHttpServer::json ("{}", 500));
    server.serve ("/ok.exe", LocalHttpServer::bytes (installer));

    const auto good = hexOf (installer);
    struct Case
    {
        juce::String address;
        juce::String sha;
        juce::String message;
    };
    // A checksum that is empty, one digit short or one digit long must fail just like a wrong one.
    // A missing value does not switch the check off, and matching the first 127 digits is not
    // enough.
    const Case cases[] = {
        { server.url ("/corrupted.exe"), good, InstallerDownloadWorker::checksumFailedMessage },
        { server.url ("/ok.exe"), "", InstallerDownloadWorker::checksumFailedMessage },
        { server.url ("/ok.exe"), good.dropLastCharacters (1), InstallerDownloadWorker::checksumFailedMessage },
        { server.url ("/ok.exe"), good + "0", InstallerDownloadWorker::checksumFailedMessage },
        { server.url ("/missing.exe"), good, InstallerDownloadWorker::connectFailedMessage },
        { server.url ("/error.exe"), good, InstallerDownloadWorker::connectFailedMessage },
        { server.url ("/truncated.exe"), good, InstallerDownloadWorker::interruptedMessage },
        { server.url ("/small.exe"), hexOf (small), InstallerDownloadWorker::interruptedMessage },
        // Not an installer address: the default installer replaces it and the checksum is dropped.
        { server.url ("/ok.zip"), good, InstallerDownloadWorker::checksumFailedMessage },
        // Addresses that are never fetched.
        { "file:///etc/hostname.exe", good, InstallerDownloadWorker::connectFailedMessage },
        { "http://localhost:" + juce::String (server.getPort()) + "/ok.exe", good, InstallerDownloadWorker::connectFailedMessage },
        { "https://user@127.0.0.1:" + juce::String (server.getPort()) + "/ok.exe", good, InstallerDownloadWorker::connectFailedMessage },
    };

    // Takes the place of /ok.zip. It is served whole, so that row gets past the transfer and fails
    // only because no checksum was kept for it.
    server.serve ("/default/Setup.exe", LocalHttpServer::bytes (installer));

    for (const auto& c : cases)
    {
        // The length tells apart the rows that share /ok.exe: 0, 127 and 129 digits.
        SCOPED_TRACE (c.address + " sha " + juce::String (c.sha.length()));
        UpdateService service (localSettings());
        announce (service, c.address, c.sha);
        expectFailure (download (service), c.message);
        EXPECT_FALSE (service.isDownloadInProgress());
    }

    EXPECT_EQ (server.countRequestsFor ("/ok.zip"), 0);
}

TEST_F (InstallerDownload, DiskProblemsAreFailures)
{
    server.serve ("/ok.exe", LocalHttpServer::bytes (installer));
    const auto folder = UpdateService::getUpdatesFolder();
    struct Case
    {
        juce::String blocked;
        juce::String message;
    };
    // The first row blocks the file written during the transfer, so opening fails. The second
    // leaves that one free and blocks the release name, so the failure comes only at the final
    // step.
    const Case cases[] = {
        { finalName + ".part", InstallerDownloadWorker::openFailedMessage },
        { finalName, InstallerDownloadWorker::finalizeFailedMessage },
    };

    for (const auto& c : cases)
    {
        // A non-empty folder in the file's place can be neither replaced nor written.
        const auto blocker = folder.getChildFile (c.blocked);
        // Creating the file also creates its missing parent folders, which turns the blocked name
        // into a folder with something in it.
        ASSERT_TRUE (blocker.getChildFile ("keep").create().wasOk());

        UpdateService service (localSettings());
        announce (service, server.url ("/ok.exe"), hexOf (installer));
        expectFailure (download (service), c.message);
        // Without this, the .part folder of the first row would still stand in the second, which
        // would then fail at opening and give the wrong message.
        blocker.deleteRecursively();
    }
}

TEST_F (InstallerDownload, SizeLimitStopsLargeInstallers)
{
    server.serve ("/big.exe", LocalHttpServer::bytes (installer));
    server.serve ("/big-unknown.exe", LocalHttpServer::bytes (installer, LocalHttpServer::Mode::noLength));
    auto settings = localSettings();
    settings.maxDownloadBytes = 100000;

    // The first answer states its length, so it can be refused up front. The second gives none, so
    // the limit has to be applied to the bytes as they arrive.
    for (auto path : { "/big.exe", "/big-unknown.exe" })
    {
        UpdateService service (settings);
        announce (service, server.url (path), hexOf (installer));
        expectFailure (download (service), InstallerDownloadWorker::tooLargeMessage);
        EXPECT_LE (service.getBytesDownloaded(), 100000);
    }
}

TEST_F (InstallerDownload, CancelIsReportedAsCancel)
{
    // Four MiB sent slowly leave the transfer unfinished when the cancel comes, which the progress
    // check below needs.
    auto slow = LocalHttpServer::bytes (makeInstallerBody (4 * 1024 * 1024), LocalHttpServer::Mode::slow);
    server.serve ("/slow.exe", slow);
    server.serve ("/stalled.exe", LocalHttpServer::stall());

    for (auto path : { "/slow.exe", "/stalled.exe" })
    {
        SCOPED_TRACE (path);
        UpdateService service (localSettings());
        announce (service, server.url (path), hexOf (slow.body));
        auto result = std::make_shared<std::optional<InstallerDownloadResult>>();
        service.startInstallerDownload ([result] (InstallerDownloadResult r)
            { *result = r; });

        // The cancel meets two different states. For /slow.exe the body is already arriving; for
        // /stalled.exe no byte ever comes, so only the server's request count shows that the
        // worker has got there.
        if (juce::String (path) == "/slow.exe")
            ASSERT_TRUE (pumpMessagesUntil ([&]
                { return service.getBytesDownloaded() > 0; },
                10000));
        else
            ASSERT_TRUE (pumpMessagesUntil ([&]
                { return server.countRequestsFor (path) == 1; },
                10000));

        EXPECT_TRUE (service.isDownloadInProgress());
        EXPECT_LT (service.getDownloadProgress(), 0.99f);
        service.cancelInstallerDownload();
        // With a wait of 0 the worker must already have ended when cancelInstallerDownload
        // returns.
        EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";
        ASSERT_TRUE (pumpMessagesUntil ([result]
            { return result->has_value(); },
            2500));

        EXPECT_TRUE ((*result)->cancelled);
        EXPECT_FALSE ((*result)->success);
        EXPECT_EQ ((*result)->errorMessage, "Download cancelled.");
        EXPECT_TRUE (updatesFolderContents().isEmpty());
        EXPECT_FALSE (service.isDownloadInProgress());
    }
}

TEST_F (InstallerDownload, NeverAnsweringServerDoesNotHoldUpShutDown)
{
    server.serve ("/stalled.exe", LocalHttpServer::stall());
    auto result = std::make_shared<std::optional<InstallerDownloadResult>>();

    auto service = std::make_unique<UpdateService> (localSettings());
    announce (*service, server.url ("/stalled.exe"), hexOf (installer));
    service->startInstallerDownload ([result] (InstallerDownloadResult r)
        { *result = r; });
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return server.countRequestsFor ("/stalled.exe") == 1; },
        10000));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    service.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";

    // The callback is delivered after the service is destroyed, so it must not capture anything
    // the service owns. Here it holds only the shared slot.
    ASSERT_TRUE (pumpMessagesUntil ([result]
        { return result->has_value(); },
        2000));
    EXPECT_TRUE ((*result)->cancelled);
    EXPECT_TRUE (updatesFolderContents().isEmpty());
}

TEST_F (InstallerDownload, RestartingStopsTheRunningDownloadFirst)
{
    auto slow = LocalHttpServer::bytes (makeInstallerBody (4 * 1024 * 1024), LocalHttpServer::Mode::slow);
    server.serve ("/slow.exe", slow);
    UpdateService service (localSettings());
    announce (service, server.url ("/slow.exe"), hexOf (slow.body));

    auto first = std::make_shared<std::optional<InstallerDownloadResult>>();
    service.startInstallerDownload ([first] (InstallerDownloadResult r)
        { *first = r; });
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return service.getBytesDownloaded() > 0; },
        10000));

    // Swaps in a quick answer with the same body under the same path, so the announced address and
    // checksum still hold for the second download.
    server.serve ("/slow.exe", LocalHttpServer::bytes (slow.body));
    const auto second = download (service);

    // No further pumping is done for the first result: it must have been delivered by the time the
    // second one has arrived.
    ASSERT_TRUE (first->has_value());
    EXPECT_TRUE ((*first)->cancelled);
    ASSERT_TRUE (second.has_value());
    EXPECT_TRUE (second->success) << second->errorMessage;
}

TEST_F (InstallerDownload, AFirewalledServerNeverHoldsUpARestartOrACancel)
{
    SwallowingPort firewalled;
    server.serve ("/ok.exe", LocalHttpServer::bytes (installer));
    UpdateService service (localSettings());
    // The path needs an installer extension. Without one the default installer would replace the
    // address, and the download would never try this port.
    announce (service, firewalled.url ("/Setup.exe"), hexOf (installer));

    auto first = std::make_shared<std::optional<InstallerDownloadResult>>();
    service.startInstallerDownload ([first] (InstallerDownloadResult r)
        { *first = r; });
    juce::Thread::sleep (1500); // the connection attempt waits in the network library

    // The restart neither waits for the attempt's time-out nor lets its result through.
    announce (service, server.url ("/ok.exe"), hexOf (installer));
    // Only the call that starts the new download is timed, since that call has to get rid of the
    // waiting worker.
    auto started = juce::Time::getMillisecondCounterHiRes();
    auto second = std::make_shared<std::optional<InstallerDownloadResult>>();
    service.startInstallerDownload ([second] (InstallerDownloadResult r)
        { *second = r; });
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";

    // Both results are awaited, because a replaced download reports itself as cancelled instead of
    // falling silent.
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return first->has_value() && second->has_value(); },
        20000));
    EXPECT_TRUE ((*first)->cancelled);
    EXPECT_TRUE ((*second)->success) << (*second)->errorMessage;

    // A cancel of a swallowed attempt is as quick, and says so at once.
    announce (service, firewalled.url ("/Setup.exe"), hexOf (installer));
    auto third = std::make_shared<std::optional<InstallerDownloadResult>>();
    service.startInstallerDownload ([third] (InstallerDownloadResult r)
        { *third = r; });
    juce::Thread::sleep (1500);
    started = juce::Time::getMillisecondCounterHiRes();
    service.cancelInstallerDownload();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    EXPECT_TRUE (xelto::waitForAbandonedWorkers (0)) << "the worker was joined, not left running";
    EXPECT_FALSE (service.isDownloadInProgress());
    ASSERT_TRUE (pumpMessagesUntil ([&]
        { return third->has_value(); },
        2000));
    EXPECT_TRUE ((*third)->cancelled);

    EXPECT_TRUE (xelto::waitForAbandonedWorkers (30000));
}

TEST (InstallerFileNames, VersionBuildAndExtension)
{
    struct Case
    {
        const char* version;
        int build;
        const char* address;
        const char* name;
    };
    // A leading v is not doubled, a suffix such as -beta is dropped, build 0 leaves out the -b
    // part and an empty version becomes latest. The extension is put in lower case, so a.DMG with
    // v1.2.0-beta and build 0 ends in v1.2.0.dmg.
    const Case cases[] = {
        { "1.2.0", 60, "https://x.test/a.exe", "Xelto-bras-mote-Update-v1.2.0-b60.exe" },
        { "v1.2.0-beta", 0, "https://x.test/a.DMG", "Xelto-bras-mote-Update-v1.2.0.dmg" },
        { "", 3, "https://x.test/a.pkg", "Xelto-bras-mote-Update-vlatest-b3.pkg" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InstallerDownloadWorker::installerFileName (c.version, c.build, InstallerDownloadWorker::installerExtension (c.address)),
            juce::String (c.name));

    // An unsupported extension gives an empty string, not a default one.
    EXPECT_TRUE (InstallerDownloadWorker::installerExtension ("https://x.test/a.zip").isEmpty());
}
