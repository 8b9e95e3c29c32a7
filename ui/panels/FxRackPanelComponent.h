#pragma once

#include "FxSlotCard.h"
#include "StaticLayer.h"

#include "engine/MidiMap.h"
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

/** The effects-rack half of the "MASTER & FX" page: the dry level with its readout, the rack
    templates, "RANDOMIZE FX RACK" and the rack lock above the four serial slot cards. It keeps
    no model: every control reads a record, changes one field and writes it back. */
class FxRackPanelComponent : public juce::Component
{
public:
    using FxSlotCard = Brasmote::FxSlotCard;

    explicit FxRackPanelComponent (BrasmoteAudioProcessor& processor);
    ~FxRackPanelComponent() override;

    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;
    std::function<void (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)> onKnobLfoRequest;

    /** Re-reads the rack, the dry level and the locks. */
    void syncFromProcessor();

    /** Appends the panel's learnable controls (none while it is hidden), in editor coordinates. */
    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const;

    FxSlotCard& getCard (int s) { return *cards[(size_t) juce::jlimit (0, numFxSlots - 1, s)]; }
    /** Knob k (0..3) of effect slot s (0..3), or nullptr outside them; the editor keeps its LFO
        badge (knob LFO 89 + 4s + k) current. */
    Theme::XeltoKnob* getSlotKnob (int s, int k) noexcept;
    juce::Rectangle<int> getDryReadoutArea() const noexcept { return dryReadoutArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Lays the panel opaque over what the editor paints under it, and its slot cards over the panel. */
    void setBackdrop (Backdrop backdrop);
    /** The panel and its title: all but the dry readout. */
    StaticLayer layer;

    juce::Slider dryKnob;
    juce::ComboBox templateBox;
    juce::TextButton randomizeButton { "RANDOMIZE FX RACK" };
    Theme::HardwareIconButton rackLock { "FxRackLock", Theme::HardwareIconButton::padlock };
    std::array<std::unique_ptr<FxSlotCard>, numFxSlots> cards;

private:
    void configureHeader();
    void repaintDryReadout();
    void paintStaticLayer (juce::Graphics&) const;

    BrasmoteAudioProcessor& processor;
    juce::Rectangle<int> dryReadoutArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxRackPanelComponent)
};

} // namespace Brasmote
