#pragma once

#include "engine/UiMeterSnapshot.h"
#include "ui/overlays/MidiMapTargetItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The pattern editor of the "KIT & GROOVE" page. (Lanes, header row and menus come with the step
    matrix work; this holds what the editor touches.) */
class StepMatrixComponent : public juce::Component
{
public:
    explicit StepMatrixComponent (BrasmoteAudioProcessor& p) : processor (p)
    {
        const char* letters[] = { "A", "B", "C", "D" };
        for (size_t i = 0; i < bankButtons.size(); ++i)
            bankButtons[i].setButtonText (letters[i]);
        followButton.setClickingTogglesState (true);
        followButton.setToggleState (true, juce::dontSendNotification);
    }

    /** The lane grid inside the matrix's viewport. */
    class GridCanvas : public juce::Component
    {
    };

    std::function<void (int)> onVoiceSelected;
    std::function<void()> onVoiceCountChanged;
    std::function<void()> onVoiceChanged;

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    int selectedVoice = 0;
    bool follow = true;
    std::array<juce::TextButton, 4> bankButtons;
    juce::TextButton followButton { "FOLLOW" };
    GridCanvas grid;

    /** Re-reads the model into the header row and the grid. */
    void syncFromProcessor() {}

    /** Appends the lanes' learnable controls, in the editor's coordinates; nothing while hidden. */
    void appendMidiTargets (juce::Component&, std::vector<MidiMapTargetItem>&) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMatrixComponent)
};

} // namespace Brasmote
