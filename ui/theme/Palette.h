#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

// The theme's fixed colours. Everything the editor paints picks from these (or from an ARGB
// value written next to the drawing code when it is a one-off shade).
inline const juce::Colour accent { 0xffe2b55a }; // gold: locks, MIDI handle, field and grid markers
inline const juce::Colour accentBlue { 0xff76a6f5 }; // ticks, section headers, knob-LFO badge and arc
inline const juce::Colour accentBlueDeep { 0xff4d82e0 }; // highlighted fill, default on-colour
inline const juce::Colour accentIce { 0xffd8e2f0 };
inline const juce::Colour statusGreen { 0xff6fbfa6 };
inline const juce::Colour statusAmber { 0xffdcc08e };
inline const juce::Colour statusRed { 0xffd9646a };
inline const juce::Colour heart { 0xffe54854 };
inline const juce::Colour record { 0xffe54854 };
inline const juce::Colour midiMapped { 0xff4deeea };
inline const juce::Colour midiLearn { 0xff8b74ff };
inline const juce::Colour textPrimary { 0xfff3f3f6 };
inline const juce::Colour textSecondary { 0xffd2d3da };
inline const juce::Colour textMuted { 0xff8a8c95 };
inline const juce::Colour textDisabled { 0xff52545d };
inline const juce::Colour outlineStrong { 0xff383940 };
inline const juce::Colour outline { 0xff292a30 };
inline const juce::Colour bgHover { 0xff28282e };
inline const juce::Colour bgCardHigh { 0xff222227 };
inline const juce::Colour bgWidget { 0xff1e1e22 };
inline const juce::Colour bgWindow { 0xff1b1b1e };
inline const juce::Colour bgCardLow { 0xff19191d };
inline const juce::Colour bgPanel { 0xff141417 };
inline const juce::Colour bgDeep { 0xff101013 };
inline const juce::Colour bgInset { 0xff0a0a0d };

} // namespace Brasmote::Theme
