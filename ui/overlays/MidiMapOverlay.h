#pragma once

#include "engine/MidiMap.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/MenuLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

/** The MIDI-learn layer over the whole editor while map mode is on. It outlines the learnable
    controls the provider hands it, badges the mapped ones with their source, arms a learn on a
    click and offers a mapping menu on a right click. It keeps no state of its own: selection,
    arming and mappings live in the MidiMap, each read or written in one short hold of its lock
    that is released before anything is drawn or shown. */
class MidiMapOverlay : public juce::Component
{
public:
    using TargetItem = MidiMapTargetItem;

    /** Mapping menu item ids. */
    enum MenuItem
    {
        learnItem = 1,
        invertItem = 2,
        removeItem = 3,
        clearAllItem = 4,
        assignedItem = 99
    };

    explicit MidiMapOverlay (MidiMap& map);
    ~MidiMapOverlay() override;

    /** The learnable controls of the visible page, in list order (earlier items win overlaps). */
    std::function<std::vector<TargetItem>()> getTargets;
    /** Areas whose clicks reach the editor beneath (the page buttons and "MIDI MAP"). */
    std::function<std::vector<juce::Rectangle<int>>()> getPassThroughAreas;
    /** Shows a popup menu; tests swap in one that keeps the menu instead of showing it. */
    MenuLauncher launchMenu = asyncMenuLauncher();
    /** After each change of the map or the learn state. */
    std::function<void()> onChange;

    MidiMap* midiMap = nullptr;

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The mapping menu of an item, as a right click shows it. */
    juce::PopupMenu createMappingMenu (const TargetItem& item) const;
    /** Carries out a mapping-menu result for a target (0 for a dismissed menu). */
    void handleMenuResult (int result, MidiTarget target);

    /** Index of the first item containing the point (right and bottom edges excluded), or -1. */
    static int findItemAt (const std::vector<TargetItem>& items, juce::Point<float> point);
    /** "C#3" for note 61: the number clamped to 0..127, the octave from -2. */
    static juce::String noteName (int number);
    /** The menu's source text: "Any Ch Note C#3 (61)", "Ch 2 CC 74", "Any Ch Pitch Bend". */
    static juce::String sourceText (const MidiMapping& mapping);
    /** The badge's short source text: "C#3", "C2:CC74", "PB". */
    static juce::String badgeSourceText (const MidiMapping& mapping);
    /** The badge of an item with the given text, in overlay coordinates. */
    static juce::Rectangle<float> badgeBounds (const TargetItem& item, const juce::String& text);

private:
    void showMappingMenu (const TargetItem& item);
    void paintItem (juce::Graphics&, const TargetItem& item, float pulse) const;
    void changed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapOverlay)
};

} // namespace Brasmote
