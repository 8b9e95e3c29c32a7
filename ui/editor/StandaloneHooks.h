#pragma once

#include <functional>

namespace Brasmote
{

/** What the settings menu reaches in the standalone program: its audio settings, an audio-engine
    reset and the relaunch entry. Only the standalone application sets them (from initialise until
    shutdown); in the plug-ins they stay empty and the menu leaves their entries out. */
extern std::function<void()> standaloneAudioSettingsHook;
extern std::function<void()> standaloneResetAudioHook;
extern std::function<void()> standaloneRelaunchHook;

} // namespace Brasmote
