/*
 * Computes what the update overlay shows and which button a point hits, without drawing or keeping
 * any state, so the results depend only on the arguments. cardBounds places the card, slotBounds
 * splits its width into button slots, and slotAt combines those slots with buttonLabels, so a slot
 * without a label cannot be hit. The state arrives as a plain int, and values outside the enum
 * fall into the default branches.
 */
#include "UpdateOverlayModel.h"

#include <cmath>

namespace Brasmote::UpdateOverlayModel
{

namespace
{
    constexpr float slotGap = 10.0f;
    // 152 + 30 ends at 182, which leaves 16 px of the 198 px card below the buttons.
    constexpr float slotTop = 152.0f;
    constexpr float slotHeight = 30.0f;
    // 1024 x 1024, so 1572864 bytes read as "1.5 MB".
    constexpr double bytesPerMegabyte = 1048576.0;

    juce::String megabytes (juce::int64 bytes) { return juce::String ((double) bytes / bytesPerMegabyte, 1) + " MB"; }
} // namespace

juce::Rectangle<float> cardBounds (int width, int height)
{
    // A width of 400 gives a card of 360 at x = 20; a width of 800 hits the cap of 462 and puts
    // the card at x = 169.
    const float w = (float) juce::jmin (width - 40, cardMaximumWidth);
    return { ((float) width - w) / 2.0f, ((float) height - (float) cardHeight) / 2.0f, w, (float) cardHeight };
}

juce::Rectangle<float> slotBounds (juce::Rectangle<float> card, int slot)
{
    // What two insets and two gaps leave of the width is split in three. At the full 462 that is
    // (462 - 48 - 20) / 3, about 131.3, so slot 1 starts 24 + 141.3 = 165.3 px from the card's
    // left edge.
    const float b = (card.getWidth() - 2.0f * contentInset - 2.0f * slotGap) / 3.0f;
    return { card.getX() + contentInset + (b + slotGap) * (float) slot, card.getY() + slotTop, b, slotHeight };
}

std::array<juce::String, numSlots> buttonLabels (int state, bool standalone)
{
    // The position in the array is the slot number. An empty string keeps its place vacant instead
    // of letting later buttons move up, so CLOSE stays at the right while checking.
    switch (state)
    {
        case checking:
            return { juce::String(), juce::String(), "CLOSE" };
        case upToDate:
            return { "DONE", juce::String(), juce::String() };
        case updateAvailable:
            return { "DOWNLOAD & INSTALL", "OPEN IN BROWSER", "LATER" };
        case downloading:
            return { juce::String(), "BACKGROUND", "CANCEL" };
        case installerLaunched:
            return standalone ? std::array<juce::String, numSlots> { "QUIT BRAS MOTE", "SHOW FILE", "CLOSE" }
                              : std::array<juce::String, numSlots> { "DONE", "SHOW FILE", juce::String() };
        case failed:
            return { "RETRY", "OPEN WEBSITE", "CLOSE" };
        // An unknown state gets three empty labels, so slotAt answers -1 for every point.
        default:
            return {};
    }
}

int slotAt (juce::Rectangle<float> card, int state, bool standalone, juce::Point<float> point)
{
    const auto labels = buttonLabels (state, standalone);
    // Gaps between slots and slots with an empty label both end in -1. While downloading, for
    // instance, slot 0 does not react but slots 1 and 2 do.
    for (int i = 0; i < numSlots; ++i)
        if (labels[(size_t) i].isNotEmpty() && slotBounds (card, i).contains (point))
            return i;
    return -1;
}

int downloadPercent (float progress)
{
    // The finite check must come before the rounding, because std::lround has no defined result
    // for NaN or infinity. Infinity therefore reads as 0, not 100. 0.376 gives 38, and 1.2 is
    // clamped to 100.
    return juce::jlimit (0, 100, (int) std::lround (std::isfinite (progress) ? progress * 100.0f : 0.0f));
}

juce::String progressLine (float progress, juce::int64 bytesReceived, juce::int64 totalBytes)
{
    auto line = juce::String (downloadPercent (progress)) + "%";
    // A total of zero or less counts as an unknown length. With a known total the received amount
    // appears from the start, as in "0%  (0.0 MB / 45.6 MB)".
    if (totalBytes > 0)
        line << "  (" << megabytes (bytesReceived) << " / " << megabytes (totalBytes) << ")";
    else if (bytesReceived > 0)
        line << "  (" << megabytes (bytesReceived) << ")";
    return line;
}

juce::String titleText (int state, const juce::String& latestVersionLabel)
{
    switch (state)
    {
        case checking:
            return "Checking for Updates...";
        case upToDate:
            return "Bras Mote Is Up to Date";
        case updateAvailable:
            return "Bras Mote " + latestVersionLabel + " Is Available";
        case downloading:
            return "Downloading Bras Mote " + latestVersionLabel + "...";
        case installerLaunched:
            return "Installer Launched";
        // Shared by failed and by any value outside the enum.
        default:
            return "Update Check Unavailable";
    }
}

juce::String bodyText (int state, bool standalone, const juce::String& installedVersionLabel, const juce::String& releaseNotes, const juce::String& statusText)
{
    switch (state)
    {
        case checking:
            return "Contacting the update service for the latest Bras Mote release manifest.";
        case upToDate:
            return "You are running the latest release (" + installedVersionLabel + ").";
        case updateAvailable:
            // Empty release notes fall back to a fixed sentence, so the body is not blank in this
            // state.
            return releaseNotes.isNotEmpty() ? releaseNotes
                                             : "Includes the latest procedural percussion models, presets, and stability improvements.";
        case downloading:
            return {};
        // Splits on standalone just as buttonLabels does, whose QUIT button matches the request to
        // quit in the first text.
        case installerLaunched:
            return standalone ? "The Bras Mote Installer is now open. Quit Bras Mote before finishing installation so the updated app can replace this version cleanly."
                              : "The Bras Mote Installer is now open. Once installation finishes, restart your DAW to load the updated plugin.";
        // failed lands here as in titleText; a status text from the caller wins over the fixed
        // sentence.
        default:
            return statusText.isNotEmpty() ? statusText : "Unable to connect to the update service.";
    }
}

juce::String launchFailedText() { return "The downloaded installer could not be started. Open the website to download it by hand."; }

juce::String installerChangedText() { return "The downloaded installer changed after it was verified, so it was not started. Retry to download it again."; }

} // namespace Brasmote::UpdateOverlayModel
