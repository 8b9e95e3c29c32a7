#pragma once

#include "engine/model/VoiceKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::AuditionKeys
{

inline constexpr float plainVelocity = 0.88f;
inline constexpr float accentVelocity = 1.0f;
inline constexpr float ghostVelocity = 0.45f;

/** Whether a key is the given capital letter in either case, by key code or by the typed
    character: Linux gives a printable key its character as the code. */
inline bool isLetter (const juce::KeyPress& key, char upper)
{
    const int code = key.getKeyCode();
    const auto typed = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    return code == upper || code == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upper) || typed == (juce::juce_wchar) upper;
}

/** The voice (0..9) a key plays: the middle row A to ; (or :), letters in either case; -1 for
    any other key. */
inline int voiceFor (const juce::KeyPress& key)
{
    const int last = numVoices - 1;
    for (int v = 0; v < last; ++v)
        if (isLetter (key, voiceKeys[(size_t) v]))
            return v;

    const int code = key.getKeyCode();
    const auto typed = key.getTextCharacter();
    for (const char c : { voiceKeys[(size_t) last], lastVoiceShiftedKey })
        if (code == c || typed == (juce::juce_wchar) c)
            return last;
    return -1;
}

/** Shift plays an accent, Alt a ghost note, else a plain hit. */
inline float velocityFor (const juce::ModifierKeys& mods)
{
    if (mods.isShiftDown())
        return accentVelocity;
    if (mods.isAltDown())
        return ghostVelocity;
    return plainVelocity;
}

} // namespace Brasmote::AuditionKeys
