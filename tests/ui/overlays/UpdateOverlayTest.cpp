#include "ui/common/PlatformActions.h"
#include "ui/overlays/BrasmoteUpdateOverlay.h"
#include "ui/overlays/UpdateOverlayModel.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/Snapshot.h"
#include "update/Sha512.h"
#include "update/support/UpdateTestFixture.h"

using namespace BrasmoteTests;
using namespace Brasmote;
namespace Model = Brasmote::UpdateOverlayModel;

namespace
{
/** Records what the overlay asks of the desktop; starting succeeds unless told otherwise. */
struct RecordingActions : PlatformActions
{
    bool openWebAddress (const juce::String& address) override
    {
        opened.add (address);
        return true;
    }
    bool revealFile (const juce::File& f) override
    {
        revealed.add (f.getFullPathName());
        return true;
    }
    bool startProgram (const juce::File& program, const juce::StringArray& arguments) override
    {
        // The attempt is recorded before the outcome is returned, so a start that fails still
        // counts in started.
        started.add (program.getFullPathName());
        // Entry i here belongs to entry i of started; a start without arguments gives an empty
        // string.
        startArguments.add (arguments.joinIntoString (" "));
        return startSucceeds;
    }
    void quitApplication() override { ++quits; }

    juce::StringArray opened, revealed, started, startArguments;
    int quits = 0;
    bool startSucceeds = true;
};

// Builds the server's JSON reply by plain joining with no escaping, so the arguments must not
// contain quotes or backslashes. The build goes in as a bare number, and an omitted address or
// checksum becomes an empty string.
juce::String manifest (const juce::String& version, int build, const juce::String& address = {}, const juce::String& sha = {})
{
    return "{\"ok\": true, \"latest_version\": \"" + version + "\", \"latest_build\": " + juce::String (build)
           + ", \"download_url_win\": \"" + address + "\", \"sha512_win\": \"" + sha + "\"}";
}
} // namespace

TEST (UpdateOverlayModel, CardSlotsAndLabels)
{
    const auto card = Model::cardBounds (1240, 800);
    // The card is centred: (1240 - 462) / 2 = 389 and (800 - 198) / 2 = 301.
    EXPECT_EQ (card, juce::Rectangle<float> (389.0f, 301.0f, 462.0f, 198.0f));
    // Three equal slots share the card's width less 24 at each side and two gaps of 10: (462 - 48
    // - 20) / 3 = 131.333. The second therefore starts at 413 + 131.333 + 10 = 554.333.
    const float xs[] = { 413.0f, 554.333f, 695.667f };
    for (int i = 0; i < 3; ++i)
    {
        const auto slot = Model::slotBounds (card, i);
        EXPECT_NEAR (slot.getX(), xs[i], 0.01f);
        EXPECT_EQ (slot.getY(), 453.0f);
        EXPECT_EQ (slot.getHeight(), 30.0f);
        EXPECT_NEAR (slot.getWidth(), 131.333f, 0.01f);
    }
    // A window too narrow for the full 462 shrinks the card, here to 300 - 40 = 260.
    EXPECT_EQ (Model::cardBounds (300, 800).getWidth(), 260.0f);

    using Labels = std::array<juce::String, 3>;
    // An empty label marks a slot without a button. The flag is true for the standalone program
    // and false for the plug-in, which is why only the former offers to quit after the installer
    // has started.
    EXPECT_EQ (Model::buttonLabels (Model::checking, false), (Labels { "", "", "CLOSE" }));
    EXPECT_EQ (Model::buttonLabels (Model::upToDate, false), (Labels { "DONE", "", "" }));
    EXPECT_EQ (Model::buttonLabels (Model::updateAvailable, true), (Labels { "DOWNLOAD & INSTALL", "OPEN IN BROWSER", "LATER" }));
    EXPECT_EQ (Model::buttonLabels (Model::downloading, true), (Labels { "", "BACKGROUND", "CANCEL" }));
    EXPECT_EQ (Model::buttonLabels (Model::installerLaunched, true), (Labels { "QUIT BRAS MOTE", "SHOW FILE", "CLOSE" }));
    EXPECT_EQ (Model::buttonLabels (Model::installerLaunched, false), (Labels { "DONE", "SHOW FILE", "" }));
    EXPECT_EQ (Model::buttonLabels (Model::failed, false), (Labels { "RETRY", "OPEN WEBSITE", "CLOSE" }));

    // Empty slots take no clicks.
    EXPECT_EQ (Model::slotAt (card, Model::checking, false, Model::slotBounds (card, 0).getCentre()), -1);
    EXPECT_EQ (Model::slotAt (card, Model::checking, false, Model::slotBounds (card, 2).getCentre()), 2);
    // Five pixels inside the card's corner is padding, so a point on the card can still miss the
    // slots.
    EXPECT_EQ (Model::slotAt (card, Model::failed, false, { card.getX() + 5.0f, card.getY() + 5.0f }), -1);
}

TEST (UpdateOverlayModel, ProgressLineAndTexts)
{
    struct Case
    {
        float progress;
        juce::int64 received, total;
        const char* expected;
    };
    // A megabyte is 1048576 bytes here. A total of zero means the size is unknown and drops the
    // second figure, and no bytes at all drops the brackets. Progress is held to 0 to 100 percent,
    // and a NaN reads as 0 rather than reaching the number conversion.
    const Case cases[] = {
        { 0.37f, (juce::int64) (12.3 * 1048576), (juce::int64) (45.6 * 1048576), "37%  (12.3 MB / 45.6 MB)" },
        { 0.0f, (juce::int64) (1.5 * 1048576), 0, "0%  (1.5 MB)" },
        { 0.0f, 0, 0, "0%" },
        { -0.5f, 0, 0, "0%" },
        { 1.7f, 0, 0, "100%" },
        { std::numeric_limits<float>::quiet_NaN(), 0, 0, "0%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Model::progressLine (c.progress, c.received, c.total), c.expected);

    EXPECT_EQ (Model::titleText (Model::updateAvailable, "v1.2.0 (Build 60)"), "Bras Mote v1.2.0 (Build 60) Is Available");
    EXPECT_EQ (Model::titleText (Model::downloading, "v1.2.0 (Build 60)"), "Downloading Bras Mote v1.2.0 (Build 60)...");
    EXPECT_EQ (Model::bodyText (Model::upToDate, false, "v1.0.0 (Build 57)", {}, {}), "You are running the latest release (v1.0.0 (Build 57)).");
    EXPECT_TRUE (Model::bodyText (Model::updateAvailable, false, {}, {}, {}).startsWith ("Includes the latest"));
    // Release notes, when given, take the place of the standard text.
    EXPECT_EQ (Model::bodyText (Model::updateAvailable, false, {}, "Fixes", {}), "Fixes");
    // With no status text the failed card falls back to a general message.
    EXPECT_EQ (Model::bodyText (Model::failed, false, {}, {}, {}), "Unable to connect to the update service.");
    EXPECT_TRUE (Model::bodyText (Model::installerLaunched, true, {}, {}, {}).contains ("Quit Bras Mote"));
    EXPECT_TRUE (Model::bodyText (Model::installerLaunched, false, {}, {}, {}).contains ("restart your DAW"));
}

class UpdateOverlayTest : public UpdateServiceFixture
{
protected:
    void SetUp() override
    {
        UpdateServiceFixture::SetUp();
        // The service comes first because the overlay is constructed with a reference to it; the
        // base set-up precedes both.
        service = std::make_unique<xelto::UpdateService> (localSettings());
        overlay = std::make_unique<BrasmoteUpdateOverlay> (*service, true);
        overlay->setBounds (0, 0, 1240, 800);
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the overlay goes while the service it refers to still exists.
        overlay = nullptr;
        service = nullptr;
        UpdateServiceFixture::TearDown();
    }

    void click (int slot)
    {
        // The position is worked out from the current card, but what the press does depends on the
        // state: slot 2 is LATER when an update is available and CANCEL while downloading.
        const auto point = Model::slotBounds (overlay->getCard(), slot).getCentre();
        overlay->mouseDown (mouseEventAt (*overlay, point));
    }

    void clickOutside() { overlay->mouseDown (mouseEventAt (*overlay, { 10.0f, 10.0f })); }

    bool waitForState (int state, int timeoutMs = 15000)
    {
        // Pumping messages lets asynchronous results arrive on this thread; false means the state
        // was not reached in time.
        return pumpMessagesUntil ([&]
            { return overlay->getState() == state; },
            timeoutMs);
    }

    /** A verified download of a known release: the installer lies in the updates folder. */
    xelto::InstallerDownloadResult downloadForReal()
    {
        server.serve ("/files/Setup.exe", LocalHttpServer::bytes (installer));
        // The checksum is taken from the same bytes the server hands out, so verification can
        // succeed.
        service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.2.0", 60, server.url ("/files/Setup.exe"), xelto::sha512Hex (installer.getData(), installer.getSize()))));
        // Shared ownership keeps the result slot alive if the callback arrives after the wait has
        // timed out and this function has returned.
        auto result = std::make_shared<std::optional<xelto::InstallerDownloadResult>>();
        service->startInstallerDownload ([result] (xelto::InstallerDownloadResult r)
            { *result = r; });
        pumpMessagesUntil ([result]
            { return result->has_value(); },
            20000);
        // A timeout yields a default result, which callers catch by asserting success first.
        return result->value_or (xelto::InstallerDownloadResult {});
    }

    const juce::MemoryBlock installer = makeInstallerBody (200000);
    RecordingActions actions;
    // Declared after actions, so it is destroyed first and the override ends before the recorder
    // it points to.
    PlatformActions::ScopedOverride actionsInstalled { actions };
    std::unique_ptr<xelto::UpdateService> service;
    std::unique_ptr<BrasmoteUpdateOverlay> overlay;
};

TEST_F (UpdateOverlayTest, CheckResultsMapToStates)
{
    // A newer release, the same release, and a server without a manifest.
    serveManifest (manifest ("1.2.0", 60));
    overlay->openAndCheck();
    EXPECT_EQ (overlay->getState(), Model::checking);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_TRUE (overlay->isTicking());
    ASSERT_TRUE (waitForState (Model::updateAvailable));

    service = nullptr;
    overlay = nullptr;
    // Clears what the first check may have left on disk, so the second service starts without the
    // 1.2.0 release.
    xelto::UpdateService::getUpdateDataFolder().deleteRecursively();
    service = std::make_unique<xelto::UpdateService> (localSettings());
    overlay = std::make_unique<BrasmoteUpdateOverlay> (*service, false);
    overlay->setBounds (0, 0, 1240, 800);

    serveManifest (manifest ("1.0.0", 57));
    overlay->openAndCheck();
    ASSERT_TRUE (waitForState (Model::upToDate));

    // Fed by hand while no newer release is known, so the failure itself is shown along with its
    // message.
    overlay->handleCheckResult ({ false, false, {}, 0, {}, "The update service did not answer." });
    EXPECT_EQ (overlay->getState(), Model::failed);
    EXPECT_EQ (overlay->getStatusText(), "The update service did not answer.");

    // A failed check while a release is already known shows that release.
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.3.0", 61)));
    overlay->handleCheckResult ({ false, false, {}, 0, {}, "nope" });
    EXPECT_EQ (overlay->getState(), Model::updateAvailable);
}

TEST_F (UpdateOverlayTest, VerifiedInstallerStartsOnceWithNoArguments)
{
    const auto result = downloadForReal();
    ASSERT_TRUE (result.success) << result.errorMessage;

    // Handing over the result is enough to start the installer; no further click is needed.
    overlay->handleDownloadResult (result);
    EXPECT_EQ (overlay->getState(), Model::installerLaunched);
    EXPECT_TRUE (overlay->isVisible());
    ASSERT_EQ (actions.started.size(), 1);
    EXPECT_EQ (actions.started[0], result.installerFile);
    EXPECT_EQ (actions.startArguments[0], "");
    EXPECT_EQ (overlay->getInstallerPath(), result.installerFile);

    click (1); // SHOW FILE keeps the card
    EXPECT_EQ (actions.revealed, juce::StringArray { result.installerFile });
    EXPECT_TRUE (overlay->isVisible());
    click (0); // standalone: QUIT BRAS MOTE
    EXPECT_EQ (actions.quits, 1);
}

TEST_F (UpdateOverlayTest, InstallerIsNotStartedWhenChangedOrWhenStartingFails)
{
    const auto result = downloadForReal();
    ASSERT_TRUE (result.success) << result.errorMessage;

    // Swapped after verification: refused.
    const juce::File file (result.installerFile);
    auto tampered = installer;
    // Flips bits in one byte and leaves the size at 200000, so only a look at the contents can
    // tell the files apart.
    static_cast<char*> (tampered.getData())[10] ^= 0x5a;
    ASSERT_TRUE (file.replaceWithData (tampered.getData(), tampered.getSize()));
    overlay->handleDownloadResult (result);
    EXPECT_EQ (overlay->getState(), Model::failed);
    EXPECT_EQ (overlay->getStatusText(), Model::installerChangedText());
    EXPECT_TRUE (actions.started.isEmpty());

    // Intact but the start fails: its own text, never "launched".
    ASSERT_TRUE (file.replaceWithData (installer.getData(), installer.getSize()));
    actions.startSucceeds = false;
    overlay->handleDownloadResult (result);
    EXPECT_EQ (overlay->getState(), Model::failed);
    EXPECT_EQ (overlay->getStatusText(), Model::launchFailedText());
    // A failed start must not be reported as a failed update check, which would send the user
    // looking at the network.
    EXPECT_NE (overlay->getStatusText(), juce::String (xelto::UpdateService::checkFailedMessage));

    // A success whose file has gone.
    file.deleteFile();
    overlay->handleDownloadResult (result);
    EXPECT_EQ (overlay->getState(), Model::failed);
    // The one entry is the start that was made to fail. The changed file and the missing file were
    // both turned down before startProgram was called.
    EXPECT_EQ (actions.started.size(), 1);
}

TEST_F (UpdateOverlayTest, DownloadingIgnoresOutsideClicksAndEscapeLeavesItRunning)
{
    SwallowingPort silent;
    // Repeating "ab" 64 times gives 128 hex digits, the length of a SHA-512 value, so the manifest
    // is well formed although no installer is ever checked against it.
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.2.0", 60, silent.url ("/Setup.exe"), juce::String::repeatedString ("ab", 64))));
    overlay->openForInstall();
    EXPECT_EQ (overlay->getState(), Model::updateAvailable);

    click (0); // DOWNLOAD & INSTALL
    EXPECT_EQ (overlay->getState(), Model::downloading);
    EXPECT_TRUE (service->isDownloadInProgress());
    savePng (renderComponent (*overlay).getClippedImage (overlay->getCard().toNearestInt().expanded (20)), "update-overlay-downloading");

    clickOutside();
    EXPECT_TRUE (overlay->isVisible());

    // Reopening while it runs shows the download and asks for no new check.
    overlay->openAndCheck();
    EXPECT_EQ (overlay->getState(), Model::downloading);
    EXPECT_FALSE (service->isCheckInProgress());

    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_FALSE (overlay->isTicking());
    // Hiding the card stops its timer but not the transfer, which belongs to the service.
    EXPECT_TRUE (service->isDownloadInProgress());
    // Even a key with no action of its own is reported as handled.
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress ('a')));

    // A cancel hides the card and stops its timer.
    overlay->openForInstall();
    click (2); // CANCEL
    EXPECT_FALSE (overlay->isVisible());
    // A result that arrives after the cancel must neither bring the card back nor restart its
    // timer.
    overlay->handleDownloadResult ({ false, true, {}, {}, {} });
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_FALSE (overlay->isTicking());
}

TEST_F (UpdateOverlayTest, ClicksByStateAndSlot)
{
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.2.0", 60)));
    const auto page = service->getDownloadPageUrl();

    overlay->openForInstall();
    click (1); // OPEN IN BROWSER, then close
    EXPECT_EQ (actions.opened, juce::StringArray { page });
    EXPECT_FALSE (overlay->isVisible());

    overlay->openForInstall();
    // With 1.2.0 known, this failure leaves the update on show. Only after the next line makes
    // 1.0.0 the latest release does a second failure reach the failed state.
    overlay->handleCheckResult ({ false, false, {}, 0, {}, "x" });
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.0.0", 57)));
    overlay->handleCheckResult ({ false, false, {}, 0, {}, "The update service did not answer." });
    ASSERT_EQ (overlay->getState(), Model::failed);
    // Sixty pixels below the card's top is y = 361, well above the button row at 453.
    overlay->mouseDown (mouseEventAt (*overlay, overlay->getCard().getCentre().withY (overlay->getCard().getY() + 60.0f)));
    EXPECT_TRUE (overlay->isVisible()) << "a press on the card but on no slot does nothing";
    // Unlike a running download, the failed state lets a press outside close the card.
    clickOutside();
    EXPECT_FALSE (overlay->isVisible());

    // The plug-in's launched state: DONE closes, the third slot is empty.
    BrasmoteUpdateOverlay plugin (*service, false);
    plugin.setBounds (0, 0, 1240, 800);
    EXPECT_EQ (Model::slotAt (plugin.getCard(), Model::installerLaunched, false, Model::slotBounds (plugin.getCard(), 2).getCentre()), -1);
}

TEST_F (UpdateOverlayTest, CardsOfTheMainStatesRenderLegibly)
{
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.2.0", 60)));
    overlay->openForInstall();
    const auto card = overlay->getCard().toNearestInt();

    const auto shoot = [&] (const juce::String& name)
    {
        const auto image = renderComponent (*overlay);
        savePng (image.getClippedImage (card.expanded (20)), "update-overlay-" + name);
        return image;
    };

    const auto available = shoot ("available");
    // Moves the pointer over slot 1 with no button held, which should change only its look.
    overlay->mouseMove (mouseEventAt (*overlay, Model::slotBounds (overlay->getCard(), 1).getCentre(), noButtons()));
    const auto hovered = renderComponent (*overlay);
    const auto slot = Model::slotBounds (overlay->getCard(), 1).toNearestInt();
    // The same pixel, six in from the button's left edge, is compared in both images; any colour
    // difference passes.
    EXPECT_GT (channelDistance (available.getPixelAt (slot.getX() + 6, slot.getCentreY()), hovered.getPixelAt (slot.getX() + 6, slot.getCentreY())), 0)
        << "a hovered button looks the same as a resting one";

    overlay->handleCheckResult ({ false, false, {}, 0, {}, {} });
    // Withdraws the newer release, since a failed check would otherwise keep showing it instead of
    // the error.
    service->applyServerUpdateInfo (juce::JSON::parse (manifest ("1.0.0", 57)));
    overlay->handleCheckResult ({ false, false, {}, 0, {}, "Could not reach the update service. Check your internet or host firewall settings." });
    shoot ("error");

    // The veil darkens the editor around the card.
    const auto errorImage = renderComponent (*overlay);
    // The pixel lies far outside the card, so it holds the veil alone: 0xcc is 204 of 255, or 80
    // percent opaque.
    EXPECT_EQ (errorImage.getPixelAt (5, 5).getAlpha(), 0xcc);
}
