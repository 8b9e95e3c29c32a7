#pragma once

#include "ui/editor/WindowLimits.h"
#include "ui/theme/BrasmoteLookAndFeel.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace Brasmote
{

/** The standalone program: the instrument's processor and editor in the framework's standalone
    holder and window, with its own settings file, theme and MIDI defaults. */
class BrasmoteStandaloneApp : public juce::JUCEApplication
{
public:
    BrasmoteStandaloneApp();

    const juce::String getApplicationName() override { return "Bras Mote"; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

private:
    void setHooks();
    static void clearHooks();
    void createMainWindow();

    Theme::BrasmoteLookAndFeel lookAndFeel;
    // Declared before the window, which writes into it until it is destroyed.
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<WindowLimitsKeeper> limitsKeeper;
};

} // namespace Brasmote
