#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::PrivateTempFolder
{

/** The folder `name` in the system's temporary folder, made for the current user alone (mode 0700).
    The temporary folder is shared by every user of the machine and our names are predictable, so a
    folder that is a link, belongs to someone else or that others can write is never used.

    When the shared name is refused, obtain makes a fresh folder of a random name beside it instead
    (mkdtemp, so only this user can use it) and keeps it for the rest of the run; its result is empty
    only when that fails too. */
juce::File obtain (const juce::String& name);

/** The rule alone for a folder inside parent, without the private fallback. */
juce::File obtainIn (const juce::File& parent, const juce::String& name);

} // namespace Brasmote::PrivateTempFolder
