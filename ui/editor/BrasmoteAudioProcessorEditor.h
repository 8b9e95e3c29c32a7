#pragma once

#include "engine/MidiMap.h"
#include "engine/UiMeterSnapshot.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/editor/BpmReadout.h"
#include "ui/editor/EditorLayout.h"
#include "ui/editor/EditorPage.h"
#include "ui/editor/PresetPillButton.h"
#include "ui/editor/RecordButton.h"
#include "ui/editor/SettingsMenu.h"
#include "ui/editor/StatusPillButton.h"
#include "ui/overlays/AboutModalOverlay.h"
#include "ui/overlays/BrasmoteUpdateOverlay.h"
#include "ui/overlays/ExportPopoverOverlay.h"
#include "ui/overlays/KnobLfoPopoverOverlay.h"
#include "ui/overlays/MidiMapOverlay.h"
#include "ui/overlays/PresetBrowserOverlay.h"
#include "ui/overlays/SaveDialog.h"
#include "ui/panels/ChamberFieldComponent.h"
#include "ui/panels/FxRackPanelComponent.h"
#include "ui/panels/PaintCache.h"
#include "ui/panels/SculptPanelComponent.h"
#include "ui/panels/StepMatrixComponent.h"
#include "ui/theme/BrasmoteLookAndFeel.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace Brasmote
{

/** The instrument's window. It owns every widget, panel and overlay, places them by the pure
    EditorLayout, paints its own background, cards, info strip and meters, and keeps in step with
    the processor by polling it 45 times a second. There are no listeners on the model: controls
    write the processor when the user moves them, and the editor re-reads it after actions.

    The code is split by concern: construction (BrasmoteAudioProcessorEditor.cpp), layout and
    paint (EditorView.cpp), the timer (EditorTimer.cpp), the callbacks of panels and overlays
    (EditorCallbacks.cpp), the header (EditorHeader.cpp), the voice card and knobs
    (EditorVoiceSection.cpp), MIDI learn (EditorMidiLearn.cpp), the recorder's button and save
    dialog (EditorRecording.cpp) and the settings menu (EditorSettingsMenu.cpp). */
class BrasmoteAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using RecordButton = Brasmote::RecordButton;
    using BpmReadout = Brasmote::BpmReadout;
    using PresetPillButton = Brasmote::PresetPillButton;

    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 800;
    static constexpr int minWidth = 1160;
    static constexpr int minHeight = 740;
    static constexpr int maxWidth = 1600;
    static constexpr int maxHeight = 1040;
    static constexpr int timerHz = 45;
    static constexpr int numVoiceKnobs = 8;
    static constexpr int numGlobalKnobs = 6;
    static constexpr int outputKnob = 5; // the one global knob without a knob LFO

    explicit BrasmoteAudioProcessorEditor (BrasmoteAudioProcessor& processorToEdit);
    ~BrasmoteAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    //==============================================================================
    void setViewPage (int page);
    /** Re-reads everything from the processor: after preset loads, undo, redo, mutation and
        MIDI-learned actions. */
    void refreshAll();

    void syncHeader();
    /** PLAY and the tempo readout from what the last block did: PLAY names the run flag and is lit
        while the sequencer plays (the host's transport when synced); the readout shows the block's
        tempo while the host gives it, else the model's. */
    void syncTransport (const GlobalParams& g);
    void syncVoiceControls();
    void syncGlobalKnobs();
    void refreshKnobLfoBadges();
    void refreshStatusPill();
    void consumePendingActions();

    void openKnobLfoPopover (int index, juce::String title, Theme::XeltoKnob& knob);
    void setMidiMapMode (bool on);
    void armMidiLearn (MidiTarget target);
    /** The learnable controls of the visible page for the MIDI map overlay, in its order (earlier
        items win overlaps): the header, then the page's panels and controls. */
    std::vector<MidiMapOverlay::TargetItem> collectMidiTargets();
    void toggleExportPopover();
    /** Closes a visible preset browser; otherwise opens it on the current preset's row. */
    void togglePresetBrowser();
    void toggleRecordWithSaveDialog();
    /** Puts a stopped take where the user chose (an empty choice discards it); a refused
        replacement or a failed move keeps the take where it is. */
    void saveTake (const juce::File& take, const juce::File& chosen);
    /** Whether a stopped take holds any sample frames (a bare WAV header is no take). */
    static bool takeHasAudio (const juce::File& take);
    void openSettingsMenu();
    /** Shows the settings menu as the state describes it, one column on the screen. */
    void showSettingsMenu (const SettingsMenu::State& state);
    /** Shows a popup menu; tests swap in one that keeps the menu instead of showing it. */
    MenuLauncher launchMenu = asyncMenuLauncher();
    /** What the settings menu shows now, and what choosing one of its ids does. */
    SettingsMenu::State settingsMenuState() const;
    void handleSettingsMenuResult (int id);

    /** The layout of the current size and state (recording, status pill). */
    EditorLayout currentLayout() const;

    /** The info strip's right-hand text for the page: voices and playing bank, or the master bus. */
    static juce::String infoStripText (int page, int activeVoiceCount, int playingBank);
    /** The banner shown while MIDI map mode is on. */
    static juce::String midiMapBannerText (int usedMappings);
    /** The colour of a meter bar for a peak: red above 0.9, amber above 0.65, else green. */
    static juce::Colour meterColour (float peak);

    //==============================================================================
    // Members in construction order; destruction runs the other way, the look-and-feel last.
    BrasmoteAudioProcessor& processor;
    Theme::BrasmoteLookAndFeel lookAndFeel;
    /** Without one no tooltip of the window would ever show, in a host or standalone. Out of
        sight there is none. */
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    int selectedVoice = 0;
    int viewPage = EditorPage::kitAndGroove;
    int lastPlayingBank = 0;
    /** The playing bank the bank follow saw last; only page 0 follows. */
    int followSeenBank = 0;
    int lastVoiceCount = 0; // the count the info strip last showed
    bool wasRecording = false;
    bool lastModified = false;
    bool hiddenFromView = false; // at the last tick: then nothing was painted
    /** Out of sight the timer runs at this rate (the MIDI-learned actions still run), and the
        window system is asked whether the editor shows again every few ticks (5 times a second),
        and at the tick after any paint of the window, which comes at the full rate. */
    static constexpr int hiddenTimerHz = 15;
    static constexpr int hiddenViewCheckTicks = 3;
    int ticksUntilViewCheck = 0;
    int lastMidiMapCounter = 0;
    juce::int64 lastUpdateCounter = 0;
    std::array<bool, numVoices> heldVoiceKeys {};
    UiMeterSnapshot meters;

    juce::TextButton playButton { "PLAY" };
    RecordButton recordButton { processor };
    juce::Slider tempoKnob;
    BpmReadout bpmReadout;
    Theme::HardwareIconButton bpmLockButton { "BpmLock", Theme::HardwareIconButton::padlock };
    juce::ComboBox speedBox, keyBox, scaleBox;
    juce::TextButton keyLockButton { "KEY" };
    juce::TextButton prevPresetButton { "<" };
    PresetPillButton presetPill;
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton mutateButton { "MUTATE" }, exportButton { "EXPORT" };
    Theme::HardwareIconButton settingsButton { "Audio", Theme::HardwareIconButton::settings };

    ChamberFieldComponent chamberField { processor };
    juce::ComboBox familyBox, modelBox;
    Theme::HardwareIconButton voiceLockButton { "VoiceLock", Theme::HardwareIconButton::padlock };
    Theme::HardwareIconButton voiceDiceButton { "VoiceDice", Theme::HardwareIconButton::dice };
    juce::TextButton hitButton { "HIT" };
    std::array<std::unique_ptr<Theme::XeltoKnob>, numVoiceKnobs> voiceKnobs;
    std::array<std::unique_ptr<Theme::XeltoKnob>, numGlobalKnobs> globalKnobs;

    juce::TextButton kitPageButton { "KIT & GROOVE" }, masterPageButton { "MASTER & FX" };
    juce::TextButton midiMapButton { "MIDI MAP" };
    StatusPillButton statusPill;

    StepMatrixComponent stepMatrix { processor };
    SculptPanelComponent sculptPanel { processor };
    FxRackPanelComponent fxRackPanel { processor };
    PresetBrowserOverlay presetBrowser { processor };
    MidiMapOverlay midiMapOverlay { processor.getMidiMap() };
    AboutModalOverlay aboutOverlay;
    ExportPopoverOverlay exportPopover { processor };
    KnobLfoPopoverOverlay knobLfoPopover { processor };
    BrasmoteUpdateOverlay updateOverlay { processor.getUpdateService(), processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone };

    std::unique_ptr<juce::FileChooser> fileChooser;
    /** How the recording's save dialog opens and how a replacement is confirmed; tests answer them. */
    SaveDialog::Launcher launchSaveDialog;
    SaveDialog::OverwriteQuestion askToReplace;

    PaintCache backgroundPicture { PaintCache::Content::opaque };
    juce::Rectangle<int> chamberCardArea, voiceCardArea, globalsCardArea, stepCardArea, voiceMeterArea, infoStripArea, masterMeterArea;

    /** One tick of the 45 Hz poll (public so tests can step it). */
    void timerCallback() override;

private:
    // Keyboard focus: the window around the editor would take it for itself when it shows or
    // comes to the front, and keep every key from the editor.
    void parentHierarchyChanged() override;
    void takeFocusOnFirstShow();
    bool shownBefore = false;

    // Construction, one step per concern (each in the file of its concern).
    void configureHeader();
    void configureVoiceSection();
    void createVoiceKnobs();
    void createGlobalKnobs();
    void connectPanelCallbacks();
    void addChildrenInZOrder();

    // MIDI learn
    void showMidiMapOverlay (bool show);
    void appendHeaderTargets (std::vector<MidiMapOverlay::TargetItem>&) const;
    void appendVoiceSectionTargets (std::vector<MidiMapOverlay::TargetItem>&) const;
    void runPendingAction (int bit);
    bool runVoiceActions (const std::array<std::uint32_t, MidiMap::numVoiceMasks>& masks);

    // Timer steps
    /** The tick's work for what is on screen: the header's states, the page's meters and panels. */
    void refreshDisplays();
    /** Repaints the master meters' area when the peaks moved since it was last asked for. */
    void repaintMasterMetersIfChanged (juce::Rectangle<int> area);
    std::array<float, 3> shownMasterMeters { -1.0f, -1.0f, -1.0f };
    /** Whether the editor is out of everyone's sight (asked of the window system only every few
        ticks while it is); coming back into sight refreshes everything once. */
    bool isOutOfSight();
    /** The timer's rate, when the timer runs. */
    void setTickRate (int hz);
    /** Out of sight: the next tick comes at the full rate and asks the window system. */
    void showAgainSoon();
    void createTooltipWindow();
    /** Re-arms the audition keys that are up again; true when one was. */
    bool releaseHeldVoiceKeys();
    /** Sets and repaints the controls whose host parameter the host moved. */
    void syncControlsWithHostParameters();
    void followPlayingBank();

    // Keyboard and settings menu
    bool auditionFromKey (const juce::KeyPress& key);
    /** Saves the current user preset in place, or asks for a new name (always, or on a factory preset). */
    void saveOrAskForName (bool alwaysAsk);
    /** Saves over the current user preset; the pill flashes "Saved: " or the failure. */
    void saveCurrentUserPreset();
    /** The pill's short error for a preset that could not be written. */
    static juce::String notSavedText (const juce::String& name);
    void showAboutPage (int page);

    // Callback reactions
    void selectVoiceFrom (int voice, bool fromChamberField);
    void clampSelectedVoice();
    void shareSelectedVoice();

    // Voice and global writes
    void writeVoiceKnob (int knob, double value);
    void writeGlobalKnob (int knob, double value);
    void onFamilyChosen();
    void onModelChosen();
    void applyPageVisibility();

    // Paint helpers
    /** Everything of the window that only the size, the page and the selected voice's family
        change: background, grain, cards and logo, painted once into backgroundPicture. */
    void paintStaticLayer (juce::Graphics&);
    juce::MemoryBlock staticLayerKey() const;
    /** The cached static layer under a child, for the panels that paint opaque over it. */
    void paintBackdropUnder (juce::Graphics&, const juce::Component& child);
    void layPanelsOverBackdrop();
    void paintInfoStrip (juce::Graphics&);
    void paintKitPageCards (juce::Graphics&);
    void paintMasterMeters (juce::Graphics&, juce::Rectangle<int> area, bool vertical);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasmoteAudioProcessorEditor)
};

} // namespace Brasmote
