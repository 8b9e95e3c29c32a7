/*
 * Defines the three hooks, which are empty until something assigns them.
 */
#include "StandaloneHooks.h"

namespace Brasmote
{

std::function<void()> standaloneAudioSettingsHook;
std::function<void()> standaloneResetAudioHook;
std::function<void()> standaloneRelaunchHook;

} // namespace Brasmote
