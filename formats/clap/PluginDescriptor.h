#pragma once

#include "ClapAbi.h"

namespace Brasmote::Clap
{

constexpr const char* pluginId = "com.xeltoaudio.brasmote";

/** The module's one plug-in as a host indexes it. */
const clap_plugin_descriptor_t& pluginDescriptor() noexcept;

} // namespace Brasmote::Clap
