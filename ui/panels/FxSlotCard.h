#pragma once

#include "StaticLayer.h"
#include "engine/MidiMap.h"
#include "engine/model/EngineState.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/MenuLauncher.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** One serial slot of the effects rack: chooses the effect type (menu, "<" and ">"), switches
    the slot, locks or randomises it, and shows four knobs labelled after the effect. */
class FxSlotCard : public juce::Component
{
public:
    /** Shows a popup menu; tests swap in one that keeps the menu instead of showing it. */
    MenuLauncher launchMenu = asyncMenuLauncher();

    static constexpr int numKnobs = knobsPerFxSlot;
    using KnobLocks = std::array<bool, numKnobs>;

    FxSlotCard (BrasmoteAudioProcessor& processor, int slotIndex);
    ~FxSlotCard() override;

    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;
    std::function<void (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)> onKnobLfoRequest;

    /** Shows a slot record with its lock flags: the dice-lock flag (rack or slot locked), the
        slot's own lock and its four knob locks. */
    void syncSlot (const FxSlot& slot, bool diceLocked, bool slotLocked, const KnobLocks& knobLocks);

    /** "<" (-1) or ">" (+1): the next effect type from the shown one, switched on. */
    void stepEffectType (int direction);
    /** Shows the effect menu under its button, inside the enclosing plug-in editor. */
    void openEffectMenu();
    /** What the effect menu's choice does: 0 (dismissed) nothing, else type = id - 1. */
    void applyEffectMenuResult (int itemId);

    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const;

    int getSlotIndex() const noexcept { return slot; }
    const FxSlot& getShownSlot() const noexcept { return shown; }
    bool isShownSlotActive() const noexcept { return shown.enabled && shown.type != 0; }

    /** Everything the card paints itself: its knobs repaint over it at the timer's rate. */
    StaticLayer layer;
    Theme::XeltoKnob& getKnob (int k) { return *knobs[(size_t) juce::jlimit (0, numKnobs - 1, k)]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton prevButton { "<" }, menuButton { "EMPTY / BYPASS" }, nextButton { ">" };
    Theme::HardwareIconButton lockButton { "SlotLock", Theme::HardwareIconButton::padlock };
    Theme::HardwareIconButton diceButton { "Dice", Theme::HardwareIconButton::dice };
    Theme::HardwareIconButton powerButton { "Power", Theme::HardwareIconButton::power };
    std::array<std::unique_ptr<Theme::XeltoKnob>, numKnobs> knobs;

private:
    void paintStaticLayer (juce::Graphics&) const;
    /** Writes the slot with one change applied, then shows what was written. */
    void writeSlot (const std::function<void (FxSlot&)>& change);
    /** Shows a slot record with the current locks. */
    void syncWithCurrentLocks (const FxSlot& record);
    void connectKnob (int k);

    BrasmoteAudioProcessor& processor;
    const int slot;
    FxSlot shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxSlotCard)
};

} // namespace Brasmote
