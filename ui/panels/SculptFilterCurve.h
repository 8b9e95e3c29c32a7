#pragma once

#include "StaticLayer.h"
#include "engine/UiMeterSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The master sculpt filter's response over a logarithmic frequency axis with a handle at the
    cutoff. Click and drag set cutoff (across) and resonance (up), switching the filter on; while
    it is on the curve follows the modulated cutoff and morph of the meter snapshot. */
class SculptFilterCurve : public juce::Component
{
public:
    explicit SculptFilterCurve (BrasmoteAudioProcessor& processor);
    ~SculptFilterCurve() override;

    /** After a press or drag changed the filter. */
    std::function<void()> onChange;

    /** The audio thread's values; the owner replaces them on every timer tick. */
    UiMeterSnapshot meters;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Repaints when the curve it would draw differs from the one it drew last (the timer's test). */
    void repaintIfChanged();
    /** The well and its grid lines. */
    StaticLayer layer;

private:
    /** Cutoff, morph and resonance as drawn, with the filter's switch. */
    std::array<float, 4> shownCurve() const;
    std::array<float, 4> lastCurve {};
    void setFromPosition (juce::Point<float> position);

    BrasmoteAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SculptFilterCurve)
};

} // namespace Brasmote
