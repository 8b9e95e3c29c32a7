#include "BrasmoteAudioProcessorEditor.h"

// A host automating a parameter changes the sound without the editor's knowing: each tick the
// controls of the host parameters are compared with the parameters, and only the ones out of
// step are set and repainted.

namespace Brasmote
{

namespace
{
    /** Whether control shows something else than p holds. A parameter keeps values on its own
        grid and a control on its step, so a difference either of them explains is none. */
    bool outOfStep (const juce::Slider& control, const juce::AudioParameterFloat& p)
    {
        const double shown = control.getValue();
        const float held = p.get();
        const bool parameterDiffers = p.convertFrom0to1 (p.convertTo0to1 ((float) shown)) != held;
        const auto controlRange = juce::NormalisableRange<double> (control.getMinimum(), control.getMaximum(), control.getInterval());
        const bool controlDiffers = controlRange.snapToLegalValue (held) != shown;
        return parameterDiffers && controlDiffers;
    }
} // namespace

void BrasmoteAudioProcessorEditor::syncControlsWithHostParameters()
{
    namespace Index = HostParameters::Index;
    struct Shown
    {
        int parameter;
        juce::Slider& control;
        juce::Component& face; // what paints the value
    };
    const auto knob = [] (int parameter, Theme::XeltoKnob& k)
    { return Shown { parameter, k.slider, k }; };

    const Shown shown[] = {
        knob (Index::globalSignal, *globalKnobs[0]),
        knob (Index::globalAlien, *globalKnobs[1]),
        knob (Index::tightness, *globalKnobs[2]),
        knob (Index::density, *globalKnobs[3]),
        knob (Index::gravity, *globalKnobs[4]),
        knob (Index::masterGain, *globalKnobs[(size_t) outputKnob]),
        knob (Index::sculptCutoff, *sculptPanel.getFilterKnob (0)),
        knob (Index::sculptReso, *sculptPanel.getFilterKnob (1)),
        knob (Index::sculptMorph, *sculptPanel.getFilterKnob (2)),
        { Index::fxDryLevel, fxRackPanel.dryKnob, fxRackPanel },
        { Index::bpm, tempoKnob, tempoKnob },
    };

    for (const auto& s : shown)
    {
        const auto* p = processor.getHostParameter (s.parameter);
        // A control in the user's hand is the source of the change, not its reader.
        if (p == nullptr || s.control.isMouseButtonDown() || ! outOfStep (s.control, *p))
            continue;

        s.control.setValue (p->get(), juce::dontSendNotification);
        s.face.repaint();
    }
}

} // namespace Brasmote
