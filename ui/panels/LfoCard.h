#pragma once

#include "StaticLayer.h"
#include "engine/MidiMap.h"
#include "engine/model/EngineState.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The card of one master LFO: power, shape, rate, target and signed depth, its lock and dice,
    and the LFO's current output as a small bipolar meter. */
class LfoCard : public juce::Component
{
public:
    LfoCard (BrasmoteAudioProcessor& processor, int lfoIndex);
    ~LfoCard() override;

    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;

    /** Shows an LFO record and its lock flag. */
    void syncFromLfo (const MasterLfo& lfo, bool locked);

    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const;

    /** The output the meter shows; the owner writes it from the meter snapshot. */
    float lfoOutput = 0.0f;

    int getLfoIndex() const noexcept { return index; }
    const MasterLfo& getShownLfo() const noexcept { return shown; }
    juce::Rectangle<int> getMeterArea() const noexcept { return meterArea; }

    /** The card, its title and the meter's well: all but the meter's bar. */
    StaticLayer layer;

    static juce::StringArray shapeNames();
    static juce::StringArray targetNames();

    void paint (juce::Graphics&) override;
    void resized() override;

    Theme::HardwareIconButton lockButton { "LfoLock", Theme::HardwareIconButton::padlock };
    Theme::HardwareIconButton diceButton { "LfoDice", Theme::HardwareIconButton::dice };
    Theme::HardwareIconButton powerButton { "LfoPower", Theme::HardwareIconButton::power };
    juce::ComboBox shapeBox, rateBox, targetBox;
    Theme::XeltoKnob depthKnob;

private:
    void paintStaticLayer (juce::Graphics&) const;
    void editLfo (const std::function<void (MasterLfo&)>& change);
    void resyncFromModel();
    void setLockState (bool locked);

    BrasmoteAudioProcessor& processor;
    const int index;
    MasterLfo shown;
    juce::Rectangle<int> meterArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoCard)
};

} // namespace Brasmote
