#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::AuditionKeys
{

inline constexpr float plainVelocity = 0.88f;
inline constexpr float accentVelocity = 1.0f;
inline constexpr float ghostVelocity = 0.45f;

/** The voice (0..9) a key plays: the middle row A to ; (or :). Letters match in either case,
    by key code or by the typed character, since Linux gives a printable key its character as
    the code. -1 for any other key. */
inline int voiceFor (const juce::KeyPress& key)
{
    static constexpr char letters[] = "ASDFGHJKL";
    const int code = key.getKeyCode();
    const auto typed = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());

    for (int v = 0; v < 9; ++v)
    {
        const int upper = letters[v];
        const int lower = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upper);
        if (code == upper || code == lower || typed == (juce::juce_wchar) upper)
            return v;
    }

    if (code == ';' || code == ':' || typed == ';' || typed == ':')
        return 9;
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
