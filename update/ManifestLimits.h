#pragma once

#include <juce_core/juce_core.h>

namespace xelto::ManifestLimits
{

/** A real manifest is a few hundred bytes; a body beyond this is refused unread. */
inline constexpr int maxBodyBytes = 64 * 1024;
/** The stored state file holds a few kilobytes; a larger one is not ours. */
inline constexpr juce::int64 maxStateFileBytes = 16 * maxBodyBytes;

/** Longest texts the service keeps and stores, whatever the server sends. */
inline constexpr int maxReleaseNotesChars = 16000;
inline constexpr int maxVersionChars = 64;
inline constexpr int maxAddressChars = 2048;
inline constexpr int maxChecksumChars = 128;

/** A build number: a whole number within int's range, or 0 for anything else (a fraction, a
    number beyond int, text), since the framework's own conversions overflow on such values. */
int buildNumber (const juce::var& value);

/** A switch: a boolean, or def for anything else. */
bool flag (const juce::var& value, bool def);

/** Prose (release notes): trimmed and cut to at most maxChars characters. */
juce::String capped (const juce::String& text, int maxChars);

/** A value that must not be cut (a version, an address, a checksum): trimmed, or empty when it is
    longer than maxChars, since a shortened one would name something else. */
juce::String wholeOrNothing (const juce::String& text, int maxChars);

} // namespace xelto::ManifestLimits
