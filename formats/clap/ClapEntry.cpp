// The module's exported entry: the one symbol a CLAP host looks up.

#include "ClapAbi.h"
#include "PluginDescriptor.h"
#include "PluginInstance.h"
#include "update/WorkerRetirement.h"

#include <cstring>

namespace Brasmote::Clap
{

namespace
{
    // Counts init calls not yet matched by a deinit. The factory is handed out, and plugins are
    // created, only while it is above zero: two inits and one deinit leave 1, so both still work.
    int initCount = 0;

    uint32_t getPluginCount (const clap_plugin_factory_t* factory)
    {
        return factory != nullptr ? 1u : 0u;
    }

    const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t* factory, uint32_t index)
    {
        return factory != nullptr && index == 0 ? &pluginDescriptor() : nullptr;
    }

    const clap_plugin_t* createPlugin (const clap_plugin_factory_t* factory, const clap_host_t* host, const char* id)
    {
        // The factory is a static object, so a host can still hold its pointer after the last
        // deinit; the count is therefore checked again here.
        if (factory == nullptr || initCount == 0 || id == nullptr || std::strcmp (id, pluginId) != 0)
            return nullptr;
        return PluginInstance::create (host);
    }

    const clap_plugin_factory_t factory { getPluginCount, getPluginDescriptor, createPlugin };

    bool entryInit (const char*)
    {
        ++initCount;
        return true;
    }

    void entryDeinit()
    {
        // The host may unload the module next: an update worker left to end on its own must be
        // out of the module's code by then.
        if (initCount > 0 && --initCount == 0)
            xelto::waitForAbandonedWorkers (xelto::unloadWaitMs);
    }

    const void* entryGetFactory (const char* id)
    {
        if (initCount == 0 || id == nullptr || std::strcmp (id, clapPluginFactoryId) != 0)
            return nullptr;
        return &factory;
    }
} // namespace

} // namespace Brasmote::Clap

extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry_t clap_entry {
    clapAbiVersion,
    Brasmote::Clap::entryInit,
    Brasmote::Clap::entryDeinit,
    Brasmote::Clap::entryGetFactory,
};
