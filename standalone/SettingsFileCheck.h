#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace Brasmote::SettingsFileCheck
{

/** The settings file is a few kilobytes; a larger one is not ours. */
inline constexpr std::size_t maxSettingsBytes = 4 * 1024 * 1024;

/** True when the framework's settings reader may read this text: an XML properties document that
    the reader of untrusted XML accepts, each of whose values the framework will parse again as XML
    (on every save) holds no markup or is itself accepted by that reader. */
bool isAcceptable (const void* data, std::size_t size);

/** Checks the settings file before the framework reads it. A refused file is moved aside to
    "Brasmote.settings.bad" beside it (replacing an older one), so the program starts with defaults
    and the user's file is kept to look at. Returns true when the file was set aside; false when
    it is absent or acceptable, or when it could be neither moved nor deleted. */
bool setAsideIfRefused (const juce::File& settingsFile);

} // namespace Brasmote::SettingsFileCheck
