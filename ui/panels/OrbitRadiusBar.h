#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The orbit radius as a horizontal bar: a press or drag sets it (and switches the orbit on),
    a double-click restores the default, the wheel nudges it. */
class OrbitRadiusBar : public juce::Component
{
public:
    explicit OrbitRadiusBar (BrasmoteAudioProcessor& processor);
    ~OrbitRadiusBar() override;

    std::function<void()> onChange;

    /** Sets the radius from a mouse x in bar coordinates and switches the orbit on. */
    void setRadiusFromX (float x);

    bool isHovered() const noexcept { return hovered; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    void changed();

    BrasmoteAudioProcessor& processor;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbitRadiusBar)
};

} // namespace Brasmote
