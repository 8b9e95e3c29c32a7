#pragma once

#include "engine/UiMeterSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <deque>
#include <functional>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The morph triangle: drag to set the voices' morph point between FOLEY, SIGNAL and WARP.
    While the orbit runs it shows the set point as the orbit's centre, the moving point the
    audio thread reports and a fading trail; the wheel then changes the orbit radius. */
class MorphTrianglePad : public juce::Component
{
public:
    explicit MorphTrianglePad (BrasmoteAudioProcessor& processor);
    ~MorphTrianglePad() override;

    /** After a press or drag changed the morph point. */
    std::function<void()> onChange;
    /** After the wheel changed the orbit radius (the owner repaints the radius bar); onChange is not called. */
    std::function<void()> onRadiusChanged;

    /** Takes the audio thread's values and grows the trail while the orbit runs. */
    void setMeterSnapshot (const UiMeterSnapshot& snapshot);
    void clearTrail();

    const std::deque<juce::Point<float>>& getTrail() const noexcept { return trail; }
    const UiMeterSnapshot& getMeters() const noexcept { return meters; }

    static constexpr size_t maxTrailPoints = 54;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    std::array<float, 5> lastShown {};
    void setPointAt (juce::Point<float> position);
    void paintTrail (juce::Graphics&);

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    std::deque<juce::Point<float>> trail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphTrianglePad)
};

} // namespace Brasmote
