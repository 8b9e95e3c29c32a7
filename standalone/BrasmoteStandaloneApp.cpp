#include "BrasmoteStandaloneApp.h"

#include "standalone/StandaloneActions.h"
#include "ui/editor/StandaloneHooks.h"
#include "ui/editor/WindowLimits.h"
#include "ui/theme/Palette.h"
#include "update/WorkerRetirement.h"

#include "BrasmoteResources.h"

#include <iostream>

namespace Brasmote
{

namespace
{
    constexpr int windowWidth = 1240;
    constexpr int windowHeight = 800;
    constexpr int minimumWidth = 1160;
    constexpr int minimumHeight = 740;
    constexpr int maximumWidth = 1600;
    constexpr int maximumHeight = 1040;
    constexpr int exitWithoutDisplay = 1;
    constexpr int abandonedWorkerWaitMs = 15000;

    juce::StandalonePluginHolder* runningHolder() { return juce::StandalonePluginHolder::getInstance(); }
} // namespace

BrasmoteStandaloneApp::BrasmoteStandaloneApp() = default;

void BrasmoteStandaloneApp::initialise (const juce::String&)
{
    if (! StandaloneActions::hasGraphicalDisplay())
    {
        // The framework's window code cannot run without a screen; say so instead of crashing.
        std::cerr << "Bras Mote needs a graphical display (none was found: is DISPLAY set?)" << std::endl;
        setApplicationReturnValue (exitWithoutDisplay);
        quit();
        return;
    }

    settings = StandaloneActions::openSettingsFile();

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    setHooks();

    // Before the window: the holder it builds reloads this key at once.
    StandaloneActions::removeStoredProcessorState (*settings);

    createMainWindow();
}

void BrasmoteStandaloneApp::createMainWindow()
{
    // Automatic opening stays off: the holder would enable every input it has not seen before,
    // which on the first run is all of them, overriding a user's choice.
    mainWindow.reset (new juce::StandaloneFilterWindow ("Xelto - Bras Mote", Theme::bgWindow, settings.get(), false, {}, nullptr, {}, false));

    if (auto* holder = mainWindow->getPluginHolder())
        StandaloneActions::enableMidiInputsIfNoneEnabled (holder->deviceManager);

    const auto icon = juce::ImageCache::getFromMemory (BrasmoteResources::brasmote_icon_png, BrasmoteResources::brasmote_icon_pngSize);
    if (icon.isValid())
        mainWindow->setIcon (icon);

    mainWindow->setLookAndFeel (&lookAndFeel);
    mainWindow->setUsingNativeTitleBar (true);
    mainWindow->setBackgroundColour (Theme::bgWindow);
    mainWindow->setResizable (true, false);
    // The framework's window constrains through its own decorator, not through the constrainer
    // that setResizeLimits fills, so the limits go onto the one in use.
    if (auto* constrainer = mainWindow->getConstrainer())
        constrainer->setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    else
        mainWindow->setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // The native window passes its limits on to the window manager only when its bounds change,
    // and the window already has the final size: step through the minimum on the way.
    mainWindow->setSize (minimumWidth, minimumHeight);
    mainWindow->centreWithSize (windowWidth, windowHeight);
    mainWindow->setVisible (true);
    // The first paint of a native window on Linux moves it once more, which takes the limits out of
    // its size hints again: paint now, then hand the limits over after it.
    if (auto* peer = mainWindow->getPeer())
        peer->performAnyPendingRepaintsNow();
    limitsKeeper = std::make_unique<WindowLimitsKeeper> (*mainWindow);
    mainWindow->toFront (true);
}

void BrasmoteStandaloneApp::shutdown()
{
    clearHooks();

    limitsKeeper = nullptr;
    if (mainWindow != nullptr)
        mainWindow->setLookAndFeel (nullptr);
    mainWindow = nullptr;

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // After the window: its holder writes the device state and window position on the way out.
    if (settings != nullptr)
        settings->saveIfNeeded();

    // An update connection a firewall swallowed may still be ending; let it go before the
    // program's code is unloaded under it, but never wait longer than its own time-out.
    xelto::waitForAbandonedWorkers (abandonedWorkerWaitMs);
}

void BrasmoteStandaloneApp::setHooks()
{
    standaloneAudioSettingsHook = [this]
    {
        if (auto* holder = runningHolder())
        {
            holder->showAudioSettingsDialog();
            settings->saveIfNeeded();
        }
    };

    standaloneResetAudioHook = [this]
    {
        if (auto* holder = runningHolder())
        {
            StandaloneActions::resetAudioDevice (holder->deviceManager);
            settings->saveIfNeeded();
        }
    };

    standaloneRelaunchHook = [this]
    { StandaloneActions::saveAndQuit (*settings, [this]
          { systemRequestedQuit(); }); };
}

void BrasmoteStandaloneApp::clearHooks()
{
    standaloneAudioSettingsHook = nullptr;
    standaloneResetAudioHook = nullptr;
    standaloneRelaunchHook = nullptr;
}

} // namespace Brasmote

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new Brasmote::BrasmoteStandaloneApp();
}
