/*
 * Runs the software-update card as a small state machine: state selects the texts, the buttons,
 * what a press does and whether the timer repaints. openAndCheck and openForInstall pick the first
 * state from what the service knows; its asynchronous answers and the button presses then move the
 * card on through setState. An install goes from updateAvailable through downloading to
 * installerLaunched, and errors end in failed. The buttons are painted, not child components, so
 * painting, hover and presses must work from the same card, state and slot numbers.
 */
#include "BrasmoteUpdateOverlay.h"

#include "ui/common/PlatformActions.h"
#include "ui/overlays/UpdateOverlayModel.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"
#include "update/Sha512.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    using namespace UpdateOverlayModel;

    constexpr int timerHz = 30;
    // At 30 ticks a second this makes about 1.35 sweeps a second.
    constexpr float spinnerStep = 0.045f;

    const juce::Colour veil { 0xcc060609 };
    const juce::Colour headerActive { 0xff76a6f5 };
    const juce::Colour headerQuiet { 0xff8a8c95 };
    const juce::Colour installedText { 0xff52545d };
    const juce::Colour divider { 0xff292a30 };
    const juce::Colour titleColour { 0xfff3f3f6 };
    const juce::Colour mutedBody { 0xff8a8c95 };
    const juce::Colour body { 0xffd2d3da };
    const juce::Colour trackFill { 0xff0b0c10 };
    const juce::Colour trackOutline { 0xff2b2d36 };
    const juce::Colour accent { 0xff4d82e0 };
    const juce::Colour quietAccent { 0xff8a8c95 };

    /** Font, top offset and box height of a state's title and body. */
    struct TextBox
    {
        // textBoxFor() fills these fields by position, so their order matters. A bodyLines of 1
        // draws a single line cut with an ellipsis; more wraps the text.
        float titleHeight, titleTop;
        float bodyHeight, bodyTop, bodyBox;
        int bodyLines;
        juce::Colour bodyColour;
    };

    TextBox textBoxFor (int state)
    {
        switch (state)
        {
            case checking:
                return { 14.5f, 52.0f, 11.2f, 78.0f, 18.0f, 1, mutedBody };
            case upToDate:
                return { 14.5f, 54.0f, 11.4f, 82.0f, 40.0f, 2, body };
            case downloading:
                return { 14.2f, 52.0f, 10.8f, 80.0f, 18.0f, 1, mutedBody };
            case failed:
                return { 14.2f, 50.0f, 11.2f, 78.0f, 54.0f, 3, body };
            // Serves updateAvailable and installerLaunched, among others.
            default:
                return { 14.5f, 50.0f, 11.2f, 78.0f, 54.0f, 3, body };
        }
    }
} // namespace

// The service is kept as a plain pointer and used without a null test, so it must outlive the
// overlay.
BrasmoteUpdateOverlay::BrasmoteUpdateOverlay (xelto::UpdateService& updateService, bool runsStandalone)
    : service (&updateService), isStandalone (runsStandalone)
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}

BrasmoteUpdateOverlay::~BrasmoteUpdateOverlay() { stopTimer(); }

juce::Rectangle<float> BrasmoteUpdateOverlay::getCard() const { return cardBounds (getWidth(), getHeight()); }

// A stray press does not hide a running download; Escape and the card's buttons still can.
bool BrasmoteUpdateOverlay::closesOnPressOutsideCard() const { return state != downloading; }

//==============================================================================
void BrasmoteUpdateOverlay::showInFront()
{
    open();
    // visibilityChanged() stops the timer on hiding, so showing the card has to start it again.
    startTimerHz (timerHz);
}

void BrasmoteUpdateOverlay::setState (int newState, const juce::String& newStatusText)
{
    state = newState;
    statusText = newStatusText;
    // A slot can mean another button in the new state, so the old hover is dropped until the mouse
    // moves again.
    hoveredButton = -1;
    repaint();
}

void BrasmoteUpdateOverlay::openAndCheck()
{
    service->loadUpdateState();
    showInFront();

    // Closing the card does not by itself end a download, so opening it again joins the running
    // one instead of starting a check.
    if (service->isDownloadInProgress())
    {
        setState (downloading);
        return;
    }

    // Set before the call: if the service answered at once, setting it afterwards would overwrite
    // the result. The SafePointer drops an answer that arrives after the overlay is deleted.
    setState (checking);
    service->startUpdateCheck ([safe = juce::Component::SafePointer<BrasmoteUpdateOverlay> (this)] (xelto::UpdateCheckResult result)
        {
            if (safe != nullptr)
                safe->handleCheckResult (result); });
}

void BrasmoteUpdateOverlay::openForInstall()
{
    service->loadUpdateState();
    showInFront();

    // A running download comes first, then a release already known from the loaded state; a new
    // check starts when there is neither.
    if (service->isDownloadInProgress())
        setState (downloading);
    else if (service->isUpdateAvailable())
        setState (updateAvailable);
    else
        openAndCheck();

    repaint();
}

void BrasmoteUpdateOverlay::beginDirectDownload()
{
    setState (downloading);
    service->startInstallerDownload ([safe = juce::Component::SafePointer<BrasmoteUpdateOverlay> (this)] (xelto::InstallerDownloadResult result)
        {
            if (safe != nullptr)
                safe->handleDownloadResult (result); });
}

void BrasmoteUpdateOverlay::visibilityChanged()
{
    if (! isVisible())
        stopTimer();
}

//==============================================================================
void BrasmoteUpdateOverlay::handleCheckResult (const xelto::UpdateCheckResult& result)
{
    if (result.ok)
        setState (result.updateAvailable ? updateAvailable : upToDate);
    else if (service->isUpdateAvailable())
        setState (updateAvailable); // a known release outweighs a failed look for a newer one
    else
        setState (failed, result.errorMessage);
}

void BrasmoteUpdateOverlay::handleDownloadResult (const xelto::InstallerDownloadResult& result)
{
    // A cancel is not an error: the card closes without a message.
    if (result.cancelled)
    {
        close();
        return;
    }

    // The card may have been closed while the download ran, so it is brought back for the outcome.
    showInFront();

    if (result.success && juce::File (result.installerFile).existsAsFile())
        startVerifiedInstaller (result);
    else
        setState (failed, result.errorMessage);
}

void BrasmoteUpdateOverlay::startVerifiedInstaller (const xelto::InstallerDownloadResult& result)
{
    const juce::File installer (result.installerFile);

    // Start only the bytes that were verified: the file could have been swapped since.
    const auto now = xelto::sha512HexOfFile (installer);
    // A result without a hash is refused just like a mismatch. The comparison is case-sensitive,
    // so both sides need the same case of hex letters.
    if (result.verifiedSha512.isEmpty() || now != result.verifiedSha512)
    {
        setState (failed, installerChangedText());
        return;
    }

    if (! PlatformActions::get().startProgram (installer, {}))
    {
        setState (failed, launchFailedText());
        return;
    }

    // Kept for the reveal button of installerLaunched, which is pressed after this result is gone.
    installerPath = installer.getFullPathName();
    setState (installerLaunched);
}

//==============================================================================
void BrasmoteUpdateOverlay::openDownloadPageAndClose()
{
    PlatformActions::get().openWebAddress (service->getDownloadPageUrl());
    close();
}

// The meaning of a slot number depends on the state, so these cases must stay in step with the
// labels from buttonLabels().
void BrasmoteUpdateOverlay::runSlot (int slot)
{
    switch (state)
    {
        case checking:
        case upToDate:
            close();
            break;
        case updateAvailable:
            if (slot == 0)
                beginDirectDownload();
            else if (slot == 1)
                openDownloadPageAndClose();
            else
                close();
            break;
        case downloading:
            // Slot 2 cancels. Another slot just closes the card and leaves the download running;
            // handleDownloadResult() then opens it again at the end.
            if (slot == 2)
                service->cancelInstallerDownload();
            close();
            break;
        case installerLaunched:
            // In a plug-in, slot 0 fails this test, is not slot 1 either, and so ends in close().
            if (slot == 0 && isStandalone)
                PlatformActions::get().quitApplication();
            else if (slot == 1)
            {
                const juce::File installer (installerPath);
                // The file may have been removed since the launch; the press then does nothing.
                // The card stays open in both cases.
                if (installer.existsAsFile())
                    PlatformActions::get().revealFile (installer);
            }
            else
                close();
            break;
        case failed:
            if (slot == 0)
                openAndCheck();
            else if (slot == 1)
                openDownloadPageAndClose();
            else
                close();
            break;
        default:
            break;
    }
}

void BrasmoteUpdateOverlay::mouseDown (const juce::MouseEvent& event)
{
    const auto point = event.getEventRelativeTo (this).position;
    const auto card = getCard();

    if (! card.contains (point))
    {
        if (closesOnPressOutsideCard())
            close();
        return;
    }

    const auto slot = slotAt (card, state, isStandalone, point);
    // A negative slot means no button was hit, so a press on the bare card has no effect.
    if (slot >= 0)
        runSlot (slot);
}

void BrasmoteUpdateOverlay::mouseMove (const juce::MouseEvent& event)
{
    const auto slot = slotAt (getCard(), state, isStandalone, event.getEventRelativeTo (this).position);
    if (slot != hoveredButton)
    {
        hoveredButton = slot;
        repaint();
    }
}

void BrasmoteUpdateOverlay::mouseExit (const juce::MouseEvent&)
{
    if (hoveredButton != -1)
    {
        hoveredButton = -1;
        repaint();
    }
}

bool BrasmoteUpdateOverlay::keyPressed (const juce::KeyPress& key)
{
    // Escape closes the card during a download too, without cancelling it.
    if (key == juce::KeyPress::escapeKey)
        close();
    return true; // no key reaches the editor while the card has the focus
}

void BrasmoteUpdateOverlay::timerCallback()
{
    spinnerPhase += spinnerStep;
    // Wraps the phase into 0 to 1: 0.98 + 0.045 becomes 0.025. One unit is a full sine turn in
    // drawProgressTrack(), so the wrap causes no jump.
    spinnerPhase -= std::floor (spinnerPhase);
    // These two states change without an event: the sweep moves, and the download figures are read
    // from the service while painting.
    if (state == checking || state == downloading)
        repaint();
}

//==============================================================================
void BrasmoteUpdateOverlay::paint (juce::Graphics& g)
{
    g.fillAll (veil);
    const auto card = getCard();
    Theme::drawPanelCard (g, card, 14.0f, true, false, juce::Colours::transparentBlack);
    paintHeader (g, card);
    g.setColour (divider);
    g.drawLine (card.getX() + contentInset, card.getY() + 38.0f, card.getRight() - contentInset, card.getY() + 38.0f);
    paintTitleAndBody (g, card);
    paintButtonRow (g, card);
}

void BrasmoteUpdateOverlay::paintHeader (juce::Graphics& g, juce::Rectangle<float> card) const
{
    const juce::Rectangle<float> box (card.getX() + contentInset, card.getY() + 18.0f, card.getWidth() - 2.0f * contentInset, 14.0f);
    const bool active = state == updateAvailable || state == downloading;
    g.setColour (active ? headerActive : headerQuiet);
    g.setFont (Theme::themeFont (9.4f, true).withExtraKerningFactor (0.14f));
    // The middle dot is two UTF-8 bytes, while juce::String's plain constructor expects ASCII.
    g.drawText (juce::String::fromUTF8 ("BRAS MOTE \xc2\xb7 XELTO SOFTWARE UPDATE"), box, juce::Justification::centredLeft, true);
    g.setColour (installedText);
    g.setFont (Theme::themeFont (9.2f, false).withExtraKerningFactor (0.04f));
    g.drawText ("Installed: " + xelto::UpdateService::getInstalledVersionLabel(), box, juce::Justification::centredRight, true);
}

void BrasmoteUpdateOverlay::paintTitleAndBody (juce::Graphics& g, juce::Rectangle<float> card) const
{
    const auto box = textBoxFor (state);
    const float x = card.getX() + contentInset;
    const float w = card.getWidth() - 2.0f * contentInset;
    const auto latest = service->getLatestVersionLabel();

    g.setColour (titleColour);
    g.setFont (Theme::themeFont (box.titleHeight, true).withExtraKerningFactor (0.04f));
    g.drawText (titleText (state, latest), juce::Rectangle<float> (x, card.getY() + box.titleTop, w, 22.0f), juce::Justification::centredLeft, true);

    const juce::Rectangle<int> bodyArea = juce::Rectangle<float> (x, card.getY() + box.bodyTop, w, box.bodyBox).toNearestInt();
    g.setColour (box.bodyColour);
    g.setFont (Theme::themeFont (box.bodyHeight));

    if (state == downloading)
    {
        g.drawText (progressLine (service->getDownloadProgress(), service->getBytesDownloaded(), service->getTotalBytes()), bodyArea.toFloat(), juce::Justification::centredLeft, true);
        drawProgressTrack (g, { x, card.getY() + 108.0f, w, 8.0f }, service->getDownloadProgress());
        return;
    }

    const auto text = bodyText (state, isStandalone, xelto::UpdateService::getInstalledVersionLabel(), service->getReleaseNotes(), statusText);
    if (box.bodyLines == 1)
        g.drawText (text, bodyArea.toFloat(), juce::Justification::centredLeft, true);
    else
        g.drawFittedText (text, bodyArea, juce::Justification::topLeft, box.bodyLines);

    // A check has no measurable progress; the negative value selects the sweeping bar.
    if (state == checking)
        drawProgressTrack (g, { x, card.getY() + 112.0f, w, 7.0f }, -1.0f);
}

void BrasmoteUpdateOverlay::drawProgressTrack (juce::Graphics& g, juce::Rectangle<float> r, float value) const
{
    const float t = r.getHeight();
    g.setColour (trackFill);
    g.fillRoundedRectangle (r, t / 2.0f);
    g.setColour (trackOutline);
    g.drawRoundedRectangle (r.reduced (0.4f), t / 2.0f, 0.8f);

    float offset = 1.0f, width = 0.0f;
    juce::Colour colour = headerActive;
    // The sweeping bar takes 32% of the track and swings on a sine. On a 400 px track it is 128 px
    // wide and its offset runs from 0 to 272: in the middle at phase 0, at the right end at 0.25.
    if (value < 0.0f)
    {
        width = 0.32f * r.getWidth();
        offset = (std::sin (juce::MathConstants<float>::twoPi * spinnerPhase) * 0.5f + 0.5f) * (r.getWidth() - width);
        colour = colour.withAlpha (0.85f);
    }
    else
    {
        // NaN is not below zero, so it arrives here and counts as 0. The bar is at least 6 px wide
        // and leaves 1 px free at both ends when full: on a 400 px track 0 gives 6, 0.5 gives 200
        // and 1 gives 398.
        const float v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
        width = juce::jmin (juce::jmax (r.getWidth() * v, 6.0f), r.getWidth() - 2.0f);
    }

    g.setColour (colour);
    g.fillRoundedRectangle ({ r.getX() + offset, r.getY() + 1.0f, width, t - 2.0f }, (t - 2.0f) / 2.0f);
}

void BrasmoteUpdateOverlay::paintButtonRow (juce::Graphics& g, juce::Rectangle<float> card) const
{
    const auto labels = buttonLabels (state, isStandalone);
    for (int i = 0; i < numSlots; ++i)
    {
        const auto& label = labels[(size_t) i];
        // A slot without a label stays empty in its place, so the other buttons do not move and
        // their numbers still match runSlot().
        if (label.isEmpty())
            continue;

        const auto slot = slotBounds (card, i);
        const bool primary = i == 0;
        const bool hovered = i == hoveredButton;
        Theme::drawThemedBody (g, slot, primary, hovered, primary ? accent : quietAccent, 7.0f, true);
        g.setColour (primary ? juce::Colours::white : (hovered ? titleColour : body));
        g.setFont (Theme::themeFont (9.6f, primary).withExtraKerningFactor (0.06f));
        g.drawText (label, slot, juce::Justification::centred, true);
    }
}

} // namespace Brasmote
