/*
 * Declares an overlay that combines an update service, an integer state and a timer. It is entered
 * through openAndCheck, openForInstall or beginDirectDownload, while outcomes come in through
 * handleCheckResult and handleDownloadResult. Text, installer path, hovered button and spinner
 * phase are held here beside the state, and painting is split into header, body, button row and
 * progress track.
 */
#pragma once

#include "ui/overlays/OverlayComponent.h"
#include "update/InstallerDownloadResult.h"
#include "update/UpdateCheckResult.h"
#include "update/UpdateService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** The software-update card over the editor: runs the user's check, offers and follows the
    download, starts the verified installer and is the one place that shows update errors. */
class BrasmoteUpdateOverlay : public OverlayComponent, private juce::Timer
{
public:
    BrasmoteUpdateOverlay (xelto::UpdateService& updateService, bool runsStandalone);
    ~BrasmoteUpdateOverlay() override;

    void openAndCheck();
    void openForInstall();
    void beginDirectDownload();

    void handleCheckResult (const xelto::UpdateCheckResult& result);
    void handleDownloadResult (const xelto::InstallerDownloadResult& result);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** The 30 Hz timer runs only while the card is shown, however it was hidden. */
    void visibilityChanged() override;

    int getState() const noexcept { return state; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    const juce::String& getInstallerPath() const noexcept { return installerPath; }
    int getHoveredButton() const noexcept { return hoveredButton; }
    bool isTicking() const { return isTimerRunning(); }
    // Fractional geometry of the card; getCardBounds rounds this result, so a change of size or
    // position belongs here.
    juce::Rectangle<float> getCard() const;

    // A raw pointer that owns nothing: the service has to outlive the overlay.
    xelto::UpdateService* service = nullptr;
    bool isStandalone = false;

protected:
    // Hands the base class whole pixels, while the paint helpers take the card as floats.
    juce::Rectangle<int> getCardBounds() const override { return getCard().toNearestInt(); }
    bool closesOnPressOutsideCard() const override;

private:
    void timerCallback() override;
    void showInFront();
    // Leaving out the second argument passes an empty text, not the previous one.
    void setState (int newState, const juce::String& newStatusText = {});
    void runSlot (int slot);
    void startVerifiedInstaller (const xelto::InstallerDownloadResult& result);
    void openDownloadPageAndClose();

    void paintHeader (juce::Graphics& g, juce::Rectangle<float> card) const;
    void paintTitleAndBody (juce::Graphics& g, juce::Rectangle<float> card) const;
    void paintButtonRow (juce::Graphics& g, juce::Rectangle<float> card) const;
    void drawProgressTrack (juce::Graphics& g, juce::Rectangle<float> r, float value) const;

    int state = 0;
    juce::String statusText;
    juce::String installerPath;
    int hoveredButton = -1;
    float spinnerPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasmoteUpdateOverlay)
};

} // namespace Brasmote
