#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Brasmote
{

/** Every rectangle of the editor window as a pure function of its size, so the placement can be
    read and tested without building a window. All values are whole pixels. */
struct EditorLayout
{
    /** What the layout depends on besides the size. */
    struct Inputs
    {
        int width = 1240;
        int height = 800;
        bool recording = false; // the record button shows the elapsed time and is 38 px wider
        bool settingsVisible = true;
        bool statusPillVisible = false;
    };

    static constexpr int recordingExtraWidth = 38;
    static constexpr int minChamberHeight = 288;
    static constexpr int maxChamberHeight = 390;

    struct Header
    {
        juce::Rectangle<int> play, record, tempoKnob, bpmReadout, bpmLock, speed, key, scale, keyLock, prevPreset;
        juce::Rectangle<int> presetPill, nextPreset, mutate, exportButton, midiMap, settings;
    };

    struct InfoStrip
    {
        juce::Rectangle<int> area, kitPage, masterPage, statusPill, masterMeter;
    };

    /** "KIT & GROOVE": chamber field, voice card, globals card, step matrix. */
    struct KitPage
    {
        juce::Rectangle<int> chamberCard, voiceCard, globalsCard, stepCard, voiceMeter;
        juce::Rectangle<int> familyBox, modelBox, voiceLock, voiceDice, hit;
        std::array<juce::Rectangle<int>, 8> voiceKnobs;
        std::array<juce::Rectangle<int>, 6> globalKnobs;
    };

    /** "MASTER & FX": sculpt panel above the effects rack. */
    struct MasterPage
    {
        juce::Rectangle<int> sculptPanel, fxRackPanel;
    };

    Header header;
    InfoStrip infoStrip;
    KitPage kitPage;
    MasterPage masterPage;

    static EditorLayout compute (const Inputs& inputs);

    /** The page-0 card height: 45 % of what is below the header, clamped to 288..390. */
    static int chamberHeight (int height) noexcept;
    /** The chamber card's width: 49 % of the width inside the margins. */
    static int chamberWidth (int width) noexcept;
};

} // namespace Brasmote
