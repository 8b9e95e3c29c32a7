#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Brasmote::UpdateOverlayModel
{

/** The overlay's states, in the order the card walks through them. */
enum State
{
    checking = 0,
    upToDate = 1,
    updateAvailable = 2,
    downloading = 3,
    installerLaunched = 4,
    failed = 5,
};

inline constexpr int numSlots = 3;
inline constexpr int cardHeight = 198;
inline constexpr int cardMaximumWidth = 462;
inline constexpr int contentInset = 24;

/** The card: at most 462 wide, 20 px clear of both sides, centred. */
juce::Rectangle<float> cardBounds (int width, int height);

/** Button slot i (0..2) of a card. */
juce::Rectangle<float> slotBounds (juce::Rectangle<float> card, int slot);

/** The three button labels of a state; an empty label is an empty slot. */
std::array<juce::String, numSlots> buttonLabels (int state, bool standalone);

/** The active slot at a point, or -1. */
int slotAt (juce::Rectangle<float> card, int state, bool standalone, juce::Point<float> point);

/** A download's progress as a whole percentage, 0..100 (a value that is not a number reads as 0). */
int downloadPercent (float progress);

/** "37%  (12.3 MB / 45.6 MB)", "0%  (1.5 MB)" when the length is unknown, "0%" before any byte. */
juce::String progressLine (float progress, juce::int64 bytesReceived, juce::int64 totalBytes);

/** The title of a state, with the newest version's label where it names one. */
juce::String titleText (int state, const juce::String& latestVersionLabel);

/** The body of a state: release notes, the status text or the fixed texts, with their fallbacks. */
juce::String bodyText (int state, bool standalone, const juce::String& installedVersionLabel, const juce::String& releaseNotes, const juce::String& statusText);

/** The text shown when the installer could not be started (its start failed or its file changed). */
juce::String launchFailedText();
/** The text shown when the downloaded file no longer matches what was verified. */
juce::String installerChangedText();

} // namespace Brasmote::UpdateOverlayModel
