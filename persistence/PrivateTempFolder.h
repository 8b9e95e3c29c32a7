#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::PrivateTempFolder
{

/** The folder `name` in the system's temporary folder, made for the current user alone (mode 0700).
    The temporary folder is shared by every user of the machine and our names are predictable, so a
    folder that is a link, belongs to someone else or that others can write is refused: the result
    is then an empty File and nothing may be written. */
juce::File obtain (const juce::String& name);

/** The same rule for a folder inside parent. */
juce::File obtainIn (const juce::File& parent, const juce::String& name);

} // namespace Brasmote::PrivateTempFolder
