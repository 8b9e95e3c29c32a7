/*
 * Keeps the plug-in's descriptor in static storage, so the reference and its pointers hold while
 * the module is loaded.
 */
#include "PluginDescriptor.h"

namespace Brasmote::Clap
{

namespace
{
    // The closing null ends the list for the host.
    const char* const features[] = { "instrument", "drum", "percussion", "experimental", "stereo", nullptr };

    const clap_plugin_descriptor_t descriptor {
        clapAbiVersion,
        pluginId,
        "Bras Mote",
        "Xelto Audio",
        "", // url
        "", // manual url
        "", // support url
        JucePlugin_VersionString,
        "", // description
        features,
    };
} // namespace

const clap_plugin_descriptor_t& pluginDescriptor() noexcept
{
    return descriptor;
}

} // namespace Brasmote::Clap
