#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote
{

/** The deliverable's own web addresses: the maker's home page, the product's help page and the
    domain the about page's website button shows. Placeholders until the real addresses are set;
    only https addresses are ever opened (the platform actions refuse anything else). */
struct DeliverableSettings
{
    juce::String homePageAddress { "https://example.com/" };
    juce::String helpPageAddress { "https://example.com/bras-mote/help" };
    juce::String websiteDomain { "example.com" };

    /** The help site's host name, shown beside the menu's help entry. */
    juce::String helpHostName() const { return juce::URL (helpPageAddress).getDomain(); }

    static const DeliverableSettings& get()
    {
        static const DeliverableSettings settings;
        return settings;
    }
};

} // namespace Brasmote
