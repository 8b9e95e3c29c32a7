#pragma once

#include "engine/UiMeterSnapshot.h"
#include "ui/overlays/MidiMapTargetItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The voice pads of the "KIT & GROOVE" page. (Pads, drags and menus come with the chamber field
    work; this holds what the editor touches.) */
class ChamberFieldComponent : public juce::Component
{
public:
    explicit ChamberFieldComponent (BrasmoteAudioProcessor& p) : processor (p) {}

    std::function<void (int)> onVoiceSelected;
    std::function<void()> onChanged;

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    int selectedVoice = 0;

    /** Appends the pads as learnable targets, in the editor's coordinates; nothing while hidden. */
    void appendMidiTargets (juce::Component&, std::vector<MidiMapTargetItem>&) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChamberFieldComponent)
};

} // namespace Brasmote
