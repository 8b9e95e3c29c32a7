#pragma once

#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/MenuLauncher.h"

#include <memory>
#include <vector>

namespace BrasmoteTests
{

/** A plain plug-in editor over a real processor, for panels that look for their editor
    (menus open inside it, targets are in its coordinates). */
class PanelEditor : public juce::AudioProcessorEditor
{
public:
    explicit PanelEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (1240, 800); }
};

/** Menus a panel asked to show, kept with their callbacks instead of being shown. */
struct MenuRecorder
{
    struct Shown
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        std::function<void (int)> callback;
    };

    std::vector<Shown> shown;

    Brasmote::MenuLauncher launcher()
    {
        return [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback)
        { shown.push_back ({ menu, options, std::move (callback) }); };
    }

    /** Answers the latest menu as the user (or a dismissal, 0) would. */
    void answer (int result)
    {
        ASSERT_FALSE (shown.empty());
        auto callback = shown.back().callback;
        callback (result);
    }
};

/** A fresh processor with a known kit: n voices, all steps off, lanes of 16, sends at 0.5. */
class PanelTest : public GuiTest
{
protected:
    PanelTest()
    {
        processor = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        setVoiceCount (6);
    }

    void setVoiceCount (int n)
    {
        processor->editModel (Brasmote::BrasmoteAudioProcessor::editPlain, [n] (Brasmote::EngineState& m, Brasmote::Locks& l)
            {
            m.globals.activeVoiceCount = n;
            m.globals.editPattern = 0;
            m.globals.chainMode = 0;
            for (auto& bank : m.banks)
                bank = {};
            for (int i = 0; i < Brasmote::numVoices; ++i)
            {
                m.voices[(size_t) i] = {};
                m.voices[(size_t) i].role = i % 6;
                m.voices[(size_t) i].fxSend = 0.5f;
            }
            l = {}; });
    }

    std::unique_ptr<Brasmote::BrasmoteAudioProcessor> processor;
};

} // namespace BrasmoteTests
