#pragma once

#include "StaticLayer.h"
#include "StepMatrixGeometry.h"
#include "engine/UiMeterSnapshot.h"
#include "ui/common/MidiMapTargetItem.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/MenuLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The pattern editor of the kit page: a header row (edit bank, follow, chain mode, copy, fill,
    bank dice and lock, add voice) above one lane row per active voice, which a vertical-only
    viewport scrolls. It keeps no copy of the model between events: every gesture reads and
    writes one record through the processor. */
class StepMatrixComponent : public juce::Component
{
public:
    explicit StepMatrixComponent (BrasmoteAudioProcessor& processorToEdit);
    ~StepMatrixComponent() override;

    /** The lane grid that the viewport scrolls. */
    class GridCanvas : public juce::Component, private juce::Timer
    {
    public:
        explicit GridCanvas (StepMatrixComponent& ownerComponent);
        ~GridCanvas() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        /** Repaints when the rows would show something else than they showed (the timer's test). */
        void repaintIfChanged();

        /** The lane row height for the active voices and the viewport's height. */
        float rowHeight() const;
        void updateHover (juce::Point<float> position);

        /** The length menu, built unshown: the lane lengths offered, `current` ticked. */
        static juce::PopupMenu buildLengthMenu (int current);
        /** What a length-menu result does for the lane captured when the menu opened. */
        void applyLengthMenuResult (int bank, int voice, int result);
        void openLengthPopupMenu (int bank, int voice, int current);

        StepMatrixComponent& owner;
        /** The rows as last painted; painted again only when what they show changed. */
        StaticLayer layer { StaticLayer::Kind::laidOver };
        int hoverZone = 0; // 0 none, 1 send bar, 2 length field, 3 lane-end handle
        int hoverRow = -1;
        int dragMode = 0; // 0 none, 1 send bar, 2 length field, 3 lane-end handle
        int dragRow = -1;
        juce::Point<float> dragStart;
        float dragStartSend = 1.0f;
        int dragStartLength = 16;
        bool lengthDragMoved = false;
        /** The lane whose length menu opens once the double-click interval passes without a
            second click (a double click resets the length instead). */
        int pendingMenuBank = -1, pendingMenuRow = -1;

    private:
        int voiceCount() const;
        int editBank() const;
        void pressLabel (int row);
        void toggleFlag (int row, int button);
        void pressSend (int row, float x, bool right);
        void pressLength (int row, bool right);
        void pressRemove (int row);
        void pressSteps (int row, float x, bool right);
        void toggleSend (int row);
        void timerCallback() override;
        /** What one lane row shows, read once per paint. */
        struct RowState
        {
            VoiceParams voice;
            Lane lane;
            bool lit = false;
            int playheadStep = -1;
        };
        void paintRow (juce::Graphics& g, int row, int voiceCount, const RowState& state, float h, float s);
        /** The label, flag buttons, dice, send bar, length field and remove cross of a row. */
        void paintRowControls (juce::Graphics& g, int row, int voiceCount, const RowState& state, const StepMatrixGeometry::Row& r);
        void paintStep (juce::Graphics& g, int step, const RowState& state, const StepMatrixGeometry::Row& r, float stepWidth);
        /** What the timer moves in a row, each repainted on its own: the key badge's light and
            the playhead. */
        struct Motion
        {
            bool lit = false;
            int playheadStep = -1;
            bool operator== (const Motion& o) const noexcept { return lit == o.lit && playheadStep == o.playheadStep; }
            bool operator!= (const Motion& o) const noexcept { return ! operator== (o); }
        };
        /** What the grid shows: what every row depends on, then each row's own part and motion. */
        struct Shown
        {
            juce::MemoryBlock common;
            std::vector<juce::MemoryBlock> rows;
            std::vector<Motion> motion;
            juce::MemoryBlock whole() const;
            bool operator== (const Shown& o) const { return common == o.common && rows == o.rows && motion == o.motion; }
        };
        /** Reads every row's state and the key of everything the rows show. */
        Shown shownRows (std::array<RowState, numVoices>& rows);
        /** The parts of rows (with room for what they draw past their edges) that differ between
            two; empty when every row must be painted. */
        juce::RectangleList<int> changedRows (const Shown& before, const Shown& now) const;
        /** The key badge on a row's label, with its outline. */
        juce::Rectangle<int> keyBadgeArea (int row) const;
        /** A step cell's column of the row, from the middle of the gap before it to that after it. */
        juce::Rectangle<int> stepArea (int row, int step) const;
        Shown lastShown, lastPainted;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridCanvas)
    };

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Repaints the playing-bank dots under the bank buttons, all that this component paints
        itself, when the playing bank or the transport changed since they were painted. */
    void repaintBankDots();

    /** Re-reads the processor: header states, the add-voice button and the grid's size. */
    void syncFromProcessor();

    /** Adds the learnable controls in editor coordinates; rows scrolled out of view offer none. */
    void appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& out);

    /** The add-voice menu, built unshown: one sub-menu per family with its models. */
    static juce::PopupMenu buildAddVoiceMenu();
    /** What an add-voice menu result does. */
    void applyAddVoiceMenuResult (int result);

    std::function<void (int)> onVoiceSelected;
    std::function<void()> onVoiceCountChanged;
    std::function<void()> onVoiceChanged;
    /** Shows this panel's menus; asynchronous, so results may arrive after the panel is gone. */
    MenuLauncher showMenu = asyncMenuLauncher();

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;
    int selectedVoice = 0;
    bool follow = true;

    std::array<juce::TextButton, 4> bankButtons;
    juce::TextButton followButton { "FOLLOW" };
    juce::ComboBox chainBox;
    juce::TextButton copyButton { "COPY -> NEXT" };
    juce::TextButton fillButton { "FILL B-D" };
    Theme::HardwareIconButton randomBankButton { "RandBank", Theme::HardwareIconButton::dice };
    Theme::HardwareIconButton seqLockButton { "SeqLock", Theme::HardwareIconButton::padlock };
    juce::TextButton addSoundButton { "+ ADD SOUND" };
    juce::Viewport viewport;
    GridCanvas grid { *this };

private:
    std::pair<bool, int> shownDots { false, -1 }; // transport and playing bank as the dots show them
    void openAddVoiceMenu();
    void layoutGrid();
    void configureHeader();

    void bankClicked (int bank);
    void followClicked();
    void chainChanged();
    void copyClicked();
    void fillClicked();
    void randomBankClicked();
    void seqLockClicked();

    /** Reads the globals, lets change alter them and writes the record back. */
    template <typename Change>
    void changeGlobals (Change&& change);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMatrixComponent)
};

} // namespace Brasmote
