#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** The only addresses the update code fetches or opens: https with a plain host name (no user
    part, no spaces, quotes or control characters), and, when allowed, http to 127.0.0.1. */
bool isAllowedAddress (const juce::String& address, bool allowLoopbackHttp);

/** The scheme and authority of an address ("https://host:port"), empty when it has none. */
juce::String originOf (const juce::String& address);

/** Where a redirect's Location leads from address: an absolute address or one below the same
    origin. Empty when the Location has another form. The result still needs isAllowedAddress. */
juce::String resolveRedirect (const juce::String& fromAddress, const juce::String& location);

} // namespace xelto
