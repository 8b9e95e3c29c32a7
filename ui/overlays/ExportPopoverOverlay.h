#pragma once

#include "ui/overlays/OverlayComponent.h"
#include "ui/overlays/SaveDialog.h"
#include "ui/theme/HardwareIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The card below the EXPORT button: loop length and pattern scope, and the loop as a WAV and as a
    MIDI file, each dragged from a handle straight into another program or saved through a dialog.
    The processor renders and writes the files; the card chooses their inputs and names. */
class ExportPopoverOverlay : public OverlayComponent
{
public:
    /** A grip that starts an operating-system file drag of the file its provider makes, once per
        press, when the pointer has moved past dragThreshold pixels. */
    class DragHandle : public juce::Component
    {
    public:
        /** Starts the drag of one existing file (the desktop's file drag; tests replace it); true
            when a drag began. */
        using DragStarter = std::function<bool (const juce::File&, juce::Component& source)>;

        static constexpr int dragThreshold = 4;

        DragHandle (const juce::String& labelText, juce::Colour accent, std::function<juce::File()> provider);

        void paint (juce::Graphics& g) override;
        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        /** The operating system's file drag (XDND on Linux), not movable, no completion callback. */
        static bool startExternalDrag (const juce::File& file, juce::Component& source);

        juce::String label;
        juce::Colour accentColour;
        std::function<juce::File()> fileProvider;
        bool hovered = false;
        bool dragging = false;
        DragStarter startDrag = startExternalDrag;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragHandle)
    };

    /** Every rectangle of the overlay, from its size and the EXPORT button's bounds. */
    struct Layout
    {
        juce::Rectangle<int> card, close, currentBank, chain, wavHandle, saveWav, midiHandle, saveMidi;
        std::array<juce::Rectangle<int>, 4> bars;
    };

    static constexpr int cardWidth = 376;
    static constexpr int cardHeight = 316;
    static constexpr std::array<int, 4> barCounts { 1, 2, 4, 8 };

    static Layout layoutFor (int width, int height, juce::Rectangle<int> anchor);
    /** "1 BAR", "2 BARS", ... */
    static juce::String barText (int bars);
    /** The dialog's suggestion: base + "_" + bars + "bars" + extension in the recordings folder. */
    static juce::File defaultSaveFile (const juce::File& folder, const juce::String& baseName, int bars, const juce::String& extension);

    explicit ExportPopoverOverlay (BrasmoteAudioProcessor& p);
    ~ExportPopoverOverlay() override;

    /** Re-reads the processor's export settings into the bar and scope buttons. */
    void syncExportControls();
    void saveWavWithDialog();
    void saveMidiWithDialog();

    void paint (juce::Graphics& g) override;
    void resized() override;

    BrasmoteAudioProcessor* processor = nullptr;
    juce::Rectangle<int> anchorArea, cardArea;
    std::unique_ptr<Theme::HardwareIconButton> closeButton;
    std::array<juce::TextButton, 4> barButtons;
    juce::TextButton currentBankButton { "CURRENT BANK" };
    juce::TextButton chainButton { "A-D CHAIN" };
    std::unique_ptr<DragHandle> wavHandle;
    juce::TextButton saveWavButton { "SAVE..." };
    std::unique_ptr<DragHandle> midiHandle;
    juce::TextButton saveMidiButton { "SAVE..." };
    std::unique_ptr<juce::FileChooser> fileChooser;

    /** How the dialogs open and how a replacement is confirmed; tests answer them directly. */
    SaveDialog::Launcher launchSaveDialog;
    SaveDialog::OverwriteQuestion askToReplace;

protected:
    juce::Rectangle<int> getCardBounds() const override { return cardArea; }

private:
    enum class LoopKind
    {
        wav,
        midi
    };

    void saveWithDialog (LoopKind kind);
    void exportInto (LoopKind kind, const juce::File& target, int bars);
    void paintCard (juce::Graphics& g, juce::Rectangle<float> card);
    void paintTexts (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPopoverOverlay)
};

} // namespace Brasmote
