#pragma once

#include "ui/theme/MenuLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

namespace Brasmote::Theme
{

/** The labelled rotary knob of every continuous control: a themed slider with its name and
    value text below, a lock badge, an LFO badge with a modulation arc, and a context menu.
    It knows nothing of the processor: the owner connects the hooks and keeps it in step with
    the model (slider value without notification, setLocked, setLfoState). */
class XeltoKnob : public juce::Component
{
public:
    XeltoKnob (const juce::String& name,
        double minimum,
        double maximum,
        double defaultValue,
        std::function<juce::String (double)> formatter = {});
    ~XeltoKnob() override;

    /** The knob's value step: a thousandth. */
    static constexpr double stepsPerUnit = 1000.0;
    static constexpr double valueStep = 1.0 / stepsPerUnit;

    /** A model value (a float) placed on the knob's step grid, so a range or default from the model
        is the decimal it names (0.3, not 0.30000001). */
    static double onStepGrid (float value) noexcept { return std::round ((double) value * stepsPerUnit) / stepsPerUnit; }

    /** Context-menu item ids. */
    enum MenuItem
    {
        lockItem = 1,
        learnItem = 2,
        resetItem = 3,
        lfoItem = 4
    };

    std::function<void (double)> onValueChange;
    std::function<void (bool)> onLockToggled;
    std::function<void()> onLearnRequest;
    std::function<void (XeltoKnob&)> onLfoRequest;

    juce::Slider slider;
    juce::String name;
    double defaultValue;

    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked; }

    /** Called at the editor's timer rate with the knob LFO's enabled flag, shape and current
        deflection (a signed fraction of the range). Repaints only on a visible change. */
    void setLfoState (bool active, int shape, float offset);
    bool isLfoActive() const noexcept { return lfoActive; }
    int getLfoShape() const noexcept { return lfoShape; }
    float getLfoOffset() const noexcept { return lfoOffset; }

    /** The value text under the knob: the formatter's, or the value as a rounded percentage. */
    juce::String getValueText() const;

    /** The knob's context menu, as openContextMenu shows it. */
    juce::PopupMenu createContextMenu() const;
    /** Carries out a context-menu choice (0, dismissed, does nothing). */
    void handleContextMenuResult (int result);
    /** Shows the context menu asynchronously inside the enclosing plug-in editor. */
    void openContextMenu();
    /** Shows a popup menu; tests swap in one that keeps the menu instead of showing it. */
    MenuLauncher launchMenu = asyncMenuLauncher();

    /** The LFO badge's hit area in the knob's coordinates. */
    juce::Rectangle<float> getLfoBadgeHitArea() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    bool badgeHit (const juce::MouseEvent&) const;
    void paintLfoBadge (juce::Graphics&, juce::Rectangle<float> s, float k);

    bool locked = false;
    bool lfoActive = false;
    int lfoShape = 0;
    float lfoOffset = 0.0f;
    float paintedLfoOffset = 0.0f;
    bool hovered = false;
    bool lfoIconHovered = false;
    std::function<juce::String (double)> formatter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XeltoKnob)
};

} // namespace Brasmote::Theme
