#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BrasmoteTests
{

/** A mouse event as 'target' would receive it at a point in its own coordinates, its press
    having begun at pressedAt, for calling a component's mouse handlers directly. */
inline juce::MouseEvent mouseEventPressedAt (juce::Component& target,
    juce::Point<float> pressedAt,
    juce::Point<float> position,
    juce::ModifierKeys mods,
    int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
        position,
        mods,
        juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY,
        &target,
        &target,
        now,
        pressedAt,
        now,
        clicks,
        false);
}

/** A press (or release) at a point in target's coordinates. */
inline juce::MouseEvent mouseEventAt (juce::Component& target,
    juce::Point<float> position,
    juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
    int clicks = 1)
{
    return mouseEventPressedAt (target, position, position, mods, clicks);
}

/** A left-button drag event whose press began at 'from', in target's coordinates. */
inline juce::MouseEvent dragEvent (juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    return mouseEventPressedAt (target, from, to, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1);
}

inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
inline juce::ModifierKeys altLeftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier); }
inline juce::ModifierKeys noButtons() { return {}; }

/** A key press; letters are lower case, as Linux delivers them. */
inline juce::KeyPress keyPress (int keyCode, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
{
    return juce::KeyPress (keyCode, mods, character);
}

inline juce::KeyPress commandKey (char letter)
{
    return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) letter),
        juce::ModifierKeys::commandModifier,
        0);
}

} // namespace BrasmoteTests
