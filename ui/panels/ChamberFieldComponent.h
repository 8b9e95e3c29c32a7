#pragma once

#include "StaticLayer.h"
#include "engine/UiMeterSnapshot.h"
#include "engine/model/EngineState.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/MenuLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The kit page's voice overview: one round pad per active voice around a core. A click plays
    and selects a voice, a drag morphs its material (x) and tension (y), a right click opens its
    menu and the dice on the selected or hovered pad re-rolls its sound. Pads, spokes and core
    move with the meter snapshot that the editor's timer hands over. */
class ChamberFieldComponent : public juce::Component
{
public:
    explicit ChamberFieldComponent (BrasmoteAudioProcessor& processorToEdit);
    ~ChamberFieldComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    /** Repaints when what the field would show differs from what it showed (the timer's test). */
    void repaintIfChanged();

    /** Adds one voice-trigger target per pad, outlined by the pad's circle, in editor coordinates. */
    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& out);

    /** The voice menu of a pad, built unshown for the voice's record. */
    static juce::PopupMenu buildVoiceMenu (const VoiceParams& voice);
    /** What a voice-menu result does for voice v. */
    void applyVoiceMenuResult (int voice, int result);

    std::function<void (int)> onVoiceSelected;
    std::function<void()> onChanged;
    /** Shows this panel's menus; asynchronous, so results may arrive after the panel is gone. */
    MenuLauncher showMenu = asyncMenuLauncher();

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    int selectedVoice = 0;
    int hoveredVoice = -1;
    int dragVoice = -1;
    /** Title, well, dot grid and rings: they change only with the size. */
    StaticLayer layer { StaticLayer::Kind::laidOver };
    juce::Point<float> lastMousePos;
    juce::Point<float> dragStart;
    VoiceParams dragStartVoice;

private:
    juce::Rectangle<float> fieldBounds() const;
    int padAt (juce::Point<float> position, int voiceCount, juce::Rectangle<float> field) const;
    bool pressDice (juce::Point<float> position);
    void openVoiceMenu (int voice);
    void notifySelected (int voice);
    void notifyChanged();

    /** Everything the pads, spokes and core are drawn from. */
    juce::MemoryBlock shownState() const;
    juce::MemoryBlock lastShown;
    void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> field);
    void paintCore (juce::Graphics& g, juce::Rectangle<float> field);
    void paintPad (juce::Graphics& g, int index, int voiceCount, juce::Rectangle<float> field);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChamberFieldComponent)
};

} // namespace Brasmote
