#pragma once

#include "ui/theme/BrasmoteLookAndFeel.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace BrasmoteTests
{

/** A component that runs a painter over its bounds; used for states only the mouse reaches
    (hover, a highlighted menu row), which the sheet paints by calling the painters directly. */
class PainterComponent : public juce::Component
{
public:
    explicit PainterComponent (std::function<void (juce::Graphics&, juce::Rectangle<float>)> p) : painter (std::move (p)) {}
    void paint (juce::Graphics& g) override { painter (g, getLocalBounds().toFloat()); }

private:
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> painter;
};

/** Every themed widget in its states on one window-coloured sheet, for looking at (the
    screenshot artefact) and for pixel checks at the named places below. Not shipped. */
class WidgetSheet : public juce::Component
{
public:
    WidgetSheet();
    ~WidgetSheet() override;

    void paint (juce::Graphics&) override;

    /** A menu with a header, ticked, disabled, sub-menu and shortcut items. */
    static juce::PopupMenu buildSampleMenu();

    // Named places, in sheet coordinates.
    static juce::Point<int> backgroundPoint() { return { 8, 540 }; } // bare window background
    static juce::Point<int> onBodyPoint() { return { 132, 30 }; } // the on button's body, beside its text
    static juce::Point<int> offBodyPoint() { return { 24, 30 }; } // the off button's body
    static juce::Point<int> litMajorTickPoint() { return { 323, 112 }; } // 12 o'clock tick of the 150 px knob (lit)
    static juce::Point<int> unlitMajorTickPoint() { return { 495, 112 }; } // same tick of the 150 px knob at 0

    static constexpr int width = 1000;
    static constexpr int height = 548;

    Brasmote::Theme::BrasmoteLookAndFeel lookAndFeel;

    juce::TextButton offButton { "OFF" }, onButton { "ON" }, disabledButton { "DISABLED" }, clearOnColourButton { "CLEAR ON" };
    juce::TextButton hoverModel { "HOVER" }; // not shown: the highlighted painter draws it
    juce::ComboBox combo;
    std::vector<std::unique_ptr<Brasmote::Theme::HardwareIconButton>> iconButtons;
    std::vector<std::unique_ptr<Brasmote::Theme::XeltoKnob>> knobs;
    std::vector<std::unique_ptr<PainterComponent>> painters;

private:
    PainterComponent& addPainter (juce::Rectangle<int> bounds, std::function<void (juce::Graphics&, juce::Rectangle<float>)>);
    Brasmote::Theme::XeltoKnob& addKnob (int side, juce::Point<int> at, double value);
};

} // namespace BrasmoteTests
