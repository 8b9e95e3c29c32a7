#pragma once

#include "LfoCard.h"
#include "MorphTrianglePad.h"
#include "OrbitRadiusBar.h"
#include "SculptFilterCurve.h"
#include "StaticLayer.h"

#include "engine/MidiMap.h"
#include "engine/UiMeterSnapshot.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The upper half of the "MASTER & FX" page: the morph column (triangle pad, readout, orbit
    row), the master sculpt filter column (curve and four knobs) and the two master LFO cards.
    It keeps no model: every control reads a record from the processor, changes a field and
    writes it back; between actions it shows the audio thread's modulated values. */
class SculptPanelComponent : public juce::Component
{
public:
    using LfoCard = Brasmote::LfoCard;
    using MorphTrianglePad = Brasmote::MorphTrianglePad;
    using OrbitRadiusBar = Brasmote::OrbitRadiusBar;
    using SculptFilterCurve = Brasmote::SculptFilterCurve;

    explicit SculptPanelComponent (BrasmoteAudioProcessor& processor);
    ~SculptPanelComponent() override;

    std::function<void()> onMorphChanged;
    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;
    std::function<void (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)> onKnobLfoRequest;

    /** Re-reads the model into every control. */
    void syncFromProcessor();
    /** Re-reads the sculpt filter into the power button and the four knobs. */
    void syncFilterControls();
    /** The audio thread's values for the readout, the pad's trail, the curve and the LFO meters. */
    void setMeterSnapshot (const UiMeterSnapshot& snapshot);

    /** Appends the panel's learnable controls (none while it is hidden), in editor coordinates. */
    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const;

    static constexpr int numFilterKnobs = 4;
    /** Filter knob k (0 CUTOFF .. 3 DRIVE), or nullptr outside 0..3; the editor keeps its LFO
        badge (knob LFO 85 + k) current. */
    Theme::XeltoKnob* getFilterKnob (int k) noexcept { return juce::isPositiveAndBelow (k, numFilterKnobs) ? filterKnobs[(size_t) k].get() : nullptr; }

    juce::Rectangle<int> getMorphArea() const noexcept { return morphArea; }
    juce::Rectangle<int> getFilterArea() const noexcept { return filterArea; }
    const UiMeterSnapshot& getMeters() const noexcept { return meters; }
    /** The readout text: the weights of the moving point while the orbit runs, else the set point's. */
    juce::String getReadoutText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Lays the panel opaque over what the editor paints under it, and its LFO cards over the panel. */
    void setBackdrop (Backdrop backdrop);
    /** The panel, its two cards and their titles: all but the morph readout. */
    StaticLayer layer;

    // Children, public so the editor and the tests can reach them.
    Theme::HardwareIconButton morphLock { "MorphLock", Theme::HardwareIconButton::padlock };
    Theme::HardwareIconButton morphDice { "MorphDice", Theme::HardwareIconButton::dice };
    MorphTrianglePad pad;
    juce::TextButton orbitButton { "ORBIT" };
    juce::ComboBox orbitRateBox;
    OrbitRadiusBar radiusBar;
    Theme::HardwareIconButton filterLock { "FilterLock", Theme::HardwareIconButton::padlock };
    Theme::HardwareIconButton filterDice { "FilterDice", Theme::HardwareIconButton::dice };
    Theme::HardwareIconButton filterPower { "FilterPower", Theme::HardwareIconButton::power };
    SculptFilterCurve curve;
    std::array<std::unique_ptr<Theme::XeltoKnob>, numFilterKnobs> filterKnobs;
    LfoCard lfoCardA, lfoCardB;

private:
    void configureMorphColumn();
    void configureFilterColumn();
    void configureLfoCards();
    void editMasterFx (const std::function<void (MasterFxParams&)>& change);
    void repaintReadout();
    juce::MemoryBlock staticLayerKey() const;
    void paintStaticLayer (juce::Graphics&) const;
    bool readoutFollowsOrbit() const;

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    juce::Rectangle<int> morphArea, filterArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SculptPanelComponent)
};

} // namespace Brasmote
