/*
 * Builds a knob from a control's description, snapping both range ends and the reset value to the
 * knob's step grid.
 */
#include "ControlKnob.h"

#include "ValueTexts.h"

namespace Brasmote
{

std::unique_ptr<Theme::XeltoKnob> makeControlKnob (const ControlSpec& control)
{
    using Knob = Theme::XeltoKnob;
    std::function<juce::String (double)> text;
    // ValueText::none yields nullptr, leaving text empty.
    if (const auto formatter = ValueTexts::formatterFor (control.text))
        text = formatter;
    return std::make_unique<Knob> (control.label, Knob::onStepGrid (control.controlFrom), Knob::onStepGrid (control.controlTo()), Knob::onStepGrid (control.resetDefault), std::move (text));
}

} // namespace Brasmote
